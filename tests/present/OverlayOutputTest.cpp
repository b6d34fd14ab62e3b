/*
 * Checks what ends up on top of and around the game picture. Small scenes are drawn through the
 * fixture and single pixels are compared, with a component that fills the screen from its overlay
 * hook standing in for a story fade. One test goes through a PNG file and reads it back, which
 * ties the picture's bottom-up coordinates to the file's top-down rows. The remaining tests need
 * no scene: they check how the game screen is fitted into a window and how window points map back
 * to it.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PresentFixture.h"
#include "engine/core/Debug.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/present/Letterbox.h"
#include "engine/present/OverlayContext.h"

using namespace presenttest;

namespace {

const Color32 kRed{255, 0, 0, 255};

// Fades the whole screen from its overlay hook, as the story camera does, and can mark a rect.
class ScreenFade : public MonoBehaviour {
public:
    // Clear by default, so a test that only wants the mark can let FillScreen run without changing
    // the picture.
    Color fade = Color::Clear();
    Rect mark;
    int drawn = 0, screenW = 0, screenH = 0;
    void OnOverlayDraw(void* context) override {
        auto* overlay = static_cast<OverlayContext*>(context);
        if (!overlay) return;
        // Counted before anything is drawn, so even a clear fade shows that the hook ran.
        ++drawn;
        screenW = overlay->ScreenWidth();
        screenH = overlay->ScreenHeight();
        overlay->FillScreen(fade);
        if (mark.width > 0) overlay->FillRect(mark, Color::Green());
    }
};

class OverlayOutputTest : public PresentTest {};

TEST_F(OverlayOutputTest, OverlayHookFadeCoversCamerasAndUi) {
    MakeCamera({0, 0, -10}, 5, Color::Blue());
    MakeImage(MakeCanvas(), {100, 200}, {100, 100}, Color::Red());
    auto* fade = GameObject::New("StoryCamera")->AddComponent<ScreenFade>();
    struct Case {
        Color fade;
        Color32 overImage, overBackground;
    };
    // One component goes through all the cases, darkest first, so black left over from an earlier
    // frame would fail the clear case. Half black over red gives 255 * 0.5, rounded to 128.
    for (Case c :
         {Case{Color::Black(), kBlack, kBlack}, Case{{0, 0, 0, 0.5f}, {128, 0, 0, 255}, {0, 0, 128, 255}},
          Case{Color::Clear(), kRed, {0, 0, 255, 255}}}) {
        SCOPED_TRACE(c.fade.a);
        fade->fade = c.fade;
        Draw();
        EXPECT_TRUE(Near(At(100, 200), c.overImage));
        for (auto [x, y] : {std::pair{1, 1}, std::pair{198, 398}, std::pair{5, 390}})
            EXPECT_TRUE(Near(At(x, y), c.overBackground)) << x << "," << y;
    }
    EXPECT_EQ(fade->screenW, kScreenW);
    EXPECT_EQ(fade->screenH, kScreenH);
}

TEST_F(OverlayOutputTest, OverlayRectsAreScreenPixelsScaledToThePicture) {
    auto* fade = GameObject::New("Marker")->AddComponent<ScreenFade>();
    fade->mark = {20, 40, 30, 30};  // bottom left origin
    Draw(400, 800);
    // The mark spans x 20 to 50 and y 40 to 70, so its middle is (35, 55), doubled for the 400 x
    // 800 picture. The next two points lie just above the top edge and just left of the left edge.
    EXPECT_TRUE(Near(At(2 * 35, 2 * 55), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(At(2 * 35, 2 * 75), kBlack));
    EXPECT_TRUE(Near(At(2 * 15, 2 * 55), kBlack));
}

TEST_F(OverlayOutputTest, HooksCanBeLeftOut) {
    auto* fade = GameObject::New("StoryCamera")->AddComponent<ScreenFade>();
    fade->fade = Color::White();
    renderer.Scene().SetDrawOverlayHooks(false);
    Draw();
    EXPECT_EQ(fade->drawn, 0);
    EXPECT_TRUE(Near(At(100, 200), kBlack));
}

TEST_F(OverlayOutputTest, RenderToPngWritesThePicture) {
    MakeCamera({0, 0, -10}, 5, Color::Blue());
    MakeImage(MakeCanvas(), {20, 30}, {20, 20}, Color::Red());  // near the bottom left
    std::string path = (std::filesystem::temp_directory_path() / "present_render_test.png").string();
    ASSERT_TRUE(renderer.RenderToPng(path, kScreenW, kScreenH));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    // Whatever layout the loader chose, this one puts the bytes in memory as r, g, b, a, which the
    // pixel lambda relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, kScreenW);
    EXPECT_EQ(rgba->h, kScreenH);
    auto pixel = [&](int x, int yFromTop) {
        // Rows are stepped by pitch, in bytes, because a surface row may be padded beyond 4 * w.
        const auto* p = static_cast<const uint8_t*>(rgba->pixels) + yFromTop * rgba->pitch + 4 * x;
        return Color32(p[0], p[1], p[2], p[3]);
    };
    EXPECT_TRUE(Near(pixel(20, kScreenH - 30), kRed));
    EXPECT_TRUE(Near(pixel(100, 100), {0, 0, 255, 255}));
    SDL_FreeSurface(rgba);
    std::filesystem::remove(path);

    LogCapture log;
    EXPECT_FALSE(renderer.RenderToPng("/nonexistent-folder/x.png", kScreenW, kScreenH));
    EXPECT_TRUE(log.Contains(LogType::Error, "/nonexistent-folder/x.png"));
}

struct LetterboxCase {
    const char* name;
    int windowW, windowH;
    LetterboxRect expected;
};

class LetterboxTest : public ::testing::TestWithParam<LetterboxCase> {};

TEST_P(LetterboxTest, FitsTheGameScreenCentred) {
    const LetterboxCase& c = GetParam();
    EXPECT_EQ(Letterbox::Fit(c.windowW, c.windowH), c.expected);
}

// At 1920 x 1080 the height limits: 1080 * 1080 / 2340 = 498.46 gives width 498, and the bars take
// (1920 - 498) / 2 = 711. At 500 x 2340 the height becomes 1083 and the offset 628.5 is cut to
// 628. Sizes round to nearest, so Square gets 462 from 461.54.
INSTANTIATE_TEST_SUITE_P(
    Windows, LetterboxTest,
    ::testing::Values(LetterboxCase{"Exact", 1080, 2340, {0, 0, 1080, 2340}},
                      LetterboxCase{"HalfSize", 540, 1170, {0, 0, 540, 1170}},
                      LetterboxCase{"TooWideBarsLeftAndRight", 1920, 1080, {711, 0, 498, 1080}},
                      LetterboxCase{"TooTallBarsAboveAndBelow", 500, 2340, {0, 628, 500, 1083}},
                      LetterboxCase{"Square", 1000, 1000, {269, 0, 462, 1000}},
                      LetterboxCase{"NoWindow", 0, 600, {0, 0, 0, 0}},
                      LetterboxCase{"NegativeSize", 800, -1, {0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LetterboxMapping, WindowPointsMapToTheGameScreenAndBarsToNothing) {
    LetterboxRect box = Letterbox::Fit(1920, 1080);
    Vector2 p;
    ASSERT_TRUE(Letterbox::WindowToScreen(box, {960, 540}, 1080, 2340, p));
    EXPECT_NEAR(p.x, 540, 1);
    EXPECT_NEAR(p.y, 1170, 1);
    ASSERT_TRUE(Letterbox::WindowToScreen(box, {float(box.x), 0}, 1080, 2340, p));
    EXPECT_NEAR(p.x, 0, 1e-3);
    EXPECT_NEAR(p.y, 2340, 1e-3) << "the window's top is the screen's top";
    // The box starts at x = 711, so x = 100 lies in the left bar.
    EXPECT_FALSE(Letterbox::WindowToScreen(box, {100, 540}, 1080, 2340, p));
    // An empty box, as Fit returns for a window without area, must be refused, as there is no size
    // to scale by.
    EXPECT_FALSE(Letterbox::WindowToScreen({}, {0, 0}, 1080, 2340, p));
}

}  // namespace
