/*
 * Draws a skeletal figure off screen and reads single pixels back, so bone poses, slot materials,
 * tints and draw order are judged by the colours in the finished picture. Each TEST_P body runs
 * once through a world camera and once under a canvas, with the same expected pixels, because
 * MakeFigure gives both places the same scale and origin. A test builds the figure, changes its
 * state, calls Draw and then probes: a change shows only after another Draw. The order tests at
 * the end name their place themselves.
 */
#include <gtest/gtest.h>

#include <string>

#include "PresentFixture.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonAnimator.h"
#include "engine/world/Material.h"
#include "support/FigureFixture.h"

using namespace presenttest;
using namespace figuretest;

namespace {

const Color32 kWhite{255, 255, 255, 255};

// The figure drawn a hundred pixels to the unit with its feet at picture pixel (100, 100): through a world
// camera, or under a screen canvas scaled up. Either way skeleton point (x, y) lands at picture pixel
// (100 + 100x, 100 + 100y), counted from the bottom left.
enum class Where { World, Canvas };

// Takes WithParamInterface rather than TestWithParam because PresentTest already brings in the
// gtest base class, and a second copy of it would be ambiguous.
class SkeletonRenderTest : public PresentTest, public ::testing::WithParamInterface<Where> {
protected:
    // The figure's resources are added before any test body runs, since MakeFigure loads its asset
    // by path.
    void SetUp() override {
        PresentTest::SetUp();
        AddFigureResources();
    }

    SkeletonAnimator* MakeFigure(Where where) {
        GameObject* go = nullptr;
        if (where == Where::World) {
            // Half the view's height is 2 units, so 400 pixels show 4 units, 100 pixels each.
            // Centred on y = 1, the view starts at y = -1, which puts the feet 100 pixels up.
            MakeCamera({0, 1, -10}, 2);
            go = GameObject::New("Figure");
        } else {
            canvas = MakeCanvas();
            go = GameObject::New("Figure", canvas->transform());
            // Position is in screen pixels and the scale turns one skeleton unit into 100 of them,
            // matching the camera's picture.
            go->transform()->SetPosition({100, 100, 0});
            go->transform()->SetLocalScale({100, 100, 1});
        }
        auto* figure = go->AddComponent<SkeletonAnimator>();
        figure->skeletonDataAsset = Resources::Load<SkeletonDataAsset>("Fig/Figure");
        return figure;
    }
    // Holds only for a picture drawn at 200 x 400; other sizes need their own mapping. The hand at
    // (0.8, 1) is read at pixel (180, 200).
    Color32 AtSkeleton(float x, float y) const {
        return At(static_cast<int>(100 + 100 * x), static_cast<int>(100 + 100 * y));
    }
    // Stays null for a figure in the world.
    GameObject* canvas = nullptr;
};

TEST_P(SkeletonRenderTest, SlotsDrawTheirAttachmentsWhereTheBonesHoldThem) {
    SkeletonAnimator* figure = MakeFigure(GetParam());
    ASSERT_NE(figure->GetSkeleton(), nullptr);
    Draw();
    EXPECT_TRUE(Near(AtSkeleton(0, 0.5f), kRed)) << "the body";
    EXPECT_TRUE(Near(AtSkeleton(0.8f, 1), kBlue)) << "the hand, right of the arm";
    EXPECT_TRUE(Near(AtSkeleton(-0.8f, 0.5f), kGreen)) << "the mesh patch";
    EXPECT_TRUE(Near(AtSkeleton(0, 2), kBlack)) << "above the arm";
    EXPECT_TRUE(Near(AtSkeleton(0, -0.2f), kBlack)) << "below the feet";

    // The arm turned a quarter round holds the hand above it.
    ASSERT_TRUE(figure->GetState()->SetAnimation(0, "raise", false));
    // The pose is stepped before the second Draw, so the picture shows the raised arm.
    figure->UpdateStep(1);
    Draw();
    EXPECT_TRUE(Near(AtSkeleton(0, 2), kBlue));
    EXPECT_TRUE(Near(AtSkeleton(0.8f, 1), kBlack));
    EXPECT_TRUE(Near(AtSkeleton(0, 0.5f), kRed)) << "the body stays";
}

TEST_P(SkeletonRenderTest, ASlotsOwnMaterialDressesItWithAnotherTexture) {
    SkeletonAnimator* figure = MakeFigure(GetParam());
    Slot* hand = figure->GetSkeleton()->FindSlot("hand");
    ASSERT_NE(hand, nullptr);
    auto outfit = std::make_shared<Material>();
    outfit->SetMainTexture(Resources::Load<Texture2D>("Fig/yellow"));
    hand->material = outfit;
    Draw();
    EXPECT_TRUE(Near(AtSkeleton(0.8f, 1), kYellow));
    EXPECT_TRUE(Near(AtSkeleton(0, 0.5f), kRed)) << "other slots keep their page";
    // Without a material of its own the slot goes back to its page's texture, on the same
    // skeleton.
    hand->material = nullptr;
    Draw();
    EXPECT_TRUE(Near(AtSkeleton(0.8f, 1), kBlue));
}

// Both colours multiply the texture: half red gives 255 * 0.5, about 128, whichever of the two
// carries it. At zero alpha the black background shows. Every row sets both colours, so nothing
// carries over from the row before.
TEST_P(SkeletonRenderTest, TheFiguresAndTheSlotsColoursTintIt) {
    struct Case {
        Color figure, slot;
        Color32 body;
    } cases[] = {
        {Color::White(), Color::White(), kRed},
        {Color(0.5f, 1, 1, 1), Color::White(), {128, 0, 0, 255}},
        {Color::White(), Color(0.5f, 1, 1, 1), {128, 0, 0, 255}},
        {Color(1, 1, 1, 0), Color::White(), kBlack},
    };
    SkeletonAnimator* figure = MakeFigure(GetParam());
    for (const auto& c : cases) {
        figure->color = c.figure;
        figure->GetSkeleton()->FindSlot("body")->color = c.slot;
        Draw();
        EXPECT_TRUE(Near(AtSkeleton(0, 0.5f), c.body));
    }
}

// The grid covers picture pixels 5 to 195 across and 100 to 200 up. Its inner edges lie near x =
// 68.3 and 131.7 and at y = 150.5, where neighbouring triangles could leave a pixel undrawn or
// blend in the background.
TEST_P(SkeletonRenderTest, AMeshOfManyCellsLeavesNoSeamBetweenThem) {
    // Three columns by two rows; the inner edges fall between whole pixels.
    Resources::AddBuiltIn("Fig/Grid", R"({
      "bones": [{"name": "root"}], "slots": [{"name": "coat", "bone": "root", "attachment": "coat"}],
      "skins": {"default": {"coat": {"coat": {"type": "mesh", "region": "glove",
        "vertices": [-0.95, 0, -0.3167, 0, 0.3167, 0, 0.95, 0, -0.95, 0.505, -0.3167, 0.505, 0.3167, 0.505,
                     0.95, 0.505, -0.95, 1, -0.3167, 1, 0.3167, 1, 0.95, 1],
        "uvs": [0, 0, 0.3333, 0, 0.6667, 0, 1, 0, 0, 0.5, 0.3333, 0.5, 0.6667, 0.5, 1, 0.5,
                0, 1, 0.3333, 1, 0.6667, 1, 1, 1],
        "triangles": [0, 1, 4, 1, 5, 4, 1, 2, 5, 2, 6, 5, 2, 3, 6, 3, 7, 6,
                      4, 5, 8, 5, 9, 8, 5, 6, 9, 6, 10, 9, 6, 7, 10, 7, 11, 10]}}}},
      "atlas": {"regions": [{"name": "glove", "texture": "Fig/parts", "x": 8, "width": 8}]}})",
                          ".json");
    SkeletonAnimator* figure = MakeFigure(GetParam());
    // Replaces the asset MakeFigure assigned; the figure keeps its place and scale.
    figure->skeletonDataAsset = Resources::Load<SkeletonDataAsset>("Fig/Grid");
    ASSERT_NE(figure->GetSkeleton(), nullptr);
    // At the screen's size and at others, as the window and the screenshots draw it.
    for (float scale : {1.0f, 0.5f, 1.5f, 2.7f}) {
        SCOPED_TRACE(scale);
        Draw(static_cast<int>(kScreenW * scale), static_cast<int>(kScreenH * scale));
        // Takes offsets from the feet in unscaled pixels: at scale 0.5, (0, 50) reads pixel (50,
        // 75).
        auto at = [&](float x, float y) {
            return At(static_cast<int>((100 + x) * scale), static_cast<int>((100 + y) * scale));
        };
        // Steps of 1 / scale move about one drawn pixel at a time. The ranges stop short of the
        // mesh's outer edges, whose pixels may be partly covered.
        for (float y = 3; y <= 97; y += 1 / scale)
            for (float x = -90; x <= 90; x += 1 / scale)
                if (!Near(at(x, y), kGreen)) {
                    ADD_FAILURE() << "a gap at " << x << ", " << y << ": "
                                  << Near(at(x, y), kGreen).message();
                    // One gap ends the whole test, remaining scales included, instead of reporting
                    // every pixel along a seam.
                    return;
                }
    }
}

INSTANTIATE_TEST_SUITE_P(Places, SkeletonRenderTest, ::testing::Values(Where::World, Where::Canvas),
                         [](const auto& info) { return info.param == Where::World ? "World" : "Canvas"; });

// Has no parameter, so its tests pass a place to MakeFigure and must not call GetParam.
class SkeletonOrderTest : public SkeletonRenderTest {};

TEST_F(SkeletonOrderTest, InTheWorldItSortsWithSprites) {
    SkeletonAnimator* figure = MakeFigure(Where::World);
    // One unit wide, the sprite covers pixels 50 to 150 across and 100 to 200 up, around the
    // body's probe at (100, 150). It is made after the figure in both rows, so the red result must
    // come from sortingOrder.
    SpriteRenderer* sprite = MakeSprite(Solid(kWhite), {0, 0.5f, 0});  // over the body
    struct Case {
        int figureOrder, spriteOrder;
        Color32 body;
    } cases[] = {{0, 1, kWhite}, {2, 1, kRed}};
    for (const auto& c : cases) {
        figure->sortingOrder = c.figureOrder;
        sprite->sortingOrder = c.spriteOrder;
        Draw();
        EXPECT_TRUE(Near(AtSkeleton(0, 0.5f), c.body));
    }
}

TEST_F(SkeletonOrderTest, InACanvasItDrawsInHierarchyOrderAndFadesWithItsGroup) {
    SkeletonAnimator* figure = MakeFigure(Where::Canvas);
    // Spans 90 to 110 across and 140 to 160 up: it hides the body's probe but leaves the hand's at
    // (180, 200) free.
    MakeImage(canvas, {100, 150}, {20, 20}, Color::White());  // after the figure: over the body
    Draw();
    EXPECT_TRUE(Near(AtSkeleton(0, 0.5f), kWhite));
    EXPECT_TRUE(Near(AtSkeleton(0.8f, 1), kBlue));
    figure->transform()->SetAsLastSibling();
    Draw();
    EXPECT_TRUE(Near(AtSkeleton(0, 0.5f), kRed));

    // The group sits on the canvas, the figure's parent, so its alpha has to reach the figure from
    // above. The hand is probed because the image never covered it.
    canvas->AddComponent<CanvasGroup>()->alpha = 0;
    Draw();
    EXPECT_TRUE(Near(AtSkeleton(0.8f, 1), kBlack));
}

}  // namespace
