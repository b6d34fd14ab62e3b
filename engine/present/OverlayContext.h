#pragma once
// What MonoBehaviour::OnOverlayDraw(void* context) receives once the scene and its UI are drawn: a
// pointer to an OverlayContext (null in the headless engine, where nothing is drawn). A hook casts it back
// and draws on top of everything, for example a full-screen fade:
//
//     void OnOverlayDraw(void* context) override {
//         if (auto* overlay = static_cast<engine::OverlayContext*>(context)) overlay->FillScreen(fade);
//     }
//
// Rects are in the game's screen pixels (Screen::Width() x Screen::Height(), origin at the bottom left),
// the same units as Camera::WorldToScreenPoint and overlay canvases; the context scales them to what it
// draws into. Colours blend by their alpha. The calls are virtual, so game code needs only this header.
#include <memory>

#include "engine/core/Math.h"
#include "engine/world/Texture2D.h"

struct SDL_Renderer;

namespace engine {

class OverlayContext {
public:
    virtual ~OverlayContext() = default;

    // The size of the game screen the rects are given in.
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    virtual void FillRect(Rect screenRect, Color color) = 0;
    virtual void FillScreen(Color color) = 0;
    // Draws a texture (or the uv part of it, 0..1 from the bottom left) into a rect, tinted.
    virtual void DrawTexture(Rect screenRect, const std::shared_ptr<Texture>& texture,
                             Color tint = Color::White(), Rect uv = {0, 0, 1, 1}) = 0;
    // For anything else: the SDL renderer, in its own pixels (origin at the top left) of the given size.
    virtual SDL_Renderer* Renderer() const = 0;
    virtual int PixelWidth() const = 0;
    virtual int PixelHeight() const = 0;
};

}  // namespace engine
