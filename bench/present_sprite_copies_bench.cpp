// One frame's stretched sprite copies on the software renderer at the phone's full resolution: SDL's own
// scaled copy (a stretch into a temporary and a blend, every frame) against the copies kept stretched once
// per size (a 1:1 blend a frame), blended by SDL or by the cache's own blends.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <vector>

#include "engine/present/ScaledCopyCache.h"

namespace {

struct Sprite {
    SDL_Rect src;
    SDL_Rect dst;
    Uint8 alpha;
};

struct Frame {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 2340, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_Texture* atlas = nullptr;
    std::vector<Sprite> sprites;

    Frame() {
        // A 512 x 512 page of soft-edged pictures, drawn as a level's room and figures are: a few large
        // pieces and many figure-sized ones, most at a size other than their own.
        std::vector<Uint8> px(512 * 512 * 4);
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x) {
                Uint8* p = &px[(static_cast<size_t>(y) * 512 + x) * 4];
                p[0] = static_cast<Uint8>(x);
                p[1] = static_cast<Uint8>(y);
                p[2] = static_cast<Uint8>(x ^ y);
                p[3] = static_cast<Uint8>((x + y) % 64 < 48 ? 255 : (x * 3 + y) % 256);
            }
        atlas = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 512, 512);
        SDL_UpdateTexture(atlas, nullptr, px.data(), 512 * 4);
        SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(atlas, SDL_ScaleModeLinear);
        sprites.push_back({{0, 0, 512, 512}, {0, 0, 1080, 1400}, 255});       // the wall
        sprites.push_back({{0, 256, 512, 256}, {0, 1300, 1080, 1040}, 255});  // the floor
        for (int i = 0; i < 30; ++i) {
            int sx = (i * 67) % 384, sy = (i * 131) % 384;
            sprites.push_back({{sx, sy, 128, 128},
                               {(i * 97) % 900, 600 + (i * 173) % 1500, 150 + i % 5 * 20, 160 + i % 3 * 30},
                               static_cast<Uint8>(i % 4 == 0 ? 180 : 255)});
        }
    }
    ~Frame() {
        SDL_DestroyTexture(atlas);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

void BM_SpriteCopiesStretchedEachFrame(benchmark::State& state) {
    Frame f;
    for (auto _ : state) {
        for (const Sprite& s : f.sprites) {
            SDL_SetTextureAlphaMod(f.atlas, s.alpha);
            SDL_RenderCopy(f.renderer, f.atlas, &s.src, &s.dst);
        }
        SDL_RenderPresent(f.renderer);
    }
}
BENCHMARK(BM_SpriteCopiesStretchedEachFrame)->Unit(benchmark::kMillisecond);

void BM_SpriteCopiesStretchedOnce(benchmark::State& state) {
    Frame f;
    engine::SurfaceBlend surface;
    surface.Bind(f.renderer, f.surface);
    engine::ScaledCopyCache cache;
    cache.Bind(f.renderer, state.range(0) ? &surface : nullptr);
    for (auto _ : state) {
        for (const Sprite& s : f.sprites) {
            SDL_SetTextureAlphaMod(f.atlas, s.alpha);
            if (!cache.Copy(f.atlas, 1, s.src, s.dst)) SDL_RenderCopy(f.renderer, f.atlas, &s.src, &s.dst);
        }
        SDL_RenderPresent(f.renderer);
    }
    cache.Clear();
}
// 0: the kept copies blended by SDL; 1: blended straight into the surface.
BENCHMARK(BM_SpriteCopiesStretchedOnce)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
