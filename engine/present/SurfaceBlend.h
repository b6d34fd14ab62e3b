#pragma once
// Blends done here straight into the surface a software renderer draws into, instead of by SDL's scalar
// blitters: the same pixels (PixelBlend rounds as SDL does, checked once against this SDL), cut to the
// renderer's viewport and clip rect as its own draws are, in the order drawn (the renderer's queue is run
// first). Only a software renderer made on an RGBA32 surface the caller owns qualifies.
#include <SDL2/SDL.h>

namespace engine {

class SurfaceBlend {
public:
    // surface: what renderer draws into when no target texture is set; null turns this off.
    void Bind(SDL_Renderer* renderer, SDL_Surface* surface);
    // Whether a surface is bound: it qualified and this SDL rounds as PixelBlend does.
    bool Bound() const { return surface_ != nullptr; }
    // Whether draws can go straight into the surface now (none while a target texture is set).
    bool Active() const;

    // What the renderer's draws may change in a picture of width x height: the picture cut to the
    // viewport and to the clip rect within it. False when that is nothing.
    static bool DrawBounds(SDL_Renderer* renderer, int width, int height, SDL_Rect& bounds);

    // The part of dst (in the viewport's coordinates) the renderer would change, in surface pixels: placed
    // is the whole of dst, shown what is left inside the viewport, clip rect and surface. False when
    // nothing shows. Runs the renderer's queued draws first, so the caller may write the pixels.
    bool Cut(const SDL_Rect& dst, SDL_Rect& placed, SDL_Rect& shown) const;
    Uint8* At(int x, int y) const {
        return static_cast<Uint8*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch +
               static_cast<size_t>(x) * 4;
    }

    // SDL_RenderFillRectF in the blend mode: true when drawn here (a blend), false when left to the renderer.
    bool Fill(const SDL_FRect& rect, SDL_Color color, SDL_BlendMode mode) const;

private:
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
};

}  // namespace engine
