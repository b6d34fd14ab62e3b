/*
 * Draws canvases of images, masks, buttons and raw images, some along with cameras and sprites,
 * and compares single pixels of the picture with the colours that blending should give. A test
 * builds its objects in screen pixels, calls Draw and probes with At, which counts from the bottom
 * left; the screen's middle is (100, 200). Probes sit a few pixels away from edges so that
 * rounding cannot decide a result. Tests that loop over several scenes call World::DestroyAll
 * after each one, because objects left over would be drawn into the next picture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PresentFixture.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/world/Material.h"

using namespace presenttest;

namespace {

const Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

class UiRenderTest : public PresentTest {};

TEST_F(UiRenderTest, ImageFillsItsRectOnTopOfTheCameras) {
    MakeCamera({0, 0, -10}, 5, Color::Blue());
    MakeSprite(Solid(kGreen), {0, 0, 0});
    GameObject* canvas = MakeCanvas();
    // This covers x from 80 to 140 and y from 190 to 230, so the probe at (82, 192) checks the
    // corner and the one at (85, 185) falls just below the image.
    MakeImage(canvas, {110, 210}, {60, 40}, Color::Red());
    Draw();
    EXPECT_TRUE(Near(At(110, 210), kRed));
    EXPECT_TRUE(Near(At(82, 192), kRed));
    EXPECT_TRUE(Near(At(85, 185), kGreen)) << "below the image, the sprite";
    // Above both the image and the sprite only the camera's background colour remains.
    EXPECT_TRUE(Near(At(110, 235), kBlue));
}

// A 100 x 100 white image, filled in part: probes are fractions of the image from its bottom left.
struct FillCase {
    const char* name;
    FillMethod method;
    // The meaning depends on the method: 0 is left, bottom or the bottom-left corner, 1 is the far
    // side for the straight fills, and 2 is the top for Radial360.
    int origin;
    bool clockwise;
    float amount;
    std::vector<Vector2> filled, empty;
};

class ImageFillTest : public UiRenderTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ImageFillTest, ShowsOnlyTheFilledPart) {
    const FillCase& c = GetParam();
    Image* image = MakeImage(MakeCanvas(), {100, 200}, {100, 100}, Color::White());
    image->type = ImageType::Filled;
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillClockwise = c.clockwise;
    image->SetFillAmount(c.amount);
    Draw();
    // The image spans x from 50 to 150 and y from 150 to 250, so the fraction (0.2, 0.8) reads
    // pixel (70, 230).
    auto probe = [&](Vector2 f) {
        return At(static_cast<int>(50 + f.x * 100), static_cast<int>(150 + f.y * 100));
    };
    for (Vector2 f : c.filled) EXPECT_TRUE(Near(probe(f), kWhite)) << "at " << f.x << "," << f.y;
    // Unfilled parts must show the black background, not a dimmed image.
    for (Vector2 f : c.empty) EXPECT_TRUE(Near(probe(f), kBlack)) << "at " << f.x << "," << f.y;
}

// Clockwise from the bottom leads through the left side first: a quarter fills the lower left, a
// half the whole left, and three quarters everything but the lower right. Counter-clockwise, the
// first quarter is the lower right. Radial90 pivots on the bottom-left corner and sweeps down from
// the left edge, so half of it fills the triangle above the diagonal. Amounts 0 and 1 are the
// limits, with nothing to probe on one side.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageFillTest,
    ::testing::Values(
        FillCase{"HorizontalFromLeft",
                 FillMethod::Horizontal,
                 0,
                 true,
                 0.5f,
                 {{0.1f, 0.5f}, {0.45f, 0.9f}},
                 {{0.55f, 0.5f}, {0.9f, 0.1f}}},
        FillCase{
            "HorizontalFromRight", FillMethod::Horizontal, 1, true, 0.5f, {{0.9f, 0.5f}}, {{0.1f, 0.5f}}},
        FillCase{"VerticalFromBottom", FillMethod::Vertical, 0, true, 0.3f, {{0.5f, 0.1f}}, {{0.5f, 0.5f}}},
        FillCase{"VerticalFromTop", FillMethod::Vertical, 1, true, 0.3f, {{0.5f, 0.9f}}, {{0.5f, 0.5f}}},
        FillCase{"RadialHalfClockwiseFromBottom",
                 FillMethod::Radial360,
                 0,
                 true,
                 0.5f,
                 {{0.2f, 0.2f}, {0.2f, 0.8f}},
                 {{0.8f, 0.2f}, {0.8f, 0.8f}}},
        FillCase{"RadialQuarterClockwiseFromBottom",
                 FillMethod::Radial360,
                 0,
                 true,
                 0.25f,
                 {{0.3f, 0.2f}},
                 {{0.3f, 0.8f}, {0.7f, 0.2f}, {0.7f, 0.8f}}},
        FillCase{"RadialQuarterCounterClockwise",
                 FillMethod::Radial360,
                 0,
                 false,
                 0.25f,
                 {{0.7f, 0.2f}},
                 {{0.3f, 0.2f}, {0.7f, 0.8f}}},
        FillCase{"RadialHalfFromTop", FillMethod::Radial360, 2, true, 0.5f, {{0.8f, 0.5f}}, {{0.2f, 0.5f}}},
        FillCase{"RadialThreeQuarters",
                 FillMethod::Radial360,
                 0,
                 true,
                 0.75f,
                 {{0.2f, 0.2f}, {0.2f, 0.8f}, {0.8f, 0.8f}},
                 {{0.8f, 0.2f}}},
        FillCase{"Radial90HalfFromBottomLeft",
                 FillMethod::Radial90,
                 0,
                 true,
                 0.5f,
                 {{0.2f, 0.8f}},
                 {{0.8f, 0.2f}}},
        FillCase{"EmptyDrawsNothing", FillMethod::Radial360, 0, true, 0, {}, {{0.5f, 0.5f}, {0.2f, 0.2f}}},
        FillCase{"FullDrawsAll", FillMethod::Radial360, 0, true, 1, {{0.05f, 0.05f}, {0.95f, 0.95f}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiRenderTest, SlicedImageKeepsItsBorders) {
    // 30 x 30 pixels: a red 10-pixel frame round a green middle; at 100 pixels per unit the frame is 10
    // canvas units wide whatever the image's size.
    auto tex = std::make_shared<Texture2D>(30, 30);
    // Point filtering keeps red and green from blending where they meet, so the probes read pure
    // colours.
    tex->filterMode = FilterMode::Point;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            tex->SetPixel32(x, y, x < 10 || x >= 20 || y < 10 || y >= 20 ? kRed : kGreen);
    tex->Apply();
    struct Case {
        ImageType type;
        bool fillCenter;
        // This probe tells slicing from stretching. A sliced frame stays 10 units wide, so 15
        // units in is already the middle; a simple image stretches 30 pixels over 100 units, which
        // makes the frame about 33 wide and this point red.
        Color32 at15, atMiddle;  // 15 units in from the left edge, and the middle
    };
    for (Case c :
         {Case{ImageType::Sliced, true, kGreen, kGreen}, Case{ImageType::Sliced, false, kBlack, kBlack},
          Case{ImageType::Simple, true, kRed, kGreen}}) {
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.fillCenter);
        Image* image = MakeImage(MakeCanvas(), {100, 200}, {100, 100}, Color::White());
        image->sprite = Sprite::Create(tex, {0, 0, 30, 30}, {0.5f, 0.5f}, 100, {10, 10, 10, 10});
        image->type = c.type;
        image->fillCenter = c.fillCenter;
        Draw();
        // Five units in from the left is frame in every case, and (145, 245) lies in the top-right
        // corner piece.
        EXPECT_TRUE(Near(At(55, 200), kRed));
        EXPECT_TRUE(Near(At(145, 245), kRed));
        EXPECT_TRUE(Near(At(65, 200), c.at15));
        EXPECT_TRUE(Near(At(100, 200), c.atMiddle));
        // The middle left out in the second case would otherwise show the first case's green image
        // through the hole.
        World::DestroyAll();
    }
}

// Drawn smaller than the screen, the nine pieces of a sliced picture land on fractions of a pixel; they
// must still meet without a dark seam between them.
TEST_F(UiRenderTest, SlicedPiecesMeetWithoutSeamsAtAnyScale) {
    // The fractional centre and size put the edges off the pixel grid even at scale 1: the left
    // edge is at 49.45 and the bottom at 159.05.
    Image* image = MakeImage(MakeCanvas(), {100.3f, 200.7f}, {101.7f, 83.3f}, Color::White());
    image->sprite = Sprite::Create(Solid({255, 255, 255, 255}, 30, 30), {0, 0, 30, 30}, {0.5f, 0.5f}, 100,
                                   {10, 10, 10, 10});
    image->type = ImageType::Sliced;
    // The output size changes while the canvas layout stays as it is, so each scale moves the
    // joins between pieces to other fractions of a pixel.
    for (float scale : {1.0f, 0.685f, 0.5f, 0.37f, 1.3f}) {
        SCOPED_TRACE(scale);
        const int w = static_cast<int>(kScreenW * scale), h = static_cast<int>(kScreenH * scale);
        Draw(w, h);
        // The image's rect in picture pixels, less a pixel at each edge for the rounding there.
        const int x0 = static_cast<int>((100.3f - 101.7f / 2) * scale) + 2;
        // At scale 0.5 the edges fall at 24.7 and 75.6, so the columns checked run from 26 to 73.
        const int x1 = static_cast<int>((100.3f + 101.7f / 2) * scale) - 2;
        const int y0 = static_cast<int>((200.7f - 83.3f / 2) * scale) + 2;
        const int y1 = static_cast<int>((200.7f + 83.3f / 2) * scale) - 2;
        // The picture is plain white, so any pixel in this area further from white than the
        // tolerance of 40 is background showing at a join.
        int dark = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (!Near(At(x, y), {255, 255, 255, 255}, 40)) ++dark;
        EXPECT_EQ(dark, 0) << "pixels of the background show through between the pieces";
    }
}

TEST_F(UiRenderTest, CanvasGroupsFadeWhatIsBelowThem) {
    struct Case {
        float outer, inner;
        bool innerIgnoresParents;
        int expected;  // white over black
    };
    // Nested alphas multiply: 0.5 * 0.5 * 255 is about 64. A group that ignores its parents uses
    // its own alpha alone, so the third case gives 128, where multiplying by 0.2 as well would
    // give about 26.
    for (Case c : {Case{0.5f, 1, false, 128}, Case{0.5f, 0.5f, false, 64}, Case{0.2f, 0.5f, true, 128},
                   Case{0, 1, false, 0}}) {
        SCOPED_TRACE(c.outer * 100 + c.inner);
        GameObject* canvas = MakeCanvas();
        GameObject* outer = MakeRect(canvas, {100, 200}, {200, 400});
        outer->AddComponent<CanvasGroup>()->alpha = c.outer;
        GameObject* inner = MakeRect(outer, {100, 200}, {200, 400});
        auto* group = inner->AddComponent<CanvasGroup>();
        group->alpha = c.inner;
        group->ignoreParentGroups = c.innerIgnoresParents;
        MakeImage(inner, {100, 200}, {50, 50}, Color::White());
        Draw();
        auto v = static_cast<uint8_t>(c.expected);
        EXPECT_TRUE(Near(At(100, 200), {v, v, v, 255}));
        World::DestroyAll();
    }
}

TEST_F(UiRenderTest, OverlayCanvasesDrawBySortingOrder) {
    // The red canvas is made first but has the higher order, so creation order cannot be what puts
    // it on top of the green one.
    MakeImage(MakeCanvas(1), {100, 200}, {100, 100}, Color::Red());
    GameObject* low = MakeCanvas(0);
    MakeImage(low, {100, 200}, {100, 100}, Color::Green());
    // A nested canvas that sorts on its own rises above both; one that does not stays with its parent.
    GameObject* nested = MakeRect(low, {80, 200}, {20, 20});
    auto* nestedCanvas = nested->AddComponent<Canvas>();
    nestedCanvas->overrideSorting = true;
    nestedCanvas->sortingOrder = 2;
    MakeImage(nested, {80, 200}, {20, 20}, Color::Blue());
    GameObject* plain = MakeRect(low, {120, 200}, {20, 20});
    // Without overrideSorting this canvas stays at its parent's order 0, so its white image is
    // hidden under the red one of order 1.
    plain->AddComponent<Canvas>();
    MakeImage(plain, {120, 200}, {20, 20}, Color::White());
    // A later sorting layer beats any order.
    renderer.Scene().SetSortingLayers({"Default", "Front"});
    // The order of -5 is the lowest here, so only the layer can bring this canvas to the top.
    GameObject* front = MakeCanvas(-5);
    front->GetComponent<Canvas>()->sortingLayerName = "Front";
    MakeImage(front, {100, 160}, {20, 20}, Color::White());
    Draw();
    EXPECT_TRUE(Near(At(100, 230), kRed));
    EXPECT_TRUE(Near(At(80, 200), kBlue));
    EXPECT_TRUE(Near(At(120, 200), kRed));
    EXPECT_TRUE(Near(At(100, 160), {255, 255, 255, 255}));
}

TEST_F(UiRenderTest, HiddenObjectsAndDisabledGraphicsDoNotDraw) {
    GameObject* canvas = MakeCanvas();
    // Three ways to hide a graphic are covered: its own object inactive, a parent inactive, and
    // the component disabled on an active object.
    MakeImage(canvas, {50, 200}, {20, 20}, Color::Red())->gameObject()->SetActive(false);
    GameObject* parent = MakeRect(canvas, {100, 200}, {20, 20});
    MakeImage(parent, {100, 200}, {20, 20}, Color::Red());
    parent->SetActive(false);
    MakeImage(canvas, {150, 200}, {20, 20}, Color::Red())->SetEnabled(false);
    Draw();
    for (int x : {50, 100, 150}) EXPECT_TRUE(Near(At(x, 200), kBlack)) << x;
}

// A 60 x 60 cut-out in the middle of the screen over a 160 x 160 child.
enum class MaskKind { MaskHidingItsGraphic, MaskShowingItsGraphic, RectMask };

class MaskTest : public UiRenderTest, public ::testing::WithParamInterface<MaskKind> {};

TEST_P(MaskTest, ClipsWhatIsBelowIt) {
    GameObject* canvas = MakeCanvas();
    GameObject* holder = MakeRect(canvas, {100, 200}, {60, 60});
    if (GetParam() == MaskKind::RectMask) {
        // A RectMask2D clips to the rect itself and needs no graphic, whereas Mask below takes its
        // shape from the Image on the same object.
        holder->AddComponent<RectMask2D>();
    } else {
        holder->AddComponent<Image>()->color = Color::Blue();
        holder->AddComponent<Mask>()->showMaskGraphic = GetParam() == MaskKind::MaskShowingItsGraphic;
    }
    // The child covers x from 20 to 180 and is half transparent, so a mask graphic drawn beneath
    // it shows in the blended colour.
    MakeImage(holder, {100, 200}, {160, 160}, {1, 0, 0, 0.5f});
    Draw();
    // Half red over the blue graphic gives (128, 0, 127), and over black (128, 0, 0). A mask told
    // to hide its graphic must still clip but leave no blue behind.
    Color32 inside =
        GetParam() == MaskKind::MaskShowingItsGraphic ? Color32{128, 0, 127, 255} : Color32{128, 0, 0, 255};
    EXPECT_TRUE(Near(At(100, 200), inside));
    // The holder spans x from 70 to 130 and y from 170 to 230, so this probe is just inside its
    // corner. The next three lie outside it but within the child, where only clipping keeps them
    // black.
    EXPECT_TRUE(Near(At(72, 228), inside));
    EXPECT_TRUE(Near(At(65, 200), kBlack));
    EXPECT_TRUE(Near(At(100, 240), kBlack));
    EXPECT_TRUE(Near(At(170, 270), kBlack));
}

std::string MaskName(const ::testing::TestParamInfo<MaskKind>& info) {
    switch (info.param) {
        case MaskKind::MaskHidingItsGraphic:
            return "MaskHidingItsGraphic";
        case MaskKind::MaskShowingItsGraphic:
            return "MaskShowingItsGraphic";
        case MaskKind::RectMask:
            return "RectMask";
    }
    // Reached only for a value outside the enum; it gives every path a return value.
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Kinds, MaskTest,
                         ::testing::Values(MaskKind::MaskHidingItsGraphic, MaskKind::MaskShowingItsGraphic,
                                           MaskKind::RectMask),
                         MaskName);

TEST_F(UiRenderTest, DisabledButtonAndGreyMaterialDrawGrey) {
    GameObject* canvas = MakeCanvas();
    Image* buttonImage = MakeImage(canvas, {60, 200}, {40, 40}, Color::White());
    // The button sits on the image's own object and tints it: 0.78 * 255 is about 199, and half
    // alpha over black leaves 99.
    buttonImage->gameObject()->AddComponent<Button>()->SetInteractable(false);
    Image* locked = MakeImage(canvas, {140, 200}, {40, 40}, Color::White());
    locked->sprite = Sprite::Create(Solid(kRed), {0, 0, 4, 4});
    locked->material = std::make_shared<Material>(Shader::Find("UI/Default"));
    // The shader is the ordinary UI one and the name is the only thing set on the material, so the
    // grey drawing expected below hangs on this exact name.
    locked->material->name = "UIGrey";
    Draw();
    // The disabled colour (0.78 grey at half alpha) over black; red through the grey material.
    EXPECT_TRUE(Near(At(60, 200), {99, 99, 99, 255}));
    // Pure red must come out with equal channels, at about 0.3 of its strength, instead of merely
    // darker red.
    EXPECT_TRUE(Near(At(140, 200), {76, 76, 76, 255}));
    // Clearing the material has to bring the sprite's own colour back on the next draw, so the
    // grey must not stick to the image.
    locked->material = nullptr;
    Draw();
    EXPECT_TRUE(Near(At(140, 200), kRed));
}

TEST_F(UiRenderTest, RawImageShowsItsUvRect) {
    auto tex = std::make_shared<Texture2D>(2, 1);
    // Two texels stretched over 100 pixels would blend across the middle without point filtering.
    tex->filterMode = FilterMode::Point;
    tex->SetPixel32(0, 0, kRed);
    tex->SetPixel32(1, 0, kGreen);
    tex->Apply();
    auto* raw = MakeRect(MakeCanvas(), {100, 200}, {100, 100})->AddComponent<RawImage>();
    raw->texture = tex;
    Draw();
    EXPECT_TRUE(Near(At(60, 200), kRed));
    EXPECT_TRUE(Near(At(140, 200), kGreen));
    // The rect is x, y, width and height in fractions of the texture. Starting at 0.5 and half as
    // wide, it takes the green texel alone and stretches it over the image, so the left probe
    // turns from red to green.
    raw->uvRect = {0.5f, 0, 0.5f, 1};
    Draw();
    EXPECT_TRUE(Near(At(60, 200), kGreen));
}

// A camera canvas hangs planeDistance in front of its camera and sorts with the sprites by distance.
TEST_F(UiRenderTest, CameraCanvasDrawsThroughItsCamera) {
    struct Case {
        float spriteZ;  // the camera is at z = -10, the canvas 5 in front of it
        bool spriteOnTop;
    };
    // The canvas plane is at z = -5. A sprite at 0 is 10 units from the camera and so behind it;
    // one at -8 is 2 units away and in front.
    for (Case c : {Case{0, false}, Case{-8, true}}) {
        SCOPED_TRACE(c.spriteZ);
        Camera* cam = MakeCamera({0, 0, -10}, 5, Color::Blue());
        GameObject* canvasGo = GameObject::NewWith<RectTransform>("Canvas");
        auto* canvas = canvasGo->AddComponent<Canvas>();
        canvas->renderMode = RenderMode::ScreenSpaceCamera;
        canvas->worldCamera = cam;
        canvas->planeDistance = 5;
        canvas->Refresh();
        GameObject* imageGo = GameObject::NewWith<RectTransform>("Image", canvasGo->transform());
        // The object was made with a RectTransform as its transform, so the cast succeeds.
        auto* rt = dynamic_cast<RectTransform*>(imageGo->transform());
        rt->SetSizeDelta({50, 50});  // canvas units are screen pixels here
        // The offset is from the canvas centre, which puts the image at x from 95 to 145. That
        // leaves a part over the sprite and a part beside it to probe separately.
        rt->SetAnchoredPosition({20, 0});
        imageGo->AddComponent<Image>()->color = Color::Red();
        MakeSprite(Solid(kGreen), {0, 0, c.spriteZ});
        Draw();
        EXPECT_TRUE(Near(At(135, 200), kRed)) << "the image's right part, beyond the sprite";
        // Just past the image's right edge the camera's background shows, so the canvas neither
        // fills the view nor is scaled up by it.
        EXPECT_TRUE(Near(At(150, 200), kBlue));
        // Image and sprite overlap here, so this pixel shows which of them was drawn last.
        EXPECT_TRUE(Near(At(100, 200), c.spriteOnTop ? kGreen : kRed));
        // Camera, canvas and sprite all go, so the next case is not drawn through two cameras.
        World::DestroyAll();
    }
}

}  // namespace
