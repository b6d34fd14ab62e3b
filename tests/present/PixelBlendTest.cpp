// Our blends must round exactly as SDL's blitters and fills do, on every SIMD path and at every row length
// and offset, and the surface they draw into must be cut as the renderer cuts its own draws.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "engine/present/PixelBlend.h"
#include "engine/present/SurfaceBlend.h"

namespace {

namespace blend = engine::blend;

struct Surface {
    SDL_Surface* s;
    Surface(int w, int h) : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)) {}
    ~Surface() { SDL_FreeSurface(s); }
    Uint8* Row(int y) const { return static_cast<Uint8*>(s->pixels) + y * s->pitch; }
    std::vector<Uint8> Pixels() const {
        std::vector<Uint8> out;
        for (int y = 0; y < s->h; ++y) out.insert(out.end(), Row(y), Row(y) + 4 * s->w);
        return out;
    }
};

// Row y holds source alpha y over every colour x and dst colour 255 - x; dst alpha varies too.
void FillSweep(Surface& src, Surface& dst) {
    for (int y = 0; y < src.s->h; ++y)
        for (int x = 0; x < src.s->w; ++x) {
            Uint8* s = src.Row(y) + 4 * x;
            Uint8* d = dst.Row(y) + 4 * x;
            s[0] = static_cast<Uint8>(x), s[1] = static_cast<Uint8>(x * 7),
            s[2] = static_cast<Uint8>(255 - x);
            s[3] = static_cast<Uint8>(y);
            d[0] = static_cast<Uint8>(255 - x), d[1] = static_cast<Uint8>(x * 3),
            d[2] = static_cast<Uint8>(x);
            d[3] = static_cast<Uint8>(x * 5 + y);
        }
}

class PixelBlendTest : public ::testing::TestWithParam<blend::Simd> {
protected:
    void SetUp() override { blend::CapSimd(GetParam()); }
    void TearDown() override { blend::CapSimd(blend::Simd::Widest); }
};

TEST(PixelBlendRenderer, ThisSdlRoundsAsOurBlendsDo) {
    // Otherwise every off-screen frame falls back to SDL's own, much slower, blits.
    EXPECT_TRUE(blend::MatchesRenderer());
}

// Every source alpha over every colour, plain and with each kind of mod, against SDL_BlitSurface.
TEST_P(PixelBlendTest, CopiesRoundAsSdlBlits) {
    const Uint8 mods[][4] = {{255, 255, 255, 255},
                             {255, 255, 255, 1},
                             {255, 255, 255, 200},
                             {0, 128, 255, 255},
                             {90, 200, 30, 77}};
    for (const auto& m : mods) {
        SCOPED_TRACE(std::to_string(m[0]) + "," + std::to_string(m[1]) + "," + std::to_string(m[2]) + "," +
                     std::to_string(m[3]));
        Surface src(256, 256), dst(256, 256), ours(256, 256);
        FillSweep(src, dst);
        SDL_memcpy(ours.s->pixels, dst.s->pixels, static_cast<size_t>(dst.s->pitch) * 256);
        SDL_SetSurfaceBlendMode(src.s, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceColorMod(src.s, m[0], m[1], m[2]);
        SDL_SetSurfaceAlphaMod(src.s, m[3]);
        ASSERT_EQ(SDL_BlitSurface(src.s, nullptr, dst.s, nullptr), 0);
        bool plain = m[0] == 255 && m[1] == 255 && m[2] == 255 && m[3] == 255;
        for (int y = 0; y < 256; ++y) {
            if (plain)
                blend::Over(src.Row(y), ours.Row(y), 256);
            else
                blend::OverModulated(src.Row(y), ours.Row(y), 256, m);
        }
        EXPECT_TRUE(ours.Pixels() == dst.Pixels());
    }
}

// Rows of every length from every offset: the vector loops and the scalar tails meet where they should,
// and nothing past a row is touched.
TEST_P(PixelBlendTest, EveryRowLengthAndOffset) {
    Surface src(64, 1), under(64, 1);
    for (int x = 0; x < 64; ++x) {
        Uint8* s = src.Row(0) + 4 * x;
        Uint8* d = under.Row(0) + 4 * x;
        for (int c = 0; c < 4; ++c)
            s[c] = static_cast<Uint8>(x * 37 + c * 91), d[c] = static_cast<Uint8>(x * 13 + c);
        // Runs of clear and opaque pixels, as the vector loops take whole.
        if (x % 20 < 8) s[3] = x % 20 < 4 ? 0 : 255;
    }
    const Uint8 mod[4] = {200, 255, 100, 150}, colour[4] = {10, 250, 128, 99};
    for (int op = 0; op < 3; ++op)
        for (int from = 0; from < 9; ++from)
            for (int n = 0; from + n <= 64; ++n) {
                std::vector<Uint8> ours(under.Row(0), under.Row(0) + 256), one = ours;
                Uint8* at = ours.data() + 4 * from;
                const Uint8* s = src.Row(0) + 4 * from;
                if (op == 0) blend::Over(s, at, static_cast<size_t>(n));
                if (op == 1) blend::OverModulated(s, at, static_cast<size_t>(n), mod);
                if (op == 2) blend::FillOver(at, static_cast<size_t>(n), colour);
                // One pixel at a time never reaches a vector loop.
                for (int i = from; i < from + n; ++i) {
                    if (op == 0) blend::Over(src.Row(0) + 4 * i, one.data() + 4 * i, 1);
                    if (op == 1) blend::OverModulated(src.Row(0) + 4 * i, one.data() + 4 * i, 1, mod);
                    if (op == 2) blend::FillOver(one.data() + 4 * i, 1, colour);
                }
                ASSERT_TRUE(ours == one) << "op " << op << " from " << from << " n " << n;
            }
}

// Every fill alpha over every colour, against the software renderer's blended fill.
TEST_P(PixelBlendTest, FillsRoundAsSdlFills) {
    for (SDL_Color c : {SDL_Color{0, 0, 0, 0}, SDL_Color{255, 128, 3, 0}}) {
        Surface dst(256, 16), ours(256, 16);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(dst.s);
        ASSERT_NE(r, nullptr);
        for (int a = 0; a < 256; ++a) {
            c.a = static_cast<Uint8>(a);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 256; ++x)
                    for (int k = 0; k < 4; ++k) dst.Row(y)[4 * x + k] = static_cast<Uint8>(k == 3 ? x * 7 + y * 31 : x);
            SDL_memcpy(ours.s->pixels, dst.s->pixels, static_cast<size_t>(dst.s->pitch) * 16);
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
            ASSERT_EQ(SDL_RenderFillRect(r, nullptr), 0);
            SDL_RenderFlush(r);
            const Uint8 rgba[4] = {c.r, c.g, c.b, c.a};
            for (int y = 0; y < 16; ++y) blend::FillOver(ours.Row(y), 256, rgba);
            ASSERT_TRUE(ours.Pixels() == dst.Pixels()) << "alpha " << a;
        }
        SDL_DestroyRenderer(r);
    }
}

INSTANTIATE_TEST_SUITE_P(Simd, PixelBlendTest,
                         ::testing::Values(blend::Simd::Widest, blend::Simd::Sse2, blend::Simd::None),
                         [](const auto& info) {
                             return info.param == blend::Simd::Widest ? std::string("Widest")
                                    : info.param == blend::Simd::Sse2 ? std::string("Sse2")
                                                                      : std::string("Scalar");
                         });

// Fills drawn into the surface against the same fills drawn by the renderer, under a viewport and a clip
// rect, at places the renderer rounds.
TEST(SurfaceBlendTest, FillsWhatTheRendererFills) {
    struct Case {
        const char* name;
        SDL_FRect rect;
        SDL_Color colour;
    };
    const Case cases[] = {
        {"inside", {10, 8, 30, 20}, {200, 10, 90, 140}},
        {"fractional", {10.7f, 8.2f, 30.9f, 20.5f}, {0, 0, 0, 200}},
        {"past the left and top", {-12.5f, -9.5f, 40, 30}, {255, 255, 255, 60}},
        {"past the right and bottom", {70, 50, 80, 80}, {9, 99, 199, 255}},
        {"thinner than a pixel", {20, 20, 0.4f, 30}, {50, 60, 70, 128}},
        {"clear", {0, 0, 100, 80}, {255, 0, 0, 0}},
    };
    for (bool clipped : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (clipped ? ", clipped" : ""));
            Surface a(100, 80), b(100, 80);
            for (Surface* s : {&a, &b})
                for (int y = 0; y < 80; ++y)
                    for (int x = 0; x < 100; ++x)
                        for (int k = 0; k < 4; ++k)
                            s->Row(y)[4 * x + k] = static_cast<Uint8>(x * 3 + y * 7 + k * 50);
            SDL_Renderer* ra = SDL_CreateSoftwareRenderer(a.s);
            SDL_Renderer* rb = SDL_CreateSoftwareRenderer(b.s);
            SDL_Rect view{5, 7, 80, 60}, clip{3, 2, 30, 25};
            for (SDL_Renderer* r : {ra, rb}) {
                SDL_RenderSetViewport(r, &view);
                if (clipped) SDL_RenderSetClipRect(r, &clip);
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(r, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
            }
            ASSERT_EQ(SDL_RenderFillRectF(ra, &c.rect), 0);
            engine::SurfaceBlend surface;
            surface.Bind(rb, b.s);
            ASSERT_TRUE(surface.Active());
            EXPECT_TRUE(surface.Fill(c.rect, c.colour, SDL_BLENDMODE_BLEND));
            SDL_RenderFlush(ra);
            EXPECT_TRUE(a.Pixels() == b.Pixels());
            SDL_DestroyRenderer(ra);
            SDL_DestroyRenderer(rb);
        }
}

// What the renderer still has queued lands under a fill drawn into the surface, and what comes after lands
// over it.
TEST(SurfaceBlendTest, KeepsTheOrderOfDraws) {
    Surface a(40, 30), b(40, 30);
    SDL_Renderer* ra = SDL_CreateSoftwareRenderer(a.s);
    SDL_Renderer* rb = SDL_CreateSoftwareRenderer(b.s);
    engine::SurfaceBlend surface;
    surface.Bind(rb, b.s);
    const SDL_Rect under{0, 0, 30, 20}, over{10, 10, 30, 20};
    const SDL_FRect middle{5, 5, 30, 20};
    const SDL_Color c{20, 200, 100, 150};
    for (SDL_Renderer* r : {ra, rb}) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, 250, 10, 10, 200);
        SDL_RenderFillRect(r, &under);
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
        if (r == ra)
            SDL_RenderFillRectF(r, &middle);
        else
            ASSERT_TRUE(surface.Fill(middle, c, SDL_BLENDMODE_BLEND));
        SDL_SetRenderDrawColor(r, 0, 0, 255, 90);
        SDL_RenderFillRect(r, &over);
        SDL_RenderFlush(r);
    }
    EXPECT_TRUE(a.Pixels() == b.Pixels());
    SDL_DestroyRenderer(ra);
    SDL_DestroyRenderer(rb);
}

// The surface is written only when the renderer would draw into it, and only in a blend this file rounds.
TEST(SurfaceBlendTest, LeavesOtherDrawsToTheRenderer) {
    Surface s(20, 20);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s.s);
    engine::SurfaceBlend surface;
    surface.Bind(r, s.s);
    const SDL_FRect rect{0, 0, 10, 10};
    const SDL_Color c{1, 2, 3, 100};
    EXPECT_FALSE(surface.Fill(rect, c, SDL_BLENDMODE_NONE)) << "a plain fill is SDL's memset";
    EXPECT_FALSE(surface.Fill(rect, c, SDL_BLENDMODE_ADD));
    SDL_RenderSetScale(r, 2, 2);
    EXPECT_FALSE(surface.Fill(rect, c, SDL_BLENDMODE_BLEND)) << "a scaled renderer";
    SDL_RenderSetScale(r, 1, 1);
    SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, 8, 8);
    SDL_SetRenderTarget(r, target);
    EXPECT_FALSE(surface.Active()) << "drawing into a texture";
    EXPECT_FALSE(surface.Fill(rect, c, SDL_BLENDMODE_BLEND));
    SDL_SetRenderTarget(r, nullptr);
    EXPECT_TRUE(surface.Active());
    SDL_DestroyTexture(target);
    SDL_DestroyRenderer(r);
    // Another pixel layout is left to SDL.
    SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* other = SDL_CreateSoftwareRenderer(argb);
    engine::SurfaceBlend none;
    none.Bind(other, argb);
    EXPECT_FALSE(none.Bound());
    EXPECT_FALSE(none.Fill(rect, c, SDL_BLENDMODE_BLEND));
    SDL_DestroyRenderer(other);
    SDL_FreeSurface(argb);
}

}  // namespace
