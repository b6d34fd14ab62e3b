// Stretched sprites drawn from the cache must be the very pixels SDL's own scaled copy draws, and the cache
// must never show pixels the texture no longer holds.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/present/ScaledCopyCache.h"

namespace {

using engine::ScaledCopyCache;

// A software renderer on its own surface, cleared to an opaque pattern so blending shows.
struct Canvas {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    Canvas(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
        auto* px = static_cast<Uint8*>(surface->pixels);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Uint8* p = px + y * surface->pitch + 4 * x;
                p[0] = static_cast<Uint8>(x * 7);
                p[1] = static_cast<Uint8>(y * 5);
                p[2] = static_cast<Uint8>((x + y) * 3);
                p[3] = static_cast<Uint8>(255 - (x + y) % 7 * 20);
            }
    }
    ~Canvas() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    std::vector<Uint8> Pixels() {
        SDL_RenderPresent(renderer);
        std::vector<Uint8> out;
        for (int y = 0; y < surface->h; ++y) {
            auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
            out.insert(out.end(), row, row + 4 * surface->w);
        }
        return out;
    }
};

// A picture with soft edges and every alpha, as the game's sprites have.
std::vector<Uint8> PicturePixels(int w, int h, int seed) {
    std::vector<Uint8> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Uint8* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<Uint8>(x * 37 + seed);
            p[1] = static_cast<Uint8>(y * 53 + seed * 3);
            p[2] = static_cast<Uint8>((x ^ y) * 29);
            p[3] = static_cast<Uint8>((x * 11 + y * 17 + seed) % 256);
            // Seed 1: an opaque middle in a clear frame, with soft edges between, as a figure has.
            if (seed == 1) {
                int edge = std::min({x, y, w - 1 - x, h - 1 - y});
                p[3] = edge < 4 ? 0 : edge < 6 ? static_cast<Uint8>(80 * (edge - 3)) : 255;
            }
        }
    return px;
}

SDL_Texture* Picture(SDL_Renderer* r, int w, int h, int seed = 0) {
    std::vector<Uint8> px = PicturePixels(w, h, seed);
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

struct CopyCase {
    const char* name;
    SDL_Rect src;
    SDL_Rect dst;
    SDL_Color mod;
    SDL_BlendMode blend;
    int seed = 0;
};

// Software renderers need no video subsystem.
class ScaledCopyTest : public ::testing::Test {};

TEST_F(ScaledCopyTest, DrawsWhatTheRenderersOwnScaledCopyDraws) {
    const CopyCase cases[] = {
        {"grown", {0, 0, 24, 16}, {10, 12, 61, 43}, {255, 255, 255, 255}, SDL_BLENDMODE_BLEND},
        {"shrunk", {0, 0, 24, 16}, {3, 4, 11, 7}, {255, 255, 255, 255}, SDL_BLENDMODE_BLEND},
        {"part of the picture", {5, 3, 9, 7}, {20, 30, 40, 33}, {255, 255, 255, 255}, SDL_BLENDMODE_BLEND},
        {"tinted and faded", {0, 0, 24, 16}, {10, 12, 50, 50}, {200, 90, 30, 120}, SDL_BLENDMODE_BLEND},
        {"added", {0, 0, 24, 16}, {10, 12, 37, 29}, {255, 128, 255, 200}, SDL_BLENDMODE_ADD},
        {"multiplied", {0, 0, 24, 16}, {10, 12, 37, 29}, {255, 255, 255, 255}, SDL_BLENDMODE_MOD},
        {"unblended", {0, 0, 24, 16}, {-5, 12, 37, 29}, {255, 255, 255, 255}, SDL_BLENDMODE_NONE},
        {"unblended and tinted", {0, 0, 24, 16}, {10, 12, 37, 29}, {255, 128, 255, 200}, SDL_BLENDMODE_NONE},
        {"over the left and top edges",
         {0, 0, 24, 16},
         {-13, -9, 50, 40},
         {255, 255, 255, 180},
         SDL_BLENDMODE_BLEND},
        {"over the right and bottom edges",
         {0, 0, 24, 16},
         {70, 50, 50, 40},
         {180, 255, 255, 255},
         SDL_BLENDMODE_BLEND},
        {"larger than the picture",
         {0, 0, 24, 16},
         {-20, -20, 150, 120},
         {255, 255, 255, 255},
         SDL_BLENDMODE_BLEND},
        // Whole blocks clear and opaque: skipped and copied plainly, and blended again once faded.
        {"a figure grown", {0, 0, 24, 24}, {2, 3, 190, 150}, {255, 255, 255, 255}, SDL_BLENDMODE_BLEND, 1},
        {"a figure grown over an edge",
         {0, 0, 24, 16},
         {-30, -20, 120, 90},
         {255, 255, 255, 255},
         SDL_BLENDMODE_BLEND,
         1},
        {"a figure faded", {0, 0, 24, 24}, {2, 3, 190, 150}, {255, 255, 255, 140}, SDL_BLENDMODE_BLEND, 1},
        {"a figure tinted", {0, 0, 24, 24}, {2, 3, 190, 150}, {90, 255, 200, 255}, SDL_BLENDMODE_BLEND, 1},
        {"a figure added", {0, 0, 24, 24}, {2, 3, 190, 150}, {255, 255, 255, 255}, SDL_BLENDMODE_ADD, 1},
    };
    // Blended by the renderer from a kept texture, and straight into the surface from kept pixels.
    for (bool direct : {false, true})
        for (const CopyCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (direct ? ", into the surface" : ""));
            Canvas plain(200, 160), cached(200, 160);
            SDL_Texture* a = Picture(plain.renderer, 24, 24, c.seed);
            SDL_Texture* b = Picture(cached.renderer, 24, 24, c.seed);
            engine::SurfaceBlend surface;
            surface.Bind(cached.renderer, cached.surface);
            ASSERT_TRUE(surface.Bound());
            ScaledCopyCache cache;
            cache.Bind(cached.renderer, direct ? &surface : nullptr);
            ASSERT_TRUE(cache.Active());
            for (auto [t, r] : {std::pair{a, plain.renderer}, std::pair{b, cached.renderer}}) {
                SDL_SetTextureColorMod(t, c.mod.r, c.mod.g, c.mod.b);
                SDL_SetTextureAlphaMod(t, c.mod.a);
                SDL_SetTextureBlendMode(t, c.blend);
            }
            // Twice: the second copy comes from the cache. Kept pixels go only where this file's blends
            // match SDL's: adding and multiplying stay with the renderer.
            bool plainMod = c.mod.r == 255 && c.mod.g == 255 && c.mod.b == 255 && c.mod.a == 255;
        bool ownBlend = c.blend == SDL_BLENDMODE_BLEND || (c.blend == SDL_BLENDMODE_NONE && plainMod);
            for (int i = 0; i < 2; ++i) {
                ASSERT_EQ(SDL_RenderCopy(plain.renderer, a, &c.src, &c.dst), 0);
                if (direct && !ownBlend) {
                    ASSERT_FALSE(cache.Copy(b, 1, c.src, c.dst));
                    ASSERT_EQ(SDL_RenderCopy(cached.renderer, b, &c.src, &c.dst), 0);
                } else {
                    ASSERT_TRUE(cache.Copy(b, 1, c.src, c.dst));
                }
            }
            EXPECT_EQ(cache.Made(), direct && !ownBlend ? 0u : 1u);
            EXPECT_TRUE(plain.Pixels() == cached.Pixels());
            // The texture's own state is as the caller left it.
            Uint8 r = 0, g = 0, bl = 0, al = 0;
            SDL_BlendMode mode = SDL_BLENDMODE_NONE;
            SDL_GetTextureColorMod(b, &r, &g, &bl);
            SDL_GetTextureAlphaMod(b, &al);
            SDL_GetTextureBlendMode(b, &mode);
            EXPECT_EQ((std::vector<int>{r, g, bl, al, mode}),
                      (std::vector<int>{c.mod.r, c.mod.g, c.mod.b, c.mod.a, c.blend}));
            cache.Clear();
        }
}

// Under a viewport and a clip rect, as the window's letterbox and the UI's masks set them: copies the cache
// cannot draw exactly are left to the renderer, and what it draws leaves both as they were.
TEST_F(ScaledCopyTest, KeepsTheRenderersViewportAndClip) {
    struct Case {
        const char* name;
        SDL_Rect dst;
        bool cached;
    };
    const Case cases[] = {
        {"inside the clip", {8, 6, 20, 17}, true},
        {"cut by the clip", {0, 0, 48, 32}, false},
        {"cut by the viewport alone", {60, 40, 30, 30}, false},
        {"past the picture's edge", {70, 50, 40, 40}, true},
    };
    for (bool direct : {false, true})
        for (bool clipped : {true, false}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.name) + (clipped ? ", clipped" : "") +
                             (direct ? ", into the surface" : ""));
                Canvas plain(100, 80), cached(100, 80);
                SDL_Texture* a = Picture(plain.renderer, 24, 16);
                SDL_Texture* b = Picture(cached.renderer, 24, 16);
                engine::SurfaceBlend surface;
                surface.Bind(cached.renderer, cached.surface);
                ScaledCopyCache cache;
                cache.Bind(cached.renderer, direct ? &surface : nullptr);
                SDL_Rect view{5, 7, 80, 60}, clip{3, 2, 30, 25}, src{0, 0, 24, 16};
                for (SDL_Renderer* r : {plain.renderer, cached.renderer}) {
                    SDL_RenderSetViewport(r, &view);
                    if (clipped) SDL_RenderSetClipRect(r, &clip);
                }
                ASSERT_EQ(SDL_RenderCopy(plain.renderer, a, &src, &c.dst), 0);
                bool fromCache = cache.Copy(b, 1, src, c.dst);
                if (!fromCache) {
                    ASSERT_EQ(SDL_RenderCopy(cached.renderer, b, &src, &c.dst), 0);
                }
                // Cut by nothing but the picture's edge, every copy can come from the cache.
                EXPECT_EQ(fromCache, c.cached || (!clipped && c.dst.x + c.dst.w <= view.w));
                EXPECT_TRUE(plain.Pixels() == cached.Pixels());
                SDL_Rect now{0, 0, 0, 0};
                SDL_RenderGetViewport(cached.renderer, &now);
                EXPECT_TRUE(SDL_RectEquals(&now, &view));
                EXPECT_EQ(SDL_RenderIsClipEnabled(cached.renderer), clipped ? SDL_TRUE : SDL_FALSE);
                if (clipped) {
                    SDL_RenderGetClipRect(cached.renderer, &now);
                    EXPECT_TRUE(SDL_RectEquals(&now, &clip));
                }
            }
        }
}

TEST_F(ScaledCopyTest, NewPixelsAreStretchedAgain) {
    for (bool direct : {false, true}) {
        SCOPED_TRACE(direct ? "into the surface" : "by the renderer");
        Canvas one(60, 40), other(60, 40);
        SDL_Texture* t = Picture(one.renderer, 8, 8, 0);
        SDL_Texture* old = Picture(other.renderer, 8, 8, 0);
        SDL_Texture* fresh = Picture(other.renderer, 8, 8, 99);
        engine::SurfaceBlend surface;
        surface.Bind(one.renderer, one.surface);
        ScaledCopyCache cache;
        cache.Bind(one.renderer, direct ? &surface : nullptr);
        SDL_Rect src{0, 0, 8, 8}, dst{4, 4, 30, 30};
        ASSERT_TRUE(cache.Copy(t, 1, src, dst));
        // The same texture given other pixels, as a re-upload does: a new stamp.
        std::vector<Uint8> px = PicturePixels(8, 8, 99);
        SDL_UpdateTexture(t, nullptr, px.data(), 32);
        ASSERT_TRUE(cache.Copy(t, 2, src, dst));
        EXPECT_EQ(cache.Made(), 2u);
        EXPECT_EQ(cache.Size(), 1u);
        ASSERT_EQ(SDL_RenderCopy(other.renderer, old, &src, &dst), 0);
        ASSERT_EQ(SDL_RenderCopy(other.renderer, fresh, &src, &dst), 0);
        EXPECT_TRUE(one.Pixels() == other.Pixels());
    }
}

TEST_F(ScaledCopyTest, StaysWithinItsCapInBytes) {
    Canvas canvas(200, 200);
    SDL_Texture* t = Picture(canvas.renderer, 16, 16);
    const size_t cap = 3 * 40 * 40 * 4;  // room for three 40 x 40 copies
    ScaledCopyCache cache(cap);
    cache.Bind(canvas.renderer);
    SDL_Rect src{0, 0, 16, 16};
    for (int i = 0; i < 6; ++i) {
        SDL_Rect dst{i * 5, i * 5, 40, 40};
        ASSERT_TRUE(cache.Copy(t, static_cast<uint64_t>(1 + i % 2), src, dst));  // two stamps: two pictures
    }
    EXPECT_LE(cache.Bytes(), cap);
    // The most recent are kept: drawing the last again makes nothing.
    uint64_t made = cache.Made();
    ASSERT_TRUE(cache.Copy(t, 2, src, {0, 0, 40, 40}));
    EXPECT_EQ(cache.Made(), made);
    // A copy larger than the whole cap is drawn the usual way.
    EXPECT_FALSE(cache.Copy(t, 2, src, {0, 0, 100, 100}));
    EXPECT_LE(cache.Bytes(), cap);
}

TEST_F(ScaledCopyTest, LeavesOtherCopiesToTheRenderer) {
    Canvas canvas(60, 40);
    SDL_Texture* t = Picture(canvas.renderer, 8, 8);
    ScaledCopyCache cache;
    cache.Bind(canvas.renderer);
    SDL_Rect src{0, 0, 8, 8};
    EXPECT_FALSE(cache.Copy(t, 1, src, {0, 0, 8, 8})) << "1:1 needs no stretch";
    EXPECT_FALSE(cache.Copy(t, 0, src, {0, 0, 16, 16})) << "pixels of unknown age";
    EXPECT_FALSE(cache.Copy(t, 1, src, {0, 0, 0, 16})) << "nothing to draw";
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    EXPECT_FALSE(cache.Copy(t, 1, src, {0, 0, 16, 16})) << "a nearest stretch";
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    SDL_RenderSetScale(canvas.renderer, 2, 2);
    EXPECT_FALSE(cache.Copy(t, 1, src, {0, 0, 16, 16})) << "a scaled renderer";
    EXPECT_EQ(cache.Size(), 0u);
    cache.Bind(nullptr);
    EXPECT_FALSE(cache.Active());
    // Kept pixels go only into the surface: not while the renderer draws into a texture.
    SDL_RenderSetScale(canvas.renderer, 1, 1);
    engine::SurfaceBlend surface;
    surface.Bind(canvas.renderer, canvas.surface);
    cache.Bind(canvas.renderer, &surface);
    SDL_Texture* target =
        SDL_CreateTexture(canvas.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, 20, 20);
    SDL_SetRenderTarget(canvas.renderer, target);
    EXPECT_FALSE(cache.Copy(t, 1, src, {0, 0, 16, 16})) << "a target texture";
    SDL_SetRenderTarget(canvas.renderer, nullptr);
    EXPECT_TRUE(cache.Copy(t, 1, src, {0, 0, 16, 16}));
    SDL_DestroyTexture(target);
}

// Kept pixels blended into the surface land over what the renderer still had queued, and under what it
// draws next.
TEST_F(ScaledCopyTest, KeepsTheOrderOfDrawsInTheSurface) {
    Canvas plain(80, 60), cached(80, 60);
    SDL_Texture* a = Picture(plain.renderer, 16, 16, 1);
    SDL_Texture* b = Picture(cached.renderer, 16, 16, 1);
    engine::SurfaceBlend surface;
    surface.Bind(cached.renderer, cached.surface);
    ScaledCopyCache cache;
    cache.Bind(cached.renderer, &surface);
    const SDL_Rect under{0, 0, 50, 40}, src{0, 0, 16, 16}, dst{5, 5, 60, 45}, over{30, 20, 50, 40};
    for (auto [r, t] : {std::pair{plain.renderer, a}, std::pair{cached.renderer, b}}) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, 250, 10, 10, 200);
        SDL_RenderFillRect(r, &under);
        if (r == plain.renderer)
            ASSERT_EQ(SDL_RenderCopy(r, t, &src, &dst), 0);
        else
            ASSERT_TRUE(cache.Copy(t, 1, src, dst));
        SDL_SetRenderDrawColor(r, 0, 0, 255, 90);
        SDL_RenderFillRect(r, &over);
    }
    EXPECT_TRUE(plain.Pixels() == cached.Pixels());
}

}  // namespace
