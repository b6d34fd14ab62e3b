/*
 * Checks that a button's states colour its image through a separate tint and never through the
 * image's own colour. The scene comes from a JSON template, and the fixture keeps pointers to the
 * button and the image in it. Tests move the pointer or call the button, then compare three
 * things: the image's colour, its tint, and the drawn colour, which is the product of the two. A
 * canvas group and a toggle's mark are checked against the same rule, since both act on the drawn
 * colour through alpha.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace engine {
// Lives in namespace engine so that argument-dependent lookup finds it when gtest's own templates
// print a Color.
inline std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
}  // namespace engine

namespace {

// These repeat the numbers in the template below and have to be changed together with them.
const Color kBrick{0.70f, 0.25f, 0.20f, 1};
const Color kNormal = Color::White();
const Color kHighlighted{1, 1, 0.5f, 1};
const Color kPressed{0.5f, 0.5f, 0.5f, 1};
const Color kSelected{0.5f, 1, 1, 1};
const Color kDisabled{0.25f, 0.25f, 0.25f, 0.5f};

::testing::AssertionResult Same(Color got, Color want) {
    // Compares with a small tolerance, because the colours pass through JSON and float products.
    auto near = [](float a, float b) { return std::abs(a - b) < 1e-4f; };
    if (near(got.r, want.r) && near(got.g, want.g) && near(got.b, want.b) && near(got.a, want.a))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got << ", want " << want;
}

// A brick-red button from a template, as a screen's file gives it, on a 200 x 400 screen whose canvas
// units are screen pixels; the button sits in the middle.
constexpr const char* kView = R"({
  "name": "View", "transform": {"type": "RectTransform"},
  "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}, {"type": "EventSystem"}],
  "children": [
    {"name": "Ok", "transform": {"type": "RectTransform", "sizeDelta": [100, 60]},
     "components": [
       {"type": "Image", "fields": {"color": [0.7, 0.25, 0.2, 1]}},
       {"type": "Button", "fields": {"colors": {
          "normalColor": [1, 1, 1, 1], "highlightedColor": [1, 1, 0.5, 1], "pressedColor": [0.5, 0.5, 0.5, 1],
          "selectedColor": [0.5, 1, 1, 1], "disabledColor": [0.25, 0.25, 0.25, 0.5]}}}]}]
})";

class UiTintTest : public enginetest::EngineTest {
protected:
    void Configure(EngineOptions& o) override {
        o.screenWidth = 200;
        o.screenHeight = 400;
    }
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* view = Instantiate(Template::Parse(kView));
        // A fatal failure here makes gtest skip the test body, so tests can use button and image
        // without checking them again.
        ASSERT_NE(view, nullptr);
        GameObject* ok = view->transform()->Find("Ok")->gameObject();
        button = ok->GetComponent<Button>();
        image = ok->GetComponent<Image>();
        ASSERT_NE(button, nullptr);
        ASSERT_NE(image, nullptr);
        Frames(1);
    }
    void TearDown() override {
        // Lets go of the button while the engine still runs, so that a press a test left behind is
        // not carried on.
        Input::SetMouseButton(0, false);
        EngineTest::TearDown();
    }

    Button* button = nullptr;
    Image* image = nullptr;
};

// A step is an action plus what must hold after it. The steps form one sequence: each starts from
// the state the previous one left.
struct TintStep {
    const char* what;
    std::function<void()> act;
    Color own;   // the image's colour, which no state may overwrite
    Color tint;  // the state's colour
};

// Position and button are set before the frame runs, so the event system sees both changes
// together.
void PointerAt(Vector2 at, bool down) {
    Input::SetMousePosition(at);
    Input::SetMouseButton(0, down);
    Engine::RunFrames(1);
}

// One button through its states in turn: each step tints the image and leaves its own colour alone.
TEST_F(UiTintTest, StatesTintTheGraphicAndKeepItsOwnColour) {
    // The button covers x 50 to 150 and y 170 to 230, so the first point is its centre and the
    // second well outside.
    const Vector2 on{100, 200}, off{10, 10};
    // The order decides the expected tints. The click selects the button, which is why leaving it
    // gives the selected colour and not the normal one; hovering wins over selected, and disabled
    // wins over both and ignores a press. Recolouring and disabling run no frame, so their effect
    // must show at once.
    const std::vector<TintStep> steps{
        {"at rest", [] {}, kBrick, kNormal},
        {"hovered", [&] { PointerAt(on, false); }, kBrick, kHighlighted},
        {"pressed", [&] { PointerAt(on, true); }, kBrick, kPressed},
        {"released over it", [&] { PointerAt(on, false); }, kBrick, kHighlighted},
        {"left, still selected", [&] { PointerAt(off, false); }, kBrick, kSelected},
        {"recoloured by code", [this] { image->color = Color::Green(); }, Color::Green(), kSelected},
        {"disabled", [this] { button->SetInteractable(false); }, Color::Green(), kDisabled},
        {"pressed while disabled", [&] { PointerAt(on, true); }, Color::Green(), kDisabled},
        {"enabled again, the pointer up over it",
         [&] {
             PointerAt(on, false);
             button->SetInteractable(true);
         },
         Color::Green(), kHighlighted},
    };
    for (const TintStep& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_TRUE(Same(image->color, step.own)) << "own colour";
        EXPECT_TRUE(Same(image->TintColor(), step.tint)) << "tint";
        // Channels are multiplied one by one: brick under the pressed tint is (0.35, 0.125, 0.1,
        // 1).
        EXPECT_TRUE(Same(image->DrawColor(), step.own * step.tint)) << "drawn colour";
    }
}

TEST_F(UiTintTest, CanvasGroupAlphaMultipliesTheTintedColour) {
    // The group sits on the parent, so its alpha has to reach the image from above. Only alpha is
    // affected: 1 * 0.5 from the disabled tint * 0.5 from the group = 0.25, while red is 0.7 *
    // 0.25 = 0.175.
    image->transform()->Parent()->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    button->SetInteractable(false);
    EXPECT_TRUE(Same(image->DrawColor(), {kBrick.r * 0.25f, kBrick.g * 0.25f, kBrick.b * 0.25f, 0.25f}));
}

// A toggle shows and hides its mark through the tint's alpha, so the mark's own alpha comes back.
TEST_F(UiTintTest, ToggleHidesItsMarkAndKeepsTheMarksAlpha) {
    GameObject* go = GameObject::NewWith<RectTransform>("Toggle", image->transform()->Parent());
    Image* mark = GameObject::NewWith<RectTransform>("Mark", go->transform())->AddComponent<Image>();
    mark->color = {0.2f, 0.6f, 0.2f, 0.8f};
    auto* toggle = go->AddComponent<Toggle>();
    toggle->graphic = mark;
    // Without a transition the toggle's own states add no tint, so what the test sees comes from
    // switching it on and off.
    toggle->transition = Selectable::Transition::None;
    toggle->SetIsOn(true);
    Frames(1);
    struct Case {
        bool on;
        float drawnAlpha;
    };
    // The toggle is on before the loop, so each of the three settings is a real change. The drawn
    // alpha is 0.8 times a tint alpha of 0 or 1, read without running a frame.
    for (Case c : {Case{false, 0}, Case{true, 0.8f}, Case{false, 0}}) {
        SCOPED_TRACE(c.on);
        toggle->SetIsOn(c.on);
        EXPECT_FLOAT_EQ(mark->color.a, 0.8f);
        EXPECT_FLOAT_EQ(mark->DrawColor().a, c.drawnAlpha);
    }
}

}  // namespace
