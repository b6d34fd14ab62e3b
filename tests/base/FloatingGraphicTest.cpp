#include "base/FloatingGraphic.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {

using ARDEO::MODULE::FloatingGraphic;

// A floating element inside a parent rectangle, with the side it last stuck to.
class FloatingGraphicTest : public enginetest::EngineTest {
protected:
    FloatingGraphic* Make(engine::Vector2 parentSize, engine::Vector2 at, engine::Vector4 offset = {}) {
        auto* parent = engine::GameObject::NewWith<engine::RectTransform>("Area");
        area = static_cast<engine::RectTransform*>(parent->transform());
        area->SetSizeDelta(parentSize);
        auto* go = engine::GameObject::NewWith<engine::RectTransform>("Float", area);
        rect = static_cast<engine::RectTransform*>(go->transform());
        rect->SetAnchoredPosition(at);
        auto* f = go->AddComponent<FloatingGraphic>();
        f->offset = offset;
        f->OnAdhereLeft = [this](engine::RectTransform*) { side = "left"; };
        f->OnAdhereRight = [this](engine::RectTransform*) { side = "right"; };
        f->OnAdhereUp = [this](engine::RectTransform*) { side = "up"; };
        f->OnAdhereDown = [this](engine::RectTransform*) { side = "down"; };
        return f;
    }
    engine::RectTransform* area = nullptr;
    engine::RectTransform* rect = nullptr;
    std::string side;
};

struct SnapCase {
    const char* name;
    engine::Vector2 parent;
    engine::Vector2 at;
    engine::Vector4 offset;
    engine::Vector2 target;
    const char* side;
};

class FloatingGraphicSnapTest : public FloatingGraphicTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(FloatingGraphicSnapTest, ReleaseJumpsToTheNearestEdgeOneFrameLater) {
    const SnapCase& c = GetParam();
    FloatingGraphic* f = Make(c.parent, {0, 0});
    Frames(2);  // started and snapped once
    rect->SetAnchoredPosition(c.at);
    f->offset = c.offset;
    side.clear();
    engine::PointerEventData data;
    f->OnEndDrag(data);
    EXPECT_EQ(rect->AnchoredPosition(), c.at);  // not yet: the jump waits a frame
    Frames(1);
    EXPECT_EQ(rect->AnchoredPosition(), c.target);
    EXPECT_EQ(side, c.side);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, FloatingGraphicSnapTest,
    ::testing::Values(
        // The left edge is 490 away, the top one 200: up it goes.
        SnapCase{"NearTop", {1000, 800}, {-10, 200}, {}, {-10, 400}, "up"},
        // Dead centre: left and down are equally far, and a tie goes to the side.
        SnapCase{"CentreTie", {600, 600}, {0, 0}, {}, {-300, 0}, "left"},
        SnapCase{"RightWithOffset", {1000, 800}, {450, 10}, {0, 0, -20, 0}, {480, 10}, "right"},
        SnapCase{"BottomWithOffset", {1000, 800}, {100, -390}, {0, 0, 0, 30}, {100, -370}, "down"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FloatingGraphicTest, StartSnapsAndDragFollowsThePointerInCanvasUnits) {
    // Under a canvas drawn at scale 2, a 10 pixel drag is 5 canvas units.
    auto* canvasGo = engine::GameObject::NewWith<engine::RectTransform>("Canvas");
    auto* scaler = canvasGo->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 2;
    canvasGo->AddComponent<engine::Canvas>();  // lays itself out with the scaler it finds
    auto* go = engine::GameObject::NewWith<engine::RectTransform>("Float", canvasGo->transform());
    auto* r = static_cast<engine::RectTransform*>(go->transform());
    r->SetAnchoredPosition({-100, 10});
    auto* f = go->AddComponent<FloatingGraphic>();
    Frames(2);
    // The 1080 x 2340 screen at scale 2 is 540 x 1170 units: the left edge is at -270.
    EXPECT_EQ(r->AnchoredPosition(), engine::Vector2(-270, 10));

    engine::PointerEventData still;
    f->OnDrag(still);
    EXPECT_EQ(r->AnchoredPosition(), engine::Vector2(-270, 10));
    engine::PointerEventData moved;
    moved.delta = {10, -4};
    f->OnDrag(moved);
    EXPECT_EQ(r->AnchoredPosition(), engine::Vector2(-265, 8));
}

}  // namespace
