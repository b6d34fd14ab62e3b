// The sign-in day cell, the star on a progress track and the home screen's entry animations, each over
// nodes built from a small template.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MiniFramework/MiniFrameworkComponents.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/world/Animator.h"
#include "screens/ScreensComponents.h"
#include "screens/Widget/HomeAni.h"
#include "screens/Widget/LevelStar.h"
#include "screens/Widget/SignItem.h"
#include "support/EngineFixture.h"

namespace {

// The root and its day label are both named Day; the label is the child. The template carries no
// widget, which each test makes over the built nodes with Create.
constexpr const char* kCell = R"({
  "name": "Day", "transform": {"type": "RectTransform"},
  "children": [
    {"name": "Image", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}]},
    {"name": "Mask", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}]},
    {"name": "Curr", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}]},
    {"name": "gold", "transform": {"type": "RectTransform"}, "components": [{"type": "Text"}]},
    {"name": "Day", "transform": {"type": "RectTransform"}, "components": [{"type": "Text"}]}]
})";

// A track 600 wide with its star at the left edge.
constexpr const char* kTrack = R"({
  "name": "Track", "transform": {"type": "RectTransform", "sizeDelta": [600, 40]},
  "children": [
    {"name": "Star", "transform": {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5],
                                   "sizeDelta": [40, 40]},
     "children": [
       {"name": "finish", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}]},
       {"name": "star", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}]}]}]
})";

// One controller serves both animated widgets: the home parts play start and reset, the star plays
// xingxing and Idle. Idle is the default state, so seeing any of the others proves that a widget
// asked for it.
constexpr const char* kController = R"({
  "name": "Parts",
  "clips": [{"name": "reset", "length": 1.0}, {"name": "start", "length": 1.0},
            {"name": "Idle", "length": 1.0}, {"name": "xingxing", "length": 1.0}],
  "layers": [{"name": "Base Layer", "defaultState": "Idle",
    "states": [{"name": "reset"}, {"name": "start"}, {"name": "Idle"}, {"name": "xingxing"}]}]
})";

class SmallWidgetsTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterMiniFrameworkComponents();
        RegisterScreensComponents();
        controller = engine::AnimatorController::Parse(kController, "Parts");
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test
        // animates nodes with a null controller.
        ASSERT_TRUE(controller);
    }
    // Gives a node an Animator driven by the shared controller. The tests call it before they
    // create the widget and step a frame in between.
    engine::Animator* Animate(engine::Transform* node) {
        auto* a = node->gameObject()->AddComponent<engine::Animator>();
        a->runtimeAnimatorController = controller;
        return a;
    }
    // The controller has a single layer, so index 0 is the only one to ask about.
    static std::string StateOf(engine::Animator* a) { return a->GetCurrentAnimatorStateInfo(0).name; }

    std::shared_ptr<engine::AnimatorController> controller;
};

TEST_F(SmallWidgetsTest, ASignInCellShowsItsCoinsDayAndState) {
    engine::GameObject* node = engine::Instantiate(engine::Template::Parse(kCell));
    auto cell = Widget::SignItem::Create(node->transform());
    ASSERT_NE(cell, nullptr);
    cell->SetGold(50);
    EXPECT_EQ(cell->goldTex->text(), "50");
    // Whole amounts show no decimals, as in "50", while a fraction is kept, as in "12.5".
    cell->SetGold(12.5f);
    EXPECT_EQ(cell->goldTex->text(), "12.5");
    cell->SetDay(3);
    EXPECT_EQ(cell->dayTex->text(), "DAY3");

    using State = Widget::SignItem::State;
    struct Case {
        State state;
        bool mask, curr;
    };
    // One cell goes through all the states in turn, so each call must also undo the marks of the
    // previous state. HasAward comes a second time to show that it still applies after both marks
    // were cleared.
    for (const Case& c : {Case{State::HasAward, true, false}, Case{State::Award, false, true},
                          Case{State::UnAward, false, false}, Case{State::HasAward, true, false}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        cell->SetState(c.state);
        EXPECT_EQ(cell->mask->gameObject()->ActiveSelf(), c.mask);
        EXPECT_EQ(cell->curr->gameObject()->ActiveSelf(), c.curr);
    }
}

TEST_F(SmallWidgetsTest, AStarSitsAtItsShareOfTheTrackAndShowsWhetherItIsReached) {
    engine::GameObject* track = engine::Instantiate(engine::Template::Parse(kTrack));
    engine::Transform* node = track->transform()->Find("Star");
    // The template has no Animator, so the inner star gets one here, before the widget is created
    // over its parent.
    engine::Animator* twinkle = Animate(node->Find("star"));
    Frames(1);
    auto star = Widget::LevelStar::Create(node);
    ASSERT_NE(star, nullptr);
    // The width comes from the track, the star's parent, whose template sizeDelta is 600 by 40.
    EXPECT_FLOAT_EQ(star->parentWidth, 600);
    star->SetProgress(0.25f);
    EXPECT_FLOAT_EQ(star->Progress(), 0.25f);
    auto* rect = static_cast<engine::RectTransform*>(node);
    // A quarter of 600 is 150. The star is anchored to the track's left edge, so x is measured
    // from there.
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 150);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, 0);

    star->SetIsFinish(false);
    // The finish node works against its name: it is shown while the star is not reached and hidden
    // once it is. The twinkle runs in the unreached state and falls back to Idle in the other.
    EXPECT_TRUE(star->finish->gameObject()->ActiveSelf());
    EXPECT_EQ(StateOf(twinkle), "xingxing");
    star->SetIsFinish(true);
    EXPECT_FALSE(star->finish->gameObject()->ActiveSelf());
    EXPECT_EQ(StateOf(twinkle), "Idle");
}

TEST_F(SmallWidgetsTest, HomePartsAllPlayTheirEntryOrRewindTogether) {
    engine::GameObject* root = engine::GameObject::NewWith<engine::RectTransform>("Home");
    std::vector<engine::Animator*> parts;
    // The parts are built from the widget's own list of node names, so a name added there is
    // covered here without a change to the test.
    for (const char* name : Widget::HomeAni::kNodes)
        parts.push_back(Animate(
            engine::GameObject::NewWith<engine::RectTransform>(name, root->transform())->transform()));
    Frames(1);
    auto ani = Widget::HomeAni::Create(root->transform());
    ASSERT_NE(ani, nullptr);
    // The argument selects the rewind: false plays start on every part, true plays reset. The
    // states are read straight after the call, with no frame between.
    ani->Open(false);
    for (engine::Animator* a : parts) EXPECT_EQ(StateOf(a), "start") << a->gameObject()->name;
    // Ten frames let the start state run on, so a time of 0 after the next call means that the
    // rewind began afresh and did not carry on from the old position.
    Frames(10);
    ani->Open(true);
    for (engine::Animator* a : parts) {
        EXPECT_EQ(StateOf(a), "reset") << a->gameObject()->name;
        EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0) << "played from its start";
    }
}

TEST_F(SmallWidgetsTest, MissingNodesAreLoggedAndTheRestStillWorks) {
    engine::LogCapture log;
    EXPECT_EQ(Widget::SignItem::Create(nullptr), nullptr);
    EXPECT_EQ(Widget::LevelStar::Create(nullptr), nullptr);
    EXPECT_EQ(Widget::HomeAni::Create(nullptr), nullptr);

    // A home root with one animated part: the other seven are reported, the one part still plays.
    engine::GameObject* root = engine::GameObject::NewWith<engine::RectTransform>("Home");
    engine::Animator* logo = Animate(
        engine::GameObject::NewWith<engine::RectTransform>("logoCon", root->transform())->transform());
    Frames(1);
    // Drops whatever the null calls above have logged, so the count below belongs to the
    // incomplete home root alone.
    log.Clear();
    auto ani = Widget::HomeAni::Create(root->transform());
    ASSERT_NE(ani, nullptr);
    // Each missing node is reported once, and Create still returns a widget that drives the part
    // it did find.
    EXPECT_EQ(log.Count(engine::LogType::Error), 7u);
    ani->Open(false);
    EXPECT_EQ(StateOf(logo), "start");
}

}  // namespace
