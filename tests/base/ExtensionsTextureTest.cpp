/*
 * Runs the texture helpers of Extensions on small in-memory pictures: scaling, resizing, cutting
 * atlas regions, PNG encoding, fitting into a box, picking textures out of mixed values and
 * trimming margins. Filled gives a uniform picture for checks of size and colour; Numbered gives
 * one whose pixels name their own place, so a shifted or flipped cut shows as a wrong colour.
 * Refused input is checked by its null or empty result and by the errors a LogCapture counts, so
 * the point where a capture is opened decides which calls it sees.
 */
#include <gtest/gtest.h>

#include <any>
#include <climits>

#include "base/Extensions.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"
#include "engine/world/Material.h"
#include "engine/world/Texture2D.h"

using ContainerCoreMain::Extensions;
using engine::Color32;
using engine::Texture2D;

namespace {

const Color32 kClear(0, 0, 0, 0), kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255);

// The width is widened to size_t before the multiplication, so the pixel count is not worked out
// in int.
std::shared_ptr<Texture2D> Filled(int w, int h, Color32 c, const std::string& name = "tex") {
    auto t = std::make_shared<Texture2D>(w, h);
    t->SetPixels32(std::vector<Color32>(static_cast<size_t>(w) * h, c));
    t->name = name;
    return t;
}

// Each pixel tells its own place: red is the column, green the row.
std::shared_ptr<Texture2D> Numbered(int w, int h) {
    auto t = std::make_shared<Texture2D>(w, h);
    // Alpha is 255 everywhere, so a numbered texture has no transparent margin to measure; the
    // trim tests rely on that.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->SetPixel32(x, y, Color32(x, y, 0, 255));
    return t;
}

// A factor of 1 hands back the very same object in silence, and one above 1 does so with an error.
// Below 1 a new texture is made with its sides cut to whole pixels: 101 * 0.5 = 50.5 becomes 50.
TEST(ExtensionsTexture, ScaleKeepsTheSourceAtOneOrMoreAndShrinksBelow) {
    auto source = Filled(101, 50, kRed, "photo");
    {
        engine::LogCapture log;
        EXPECT_EQ(Extensions::Scale(source, 1), source);
        EXPECT_EQ(log.Entries().size(), 0u);
    }
    {
        engine::LogCapture log;
        EXPECT_EQ(Extensions::Scale(source, 1.5f), source);
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "Error scale"));
    }
    auto half = Extensions::Scale(source, 0.5f);
    ASSERT_NE(half, nullptr);
    EXPECT_NE(half, source);
    EXPECT_EQ(half->Width(), 50);
    EXPECT_EQ(half->Height(), 25);
    EXPECT_EQ(half->name, "photo");
    EXPECT_EQ(half->GetPixel32(10, 10), kRed);
}

TEST(ExtensionsTexture, ResizeDrawsTheSourceAndGivesBackTheRenderTarget) {
    // Left half red, right half blue: halving keeps each half its colour.
    auto source = std::make_shared<Texture2D>(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) source->SetPixel32(x, y, x < 2 ? kRed : kBlue);
    // A target is made active beforehand so that Resize must restore what it found; with none
    // active, leaving null behind would go unnoticed.
    engine::RenderTexture screen(8, 8);
    engine::RenderTexture::active = &screen;

    auto plain = Extensions::Resize(source, 2, 1);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetPixel32(0, 0), kRed);
    EXPECT_EQ(plain->GetPixel32(1, 0), kBlue);
    EXPECT_EQ(engine::RenderTexture::active, &screen);

    // The material's alpha multiplies the opaque red: 255 * 0.5 = 127.5, rounded up to 128.
    auto material = std::make_shared<engine::Material>();
    material->SetColor(engine::Color(1, 1, 1, 0.5f));
    auto tinted = Extensions::Resize(source, 2, 1, material);
    ASSERT_NE(tinted, nullptr);
    EXPECT_EQ(tinted->GetPixel32(0, 0), Color32(255, 0, 0, 128));
    // The static pointer refers to a local of this test and would dangle once the test returns.
    engine::RenderTexture::active = nullptr;
}

// Five refusals, one error each. Scaling 3 x 3 by 0.1 gives 0.3 a side, cut to 0, and so fails
// like an explicit zero or negative side.
TEST(ExtensionsTexture, ScaleAndResizeRefuseNothingToDraw) {
    engine::LogCapture log;
    EXPECT_EQ(Extensions::Scale(nullptr, 0.5f), nullptr);
    EXPECT_EQ(Extensions::Resize(nullptr, 4, 4), nullptr);
    EXPECT_EQ(Extensions::Scale(Filled(3, 3, kRed), 0.1f), nullptr);  // 0 x 0
    EXPECT_EQ(Extensions::Resize(Filled(3, 3, kRed), 0, 4), nullptr);
    EXPECT_EQ(Extensions::Resize(Filled(3, 3, kRed), 4, -1), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error), 5u);
}

TEST(ExtensionsTexture, AtlasRegionRepeatsTheLastColumnPastTheEdge) {
    auto atlas = Numbered(64, 4);
    // The start 60.7 is cut to 60. Columns 60 to 63 exist, so j = 0 to 3 read them and j = 4 to 9
    // repeat 63; i = 0 and 1 read rows 1 and 2.
    auto cut = Extensions::CreateTextureFromAtlas(atlas, {60.7f, 1, 10, 2}, 64, 4);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->Width(), 10);
    EXPECT_EQ(cut->Height(), 2);
    EXPECT_EQ(cut->Format(), engine::TextureFormat::ARGB32);
    EXPECT_EQ(cut->name, "");
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 10; ++j)
            EXPECT_EQ(cut->GetPixel32(j, i), Color32(std::min(60 + j, 63), 1 + i, 0, 255));
    // Past the top the last row repeats as well.
    auto top = Extensions::CreateTextureFromAtlas(atlas, {0, 3, 1, 3}, 64, 4);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetPixel32(0, 2), Color32(0, 3, 0, 255));
}

TEST(ExtensionsTexture, AtlasRefusesEmptyRegionsAndSizesBeyondThePixels) {
    auto atlas = Numbered(8, 8);
    engine::LogCapture log;
    EXPECT_EQ(Extensions::CreateTextureFromAtlas(nullptr, {0, 0, 2, 2}, 8, 8), nullptr);
    EXPECT_EQ(Extensions::CreateTextureFromAtlas(atlas, {0, 0, 0, 2}, 8, 8), nullptr);
    EXPECT_EQ(Extensions::CreateTextureFromAtlas(atlas, {2, 2, -3, 2}, 8, 8), nullptr);
    // A full size bigger than the atlas would read past its pixels.
    EXPECT_EQ(Extensions::CreateTextureFromAtlas(atlas, {0, 0, 4, 4}, 16, 16), nullptr);
    // Not a refusal: the huge region is limited to the atlas's own 8 columns despite the NaN
    // start, and it adds nothing to the four errors counted below.
    EXPECT_EQ(Extensions::CreateTextureFromAtlas(atlas, {std::nanf(""), 0, 1e30f, 1e30f}, 8, 8)->Width(), 8);
    EXPECT_EQ(log.Count(engine::LogType::Error), 4u);
}

TEST(ExtensionsTexture, SafeEncodePNGRoundTrips) {
    auto source = Numbered(3, 2);
    const std::vector<uint8_t> png = Extensions::SafeEncodePNG(source);
    auto back = Texture2D::FromPNG("back", png);
    ASSERT_NE(back, nullptr);
    // PNG loses nothing, so the whole pixel array has to match; flipped rows would show here.
    EXPECT_EQ(back->GetPixels32(), source->GetPixels32());
    engine::LogCapture log;
    EXPECT_TRUE(Extensions::SafeEncodePNG(nullptr).empty());
    EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
}

// The largest box of the texture's aspect is found, scaled, then centred. In 400 x 100 the 2:1
// picture fits as 200 x 100, halved to 100 x 50, at x = (400 - 100) / 2 = 150. Turned, the aspect
// is 1:2, so 100 x 100 holds 50 x 100. A zero side is left out of the fit: with no width, height
// 100 gives 200 x 100 and x = -100.
TEST(ExtensionsTexture, BestFitCentresTheAspectInTheBox) {
    struct Case {
        float boxW, boxH, scale;
        bool rotated;
        engine::Rect expected;
    };
    auto wide = Filled(200, 100, kRed);
    for (const Case& c : std::vector<Case>{{100, 100, 1, false, {0, 25, 100, 50}},
                                           {100, 100, 1, true, {25, 0, 50, 100}},
                                           {0, 100, 1, false, {-100, 0, 200, 100}},
                                           {400, 100, 0.5f, false, {150, 25, 100, 50}},
                                           {100, 0, 1, false, {0, -25, 100, 50}}}) {
        EXPECT_EQ(Extensions::BestFit(wide, c.boxW, c.boxH, c.scale, c.rotated), c.expected)
            << c.boxW << "x" << c.boxH << " rotated " << c.rotated;
    }
}

TEST(ExtensionsTexture, ToTextureArrayKeepsOnlyTextures) {
    auto texture = Filled(1, 1, kRed);
    auto clip = engine::AudioClip::Create("beep", 0.1f);
    const std::shared_ptr<engine::Texture> asTexture = texture;
    const std::shared_ptr<engine::Texture> renderTarget = std::make_shared<engine::RenderTexture>(1, 1);
    // One slot comes back per value, so positions are kept and a misfit leaves null. std::any
    // matches just the exact stored type, so a Texture2D held as a Texture pointer needs a cast of
    // its own.
    const auto out = Extensions::ToTextureArray({texture, clip, std::any(), asTexture, renderTarget});
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0], texture);
    EXPECT_EQ(out[1], nullptr);
    EXPECT_EQ(out[2], nullptr);
    EXPECT_EQ(out[3], texture);
    EXPECT_EQ(out[4], nullptr);
}

TEST(ExtensionsTexture, TrimMeasuresAndCutsTransparentMargins) {
    auto opaque = Filled(4, 3, kRed);
    EXPECT_EQ(Extensions::GetTrimMaxValue(opaque), Extensions::TrimMeasure(0, 0, 0, 0));

    auto dot = Filled(10, 10, kClear, "dot");
    dot->SetPixel32(2, 7, kBlue);
    // Row 0 is the bottom. The dot at (2, 7) has 10 - 1 - 7 = 2 rows above, 7 below, 2 columns to
    // its left and 10 - 1 - 2 = 7 to its right.
    EXPECT_EQ(Extensions::GetTrimMaxValue(dot), Extensions::TrimMeasure(2, 7, 2, 7));
    // A margin of -1 asks for the measured value on that side, which leaves 10 - 2 - 7 = 1 pixel
    // each way.
    auto single = Extensions::TrimCustom(dot, -1, -1, -1, -1);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->Width(), 1);
    EXPECT_EQ(single->Height(), 1);
    EXPECT_EQ(single->GetPixel32(0, 0), kBlue);
    EXPECT_EQ(single->name, "dot");

    // Up 1 takes the top row only; the rest keep their places.
    auto numbered = Numbered(3, 3);
    auto noTop = Extensions::TrimCustom(numbered, 1, 0, 0, 0);
    ASSERT_NE(noTop, nullptr);
    EXPECT_EQ(noTop->Width(), 3);
    EXPECT_EQ(noTop->Height(), 2);
    EXPECT_EQ(noTop->GetPixels32(), numbered->GetPixels32(0, 0, 3, 2));
    // Mixed: left 1 given, right measured (none on an opaque texture).
    auto noLeft = Extensions::TrimCustom(numbered, 0, 0, 1, -1);
    ASSERT_NE(noLeft, nullptr);
    EXPECT_EQ(noLeft->GetPixels32(), numbered->GetPixels32(1, 0, 2, 3));
}

TEST(ExtensionsTexture, TrimRefusesMarginsThatLeaveNothing) {
    auto blank = Filled(4, 4, kClear);
    // With no visible pixel, down and left come out as INT32_MAX, while up and right are 4 - 1 =
    // 3.
    EXPECT_EQ(Extensions::GetTrimMaxValue(blank), Extensions::TrimMeasure(3, INT32_MAX, INT32_MAX, 3));
    struct Case {
        std::shared_ptr<Texture2D> texture;
        int up, down, left, right;
    };
    auto opaque = Filled(4, 4, kRed);
    // Margins of 2 + 2 or 3 + 1 use up all 4 pixels of a side. Two of INT_MAX would overflow if
    // added as int.
    for (const Case& c : std::vector<Case>{{blank, -1, -1, -1, -1},  // nothing visible
                                           {opaque, 2, 2, 0, 0},
                                           {opaque, 0, 0, 3, 1},
                                           {opaque, 0, 0, -2, 0},  // would read outside the source
                                           {opaque, INT_MAX, INT_MAX, 0, 0},
                                           {nullptr, 0, 0, 0, 0}}) {
        // A fresh capture for each case, so that every refusal has to log exactly one error of its
        // own.
        engine::LogCapture log;
        EXPECT_EQ(Extensions::TrimCustom(c.texture, c.up, c.down, c.left, c.right), nullptr)
            << c.up << " " << c.down << " " << c.left << " " << c.right;
        EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
    }
}

}  // namespace
