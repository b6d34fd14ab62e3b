/*
 * Drives a scroll view through simulated mouse and wheel input and checks where its content ends
 * up, then checks how masks on the viewport cut ray casts. The fixture builds canvas, event
 * system, viewport and content once per test; a helper sets the pointer and runs a frame after
 * each change, since the input is acted on as frames run. Content position is read as its anchored
 * y, which is 0 at the top and 1000 at the bottom, because 1600 units of content show through a
 * view of 600. The mask tests reuse the same scene and add one kind of mask and one item to it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Clipping.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

RectTransform* RectOf(GameObject* go) {
    return dynamic_cast<RectTransform*>(go->transform());
}

// An overlay canvas of 1080 x 1920 at scale 1, so canvas units are screen pixels. The scroll view is
// 400 x 600 in the middle of the screen (x 340..740, y 660..1260); its content, 1600 high, hangs from
// the top of the viewport.
class UiScrollTest : public enginetest::EngineTest {
protected:
    void Configure(EngineOptions& o) override {
        o.screenWidth = 1080;
        o.screenHeight = 1920;
    }
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* canvasGo = GameObject::NewWith<RectTransform>("Canvas");
        canvasGo->AddComponent<Canvas>();
        canvasGo->AddComponent<GraphicRaycaster>();
        GameObject::New("EventSystem")->AddComponent<EventSystem>();
        GameObject* scrollGo = GameObject::NewWith<RectTransform>("Scroll", canvasGo->transform());
        RectOf(scrollGo)->SetSizeDelta({400, 600});
        // The image gives the pointer something to hit, so that a press or the wheel over the view
        // finds the scroll view.
        scrollGo->AddComponent<Image>();
        viewport = RectOf(GameObject::NewWith<RectTransform>("Viewport", scrollGo->transform()));
        viewport->Stretch();
        content = RectOf(GameObject::NewWith<RectTransform>("Content", viewport));
        // Anchored to the viewport's top edge with the pivot on its own top edge, the content has
        // y = 0 when the tops meet, and a larger y moves it up. Its width follows the viewport, as
        // the anchors span it and sizeDelta.x is 0.
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1600});
        content->SetAnchoredPosition({0, 0});
        scroll = scrollGo->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->viewport = viewport;
        // Clamped, vertical and without inertia is the starting point; tests that need elastic
        // movement or gliding switch it on themselves.
        scroll->horizontal = false;
        scroll->movementType = ScrollRect::MovementType::Clamped;
        scroll->inertia = false;
        Frames(1);
    }

    // Presses, passes the drag threshold, then moves dy more: the content follows those dy.
    void DragBy(float dy, Vector2 from = {540, 900}) {
        // The lead goes the same way as the drag. Press, threshold and movement each get a frame
        // of their own: for dy = 100 the pointer is at y 900, 920 and 1020, and the content moves
        // 100, not 120. The button stays down until Release.
        float lead = dy >= 0 ? 20.0f : -20.0f;
        Input::SetMousePosition(from);
        Input::SetMouseButton(0, true);
        Frames(1);
        Input::SetMousePosition(from + Vector2(0, lead));
        Frames(1);
        Input::SetMousePosition(from + Vector2(0, lead + dy));
        Frames(1);
    }
    void Release() {
        Input::SetMouseButton(0, false);
        Frames(1);
    }
    float ContentY() const { return content->AnchoredPosition().y; }

    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(UiScrollTest, ClampedDragStaysInsideTheContent) {
    struct Case {
        float dy;
        float y;
        float normalized;
    };
    // The normalized position is 1 at the top and 0 at the bottom: y = 100 of 1000 hidden units
    // gives 1 - 0.1 = 0.9.
    const Case cases[] = {
        {100, 100, 0.9f},  // 1000 hidden below the view, 100 of them shown
        {-150, 0, 1},      // the top does not come down past the view's top
        {5000, 1000, 0},   // nor the bottom up past its bottom
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dy);
        // Each case starts from the top again, as the one before left the content where it was
        // released.
        content->SetAnchoredPosition({0, 0});
        DragBy(c.dy);
        EXPECT_TRUE(scroll->IsDragging());
        EXPECT_NEAR(ContentY(), c.y, 0.01f);
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.normalized, 1e-4f);
        Release();
        EXPECT_FALSE(scroll->IsDragging());
        EXPECT_NEAR(ContentY(), c.y, 0.01f) << "no inertia: it stays where it was let go";
    }
}

TEST_F(UiScrollTest, ElasticDragGivesAndSpringsBack) {
    // 200 is how far the pointer pulls past the edge and 600 the height of the view. The bounds
    // below check that the give is real but less than the pull, whatever the formula yields.
    scroll->movementType = ScrollRect::MovementType::Elastic;
    DragBy(-200);
    // Past the edge the content follows the finger less and less.
    EXPECT_NEAR(ContentY(), -ScrollRect::RubberDelta(200, 600), 0.01f);
    EXPECT_GT(ContentY(), -200);
    EXPECT_LT(ContentY(), -50);
    Release();
    Seconds(1);
    EXPECT_NEAR(ContentY(), 0, 0.5f);
    EXPECT_EQ(scroll->velocity, Vector2());
}

TEST_F(UiScrollTest, InertiaGlidesOnUntilStoppedAndRespectsTheClamp) {
    scroll->inertia = true;
    DragBy(100);
    // Another 100 units beyond the drag, in a frame of its own, so the pointer is still moving
    // when the button comes up and the content has a velocity to glide on.
    Input::SetMousePosition({540, 900 + 20 + 200});
    Frames(1);
    Release();
    float atRelease = ContentY();
    EXPECT_GT(scroll->velocity.y, 0);
    Frames(3);
    EXPECT_GT(ContentY(), atRelease);

    scroll->StopMovement();
    // Exact equality is meant: after StopMovement not even a small drift is allowed.
    float stopped = ContentY();
    Frames(5);
    EXPECT_EQ(ContentY(), stopped);

    // A long fling runs into the bottom and ends there.
    DragBy(300);
    // The content is already at 200 or more from the first drag, and this one adds 300 and then
    // 400, so it is at least 900 down when let go and the glide has at most 100 left before the
    // clamp at 1000.
    Input::SetMousePosition({540, 900 + 20 + 700});
    Frames(1);
    Release();
    Seconds(10);
    EXPECT_NEAR(ContentY(), 1000, 0.01f);
    EXPECT_EQ(scroll->velocity, Vector2());
}

TEST_F(UiScrollTest, NormalizedPositionMovesTheContentAndIsReported) {
    // Starts at a value the scroll view should not report, so the check for x = 0 below shows that
    // the callback really wrote it.
    Vector2 reported{-1, -1};
    int reports = 0;
    scroll->onValueChanged.Add([&](Vector2 v) {
        reported = v;
        ++reports;
    });
    // A quarter up from the bottom: (1 - 0.25) * 1000 = 750. The content moves at once, while the
    // report is looked for after a frame has run.
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(ContentY(), 750, 0.01f);
    Frames(1);
    EXPECT_EQ(reports, 1);
    EXPECT_NEAR(reported.y, 0.25f, 1e-4f);
    EXPECT_EQ(reported.x, 0) << "content as wide as the view";
    Frames(2);
    EXPECT_EQ(reports, 1) << "reported only when something moved";

    scroll->SetNormalizedPosition({0, 1});
    EXPECT_NEAR(ContentY(), 0, 0.01f);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(ContentY(), 1000, 0.01f);
}

TEST_F(UiScrollTest, WheelScrollsTheViewUnderThePointer) {
    Input::SetMousePosition({540, 900});
    Input::SetAxis("Mouse ScrollWheel", -30);  // turned down: shows what is further down
    Frames(1);
    // The axis keeps its value until it is set again, so it is put back to 0 before another frame
    // could scroll by the same amount.
    Input::SetAxis("Mouse ScrollWheel", 0);
    EXPECT_NEAR(ContentY(), 30, 0.01f);
    // From 30, a turn of 100 the other way would give -70, which the clamp holds at 0.
    Input::SetAxis("Mouse ScrollWheel", 100);
    Frames(1);
    Input::SetAxis("Mouse ScrollWheel", 0);
    EXPECT_NEAR(ContentY(), 0, 0.01f) << "clamped at the top";
}

enum class MaskKind { None, Mask, HiddenMask, DisabledMask, RectMask, PaddedRectMask };

// The name becomes part of the test's name, where gtest accepts only letters, digits and
// underscores, and it must be unique within the table.
struct MaskCase {
    const char* name;
    MaskKind kind;
    bool hitOutside;   // below the viewport, on the item
    bool hitInside;    // just inside the viewport's bottom edge, on the item
    float clipBottom;  // bottom of the clip rect on screen; 0: not clipped
};

// Padding of 40 lifts the bottom edge of the clip from 660 to 700, so the probe at 690 misses as
// well. A mask that does not show its graphic still cuts, and a disabled one does not.
const MaskCase kMaskCases[] = {
    {"NoMask", MaskKind::None, true, true, 0},
    {"Mask", MaskKind::Mask, false, true, 660},
    {"MaskWithoutShowingItsGraphic", MaskKind::HiddenMask, false, true, 660},
    {"DisabledMask", MaskKind::DisabledMask, true, true, 0},
    {"RectMask2D", MaskKind::RectMask, false, true, 660},
    {"RectMask2DWithPadding", MaskKind::PaddedRectMask, false, false, 700},
};

class UiScrollMaskTest : public UiScrollTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(UiScrollMaskTest, MasksCutRayCastsToTheViewport) {
    const MaskCase& c = GetParam();
    GameObject* vp = viewport->gameObject();
    switch (c.kind) {
        case MaskKind::None:
            break;
        case MaskKind::Mask:
        case MaskKind::HiddenMask:
        case MaskKind::DisabledMask: {
            // The image is added before the Mask, which takes its shape from a graphic on the same
            // object.
            vp->AddComponent<Image>();
            auto* m = vp->AddComponent<Mask>();
            m->showMaskGraphic = c.kind != MaskKind::HiddenMask;
            m->SetEnabled(c.kind != MaskKind::DisabledMask);
            break;
        }
        case MaskKind::RectMask:
            vp->AddComponent<RectMask2D>();
            break;
        case MaskKind::PaddedRectMask:
            // The second number is the bottom padding; the checks on the other three edges below
            // show that they stay put.
            vp->AddComponent<RectMask2D>()->padding = {0, 40, 0, 0};
            break;
    }
    // 200 x 100, centred on the viewport's bottom edge: screen y 610..710.
    GameObject* item = GameObject::NewWith<RectTransform>("Item", viewport);
    RectOf(item)->SetSizeDelta({200, 100});
    RectOf(item)->SetAnchoredPosition({0, -300});
    item->AddComponent<Image>();
    Frames(1);

    // Looks for the item among all the hits instead of taking the first, as the scroll view's own
    // image can lie under the same point.
    auto hits = [item](Vector2 p) {
        auto all = EventSystem::current()->RaycastAll(p);
        return std::any_of(all.begin(), all.end(),
                           [item](const RaycastResult& r) { return r.gameObject.Get() == item; });
    };
    // Both points are on the item, which covers y 610 to 710; the viewport's edge at 660 runs
    // between them.
    EXPECT_EQ(hits({540, 640}), c.hitOutside);
    EXPECT_EQ(hits({540, 690}), c.hitInside);

    Rect clip;
    bool clipped = Clipping::ClipRect(item->transform(), clip);
    // A clipBottom of 0 stands for no clipping, which works because the real edges in the table
    // are 660 and 700. The rectangle is read only if ClipRect says it filled it in.
    EXPECT_EQ(clipped, c.clipBottom != 0);
    if (clipped) {
        EXPECT_NEAR(clip.XMin(), 340, 0.01f);
        EXPECT_NEAR(clip.XMax(), 740, 0.01f);
        EXPECT_NEAR(clip.YMin(), c.clipBottom, 0.01f);
        EXPECT_NEAR(clip.YMax(), 1260, 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, UiScrollMaskTest, ::testing::ValuesIn(kMaskCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
