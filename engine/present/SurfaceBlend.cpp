/*
 * Writes blended rectangles directly into a software renderer's pixels and leaves to SDL what it
 * does not take on. Bind decides whether a renderer and its surface qualify; Fill then checks
 * Active, turns its rectangle into whole pixels and has Cut run the renderer's queue and clip
 * through DrawBounds before any row is written.
 */
#include "engine/present/SurfaceBlend.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/present/PixelBlend.h"

namespace engine {

void SurfaceBlend::Bind(SDL_Renderer* renderer, SDL_Surface* surface) {
    renderer_ = nullptr;
    surface_ = nullptr;
    if (!renderer || !surface) return;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE)) return;
    // At computes byte addresses with four bytes a pixel and no lock is taken, so other formats
    // and surfaces that need locking are turned away.
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_MUSTLOCK(surface)) return;
    if (!blend::MatchesRenderer()) {
        static bool told = false;
        if (!told) {
            told = true;
            Debug::LogWarning("SurfaceBlend: this SDL rounds its blends apart from ours; SDL blends them");
        }
        return;
    }
    renderer_ = renderer;
    surface_ = surface;
}

bool SurfaceBlend::Active() const {
    return surface_ && SDL_GetRenderTarget(renderer_) == nullptr;
}

bool SurfaceBlend::DrawBounds(SDL_Renderer* renderer, int width, int height, SDL_Rect& bounds) {
    SDL_Rect view{0, 0, 0, 0};
    SDL_RenderGetViewport(renderer, &view);
    bounds = SDL_Rect{0, 0, width, height};
    if (!SDL_IntersectRect(&bounds, &view, &bounds)) return false;
    if (SDL_RenderIsClipEnabled(renderer)) {
        SDL_Rect clip{0, 0, 0, 0};
        SDL_RenderGetClipRect(renderer, &clip);
        // SDL gives the clip rect relative to the viewport: a clip at x 10 in a viewport at x 100
        // starts at pixel 110.
        SDL_Rect placedClip{clip.x + view.x, clip.y + view.y, clip.w, clip.h};
        if (!SDL_IntersectRect(&placedClip, &bounds, &bounds)) return false;
    }
    return true;
}

bool SurfaceBlend::Cut(const SDL_Rect& dst, SDL_Rect& placed, SDL_Rect& shown) const {
    SDL_RenderFlush(renderer_);
    SDL_Rect view{0, 0, 0, 0}, bounds;
    SDL_RenderGetViewport(renderer_, &view);
    if (!DrawBounds(renderer_, surface_->w, surface_->h, bounds)) return false;
    placed = SDL_Rect{dst.x + view.x, dst.y + view.y, dst.w, dst.h};
    return SDL_IntersectRect(&placed, &bounds, &shown) == SDL_TRUE;
}

bool SurfaceBlend::Fill(const SDL_FRect& rect, SDL_Color color, SDL_BlendMode mode) const {
    if (!Active() || mode != SDL_BLENDMODE_BLEND) return false;
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    if (scaleX != 1 || scaleY != 1) return false;
    // At no alpha a blend changes nothing.
    if (color.a == 0) return true;
    // The renderer's own rounding of a fill: placed in the viewport, then cut toward zero, at least a pixel
    // a side.
    SDL_Rect view{0, 0, 0, 0};
    SDL_RenderGetViewport(renderer_, &view);
    // Adding the viewport first matters for negative positions: view.x 10 and rect.x -0.5 give
    // 9.5, cut to 9, so -1, where cutting rect.x alone would give 0.
    SDL_Rect dst{static_cast<int>(static_cast<float>(view.x) + rect.x) - view.x,
                 static_cast<int>(static_cast<float>(view.y) + rect.y) - view.y,
                 std::max(static_cast<int>(rect.w), 1), std::max(static_cast<int>(rect.h), 1)};
    SDL_Rect placed, shown;
    // Nothing shows, so the renderer has nothing to draw either and the fill counts as done.
    if (!Cut(dst, placed, shown)) return true;
    const Uint8 rgba[4] = {color.r, color.g, color.b, color.a};
    for (int y = shown.y; y < shown.y + shown.h; ++y)
        blend::FillOver(At(shown.x, y), static_cast<size_t>(shown.w), rgba);
    return true;
}

}  // namespace engine
