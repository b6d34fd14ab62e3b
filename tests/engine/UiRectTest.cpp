/*
 * Checks how a RectTransform turns its anchors, pivot, size and anchored position into a place on
 * screen, and how rich text is split into runs. The fixture builds a canvas on a screen of 540 x
 * 1170, and the tests hang rectangles under its root, so sizes are set in canvas units while world
 * corners come back in screen pixels, half as large. The rich text test needs no engine and calls
 * the parser directly.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-2f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class UiRectTest : public enginetest::EngineTest {
protected:
    Canvas* canvas = nullptr;
    RectTransform* root = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetResolution(540, 1170);  // half the reference width: scale factor 0.5
        GameObject* go = GameObject::NewWith<RectTransform>("Canvas");
        go->AddComponent<CanvasScaler>();
        canvas = go->AddComponent<Canvas>();
        root = dynamic_cast<RectTransform*>(go->transform());
    }
    // A null parent means the canvas root. The new object's transform is handed out as a plain
    // Transform, hence the cast back to RectTransform.
    RectTransform* Child(const std::string& name, Transform* parent = nullptr) {
        return dynamic_cast<RectTransform*>(
            GameObject::NewWith<RectTransform>(name, parent ? parent : root)->transform());
    }
};

TEST_F(UiRectTest, TheRootCanvasCoversTheScreenInReferenceUnits) {
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    EXPECT_NEAR(root->Size().x, 1080, 1e-3);
    EXPECT_NEAR(root->Size().y, 2340, 1e-3);
    // Corner 0 is the bottom left and corner 2 the top right, so these two are enough to fix an
    // upright rectangle.
    auto c = root->GetWorldCorners();
    ExpectNear(c[0], {0, 0, 0});
    ExpectNear(c[2], {540, 1170, 0});

    // At the full reference width the scale is 1, and the height in canvas units is then the
    // screen's own 1920 rather than a fixed 2340.
    Screen::SetResolution(1080, 1920);
    Frames(1);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
    EXPECT_NEAR(root->Size().y, 1920, 1e-3);
}

TEST_F(UiRectTest, AnchorsPivotAndSizeGiveThePlacement) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Rect screen;  // expected screen-pixel rectangle (scale 0.5)
    };
    // The centred case traced: the canvas centre is (540, 1170), so a 200 x 100 box starts at
    // (440, 1120), which at scale 0.5 is pixel (220, 560) with size 100 x 50. Where the anchors
    // are apart, sizeDelta is added to the span between them: 1080 - 40 = 1040 units, or 520
    // pixels.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {220, 560, 100, 50}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 100}, {5, 10, 50, 50}},
        {"top-right pivot", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 200}, {490, 1070, 50, 100}},
        {"stretched with inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {10, 10, 520, 1150}},
        {"stretched across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 300}, {0, 1020, 540, 150}},
    };
    for (const auto& k : cases) {
        RectTransform* r = Child(k.name);
        r->SetAnchorMin(k.anchorMin);
        r->SetAnchorMax(k.anchorMax);
        r->SetPivot(k.pivot);
        r->SetSizeDelta(k.sizeDelta);
        r->SetAnchoredPosition(k.anchored);
        auto c = r->GetWorldCorners();
        EXPECT_NEAR(c[0].x, k.screen.x, 0.01) << k.name;
        EXPECT_NEAR(c[0].y, k.screen.y, 0.01) << k.name;
        EXPECT_NEAR(c[2].x - c[0].x, k.screen.width, 0.01) << k.name;
        EXPECT_NEAR(c[2].y - c[0].y, k.screen.height, 0.01) << k.name;
    }
}

TEST_F(UiRectTest, MovingTheLocalPositionMovesTheAnchoredPositionAndParentsResizeChildren) {
    RectTransform* panel = Child("panel");
    panel->SetSizeDelta({400, 400});
    RectTransform* fill = Child("fill", panel);
    fill->Stretch();
    RectTransform* dot = Child("dot", panel);
    dot->SetAnchorMin({1, 1});
    dot->SetAnchorMax({1, 1});
    dot->SetLocalPosition({150, 150, 0});
    // The panel's top right corner lies at (200, 200) from its centre, so a local position of 150
    // is 50 short of the anchor.
    EXPECT_NEAR(dot->AnchoredPosition().x, -50, 1e-3)
        << "a tween or drag on the local position stays anchored";

    // The corner moves to (300, 100); with the anchored offset still (-50, -50), the dot lands at
    // (250, 50).
    panel->SetSizeDelta({600, 200});
    EXPECT_NEAR(fill->Size().x, 600, 1e-3);
    EXPECT_NEAR(fill->Size().y, 200, 1e-3);
    EXPECT_NEAR(dot->LocalPosition().x, 250, 1e-3) << "the anchored child follows its corner";
    EXPECT_NEAR(dot->LocalPosition().y, 50, 1e-3);

    // Reparenting without keeping world placement keeps the anchored values.
    RectTransform* other = Child("other");
    other->SetSizeDelta({100, 100});
    dot->SetParent(other, false);
    EXPECT_NEAR(dot->AnchoredPosition().x, -50, 1e-3);
    // The corner of a 100 x 100 parent is at 50, and 50 - 50 = 0.
    EXPECT_NEAR(dot->LocalPosition().x, 0, 1e-3);
}

TEST(RichText, TagsBecomeRunsAndBrokenTagsStayText) {
    auto runs =
        Text::ParseRichText("Find <color=#FF0000>the key</color> at <b><link=\"door\">the door</link></b>!");
    // The plain stretches between tags count as runs too: "Find ", "the key", " at ", "the door"
    // and "!".
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[1].text, "the key");
    ASSERT_TRUE(runs[1].color.has_value());
    EXPECT_FLOAT_EQ(runs[1].color->r, 1.0f);
    EXPECT_FLOAT_EQ(runs[1].color->g, 0.0f);
    EXPECT_EQ(runs[3].text, "the door");
    EXPECT_EQ(runs[3].link, "door");
    EXPECT_TRUE(runs[3].bold);
    EXPECT_EQ(runs[4].text, "!");

    auto broken = Text::ParseRichText("a <color=nonsense>b</color> c < d");
    std::string all;
    // The pieces are joined because only the text as a whole matters here, not how many runs the
    // parser makes of it.
    for (const auto& r : broken) all += r.text;
    EXPECT_EQ(all, "a <color=nonsense>b</color> c < d");
}

}  // namespace
