#pragma once
// Draws the engine's frame without a window or a display: SDL's software renderer into a surface in
// memory (SDL video is not needed). For screenshots of the game (RenderToPng) and for tests, which read
// the pixels back.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/present/SceneRenderer.h"

struct SDL_Surface;

namespace engine {

class OffscreenRenderer {
public:
    OffscreenRenderer();
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // Draws the current frame at width x height pixels; false (logged) when that cannot be done.
    bool Render(int width, int height);
    // Renders, then writes the picture as a PNG file.
    bool RenderToPng(const std::string& path, int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // A pixel of the last picture, origin at the bottom left as in the engine's screen and textures;
    // clear outside the picture.
    Color32 GetPixel(int x, int y) const;

    SceneRenderer& Scene() { return scene_; }

private:
    void Release();

    SceneRenderer scene_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    int width_ = 0, height_ = 0;
};

}  // namespace engine
