/*
 * Keeps one surface and a software renderer bound to it, and reuses both while the requested size
 * stays the same. Render fills the surface, which GetPixel and RenderToPng then read.
 */
#include "engine/present/OffscreenRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "engine/core/Debug.h"

namespace engine {

OffscreenRenderer::OffscreenRenderer() = default;

OffscreenRenderer::~OffscreenRenderer() {
    Release();
}

void OffscreenRenderer::Release() {
    // The scene's textures belong to the renderer and go first.
    scene_.ReleaseTextures();
    // The renderer draws into the surface, so it is destroyed before it.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    renderer_ = nullptr;
    surface_ = nullptr;
    width_ = height_ = 0;
}

bool OffscreenRenderer::Render(int width, int height) {
    // The product is taken in 64 bits so it cannot overflow. The limit is 67108864 pixels, which
    // 8192 x 8192 just meets.
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > (1LL << 26)) {
        Debug::LogError("OffscreenRenderer: no picture of " + std::to_string(width) + "x" +
                        std::to_string(height));
        return false;
    }
    if (!surface_ || width != width_ || height != height_) {
        Release();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (!renderer_) {
            Debug::LogError(std::string("OffscreenRenderer: no software renderer: ") + SDL_GetError());
            // Clears a half-made pair, so the next call starts afresh.
            Release();
            return false;
        }
        width_ = width;
        height_ = height;
    }
    bool ok = scene_.Render(renderer_, width, height, surface_);
    // Carries out drawing commands still queued, so the surface holds the finished picture before
    // it is read.
    SDL_RenderPresent(renderer_);
    return ok;
}

bool OffscreenRenderer::RenderToPng(const std::string& path, int width, int height) {
    if (!Render(width, height)) return false;
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        Debug::LogError("OffscreenRenderer: cannot write " + path + " (" + IMG_GetError() + ")");
        return false;
    }
    return true;
}

Color32 OffscreenRenderer::GetPixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return Color32(0, 0, 0, 0);
    // Surface rows run from the top: in a picture 100 high, y = 0 reads row 99. Rows are pitch
    // bytes apart, which may exceed four times the width.
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) +
                      static_cast<size_t>(height_ - 1 - y) * surface_->pitch;
    Uint32 px;
    SDL_memcpy(&px, row + 4 * x, 4);
    Uint8 r, g, b, a;
    SDL_GetRGBA(px, surface_->format, &r, &g, &b, &a);
    return Color32(r, g, b, a);
}

}  // namespace engine
