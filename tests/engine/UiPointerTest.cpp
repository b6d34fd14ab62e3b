/*
 * Feeds a simulated mouse to the event system and checks which objects hear which pointer events,
 * and in what order. A fixture builds a small screen of overlapping images and buttons, whose
 * probes and click listeners append strings to one shared log. Each Gesture in the table may add
 * objects of its own, then plays its steps frame by frame, and the log is compared with the
 * expected list. Positions are given by object name and turned into screen pixels by Centre. Two
 * tests at the end look at toggle notifications and at the event system's own report of what is
 * hovered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/world/Camera.h"
#include "engine/world/Physics.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Shared by the probes and the listeners, so the order between objects is kept too. It outlives a
// single test and must be cleared between them.
std::vector<std::string> g_events;

// Writes the pointer events its object hears as "Object:event".
class PointerProbe : public MonoBehaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
public:
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void Note(const char* what) { g_events.push_back(ObjectName() + ":" + what); }
};

// Kept apart from PointerProbe so that an object can hear clicks without taking drags. PadButton
// has no drag handler, which lets a drag begun on it go to its parent Pad.
class DragProbe : public MonoBehaviour,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IEndDragHandler {
public:
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
    void Note(const char* what) { g_events.push_back(ObjectName() + ":" + what); }
};

// A 540 x 960 screen: the canvas scaler halves the 1080-wide reference, so 200 canvas units are 100 pixels.
class UiPointerTest : public enginetest::EngineTest {
public:
    // With this size a canvas point (x, y) lies at pixel (270 + x / 2, 480 + y / 2); Left at
    // (-300, 0) is centred on (120, 480). The fixture's members are public because the gesture
    // setups and AddCrate are not members.
    void Configure(EngineOptions& o) override {
        o.screenWidth = 540;
        o.screenHeight = 960;
    }
    void SetUp() override {
        EngineTest::SetUp();
        g_events.clear();
        GameObject::New("EventSystem")->AddComponent<EventSystem>();
        canvas = MakeCanvas("Canvas", 0);
        // Left and Right buttons side by side; Back and Front overlap, Front drawn later; a draggable Pad
        // with a button on it.
        Button(canvas, "Left", {-300, 0}, {200, 200});
        Button(canvas, "Right", {300, 0}, {200, 200});
        Plain(canvas, "Back", {0, 500}, {300, 300});
        // Same place and size as Back, so only the sibling order decides which one is hit.
        Plain(canvas, "Front", {0, 500}, {300, 300});
        GameObject* pad = Plain(canvas, "Pad", {0, -500}, {400, 300});
        pad->AddComponent<DragProbe>();
        // A child of Pad covering 50 x 50 pixels in the middle of Pad's 200 x 150. An offset of 70
        // pixels from the centre is therefore still on Pad but off the button.
        Button(pad, "PadButton", {0, 0}, {100, 100});
        // Lets the new canvas go through a frame before a test reads positions from it.
        Frames(1);
    }
    void TearDown() override {
        g_events.clear();
        EngineTest::TearDown();
    }

    GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
        GameObject* go = GameObject::NewWith<RectTransform>(name);
        go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        go->AddComponent<CanvasScaler>();
        // Pointer hits on the canvas's graphics come from this component, so each canvas needs its
        // own.
        go->AddComponent<GraphicRaycaster>();
        objects[name] = go;
        return go;
    }
    // An image that can be hit, with a probe on it. The name is also the key in objects, so a
    // second object of the same name would replace the first there.
    GameObject* Plain(GameObject* parent, const std::string& name, Vector2 at, Vector2 size) {
        GameObject* go = GameObject::NewWith<RectTransform>(name, parent->transform());
        auto* rt = dynamic_cast<RectTransform*>(go->transform());
        rt->SetAnchoredPosition(at);
        rt->SetSizeDelta(size);
        go->AddComponent<Image>();
        go->AddComponent<PointerProbe>();
        objects[name] = go;
        return go;
    }
    GameObject* Button(GameObject* parent, const std::string& name, Vector2 at, Vector2 size) {
        GameObject* go = Plain(parent, name, at, size);
        // Inside the fixture, Button means this method, hence the qualified component name. The
        // listener captures the name by value because it is called long after the parameter is
        // gone.
        go->AddComponent<engine::Button>()->onClick.Add([name] { g_events.push_back(name + ":onClick"); });
        return go;
    }
    // The screen point at the middle of an object: its rect, or where the main camera sees it.
    Vector2 Centre(const std::string& name) {
        // Throws for a name that was never recorded, so a misspelt step fails the test.
        GameObject* go = objects.at(name);
        if (auto* rt = dynamic_cast<RectTransform*>(go->transform())) {
            // Corners 0 and 2 are diagonal, so their mean is the centre. The canvas's world
            // coordinates are used directly as screen pixels.
            auto c = rt->GetWorldCorners();
            return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
        }
        // Objects without a RectTransform, such as the crate, need a camera to have been made
        // first.
        Vector3 s = Camera::AllCameras().front()->WorldToScreenPoint(go->transform()->Position());
        return {s.x, s.y};
    }

    GameObject* canvas = nullptr;
    std::map<std::string, GameObject*> objects;
};

// Only Down and Up touch the button. Move and Hold run the same code, and a Hold just repeats the
// point before it to show that a still pointer sends no drag.
enum class Act { Down, Move, Up, Hold };
struct Step {
    Act act;
    std::string at;  // an object's name, or "" for an empty spot of the screen
    // In screen pixels, not canvas units, and not applied when the step aims at the empty spot.
    Vector2 offset{};
};
struct Gesture {
    const char* name;
    // Runs after the fixture's SetUp and before the log is cleared, so whatever it causes is not
    // compared.
    std::function<void(UiPointerTest&)> setup;
    std::vector<Step> steps;
    std::vector<std::string> events;
    bool withHover = false;  // enter and exit are left out of the comparison unless asked for
};

// A collider for the physics ray caster, in the middle of the screen where no graphic lies.
void AddCrate(UiPointerTest& t, Vector3 at) {
    // The camera stands back on the z axis, facing the crate. A crate at x = -150 / 96 = -1.5625
    // appears at pixel 270 - 150 = 120, exactly behind Left's middle, which
    // GraphicOverAColliderWins depends on.
    GameObject* cam = GameObject::New("Camera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    cam->AddComponent<PhysicsRaycaster>();
    GameObject* crate = GameObject::New("Crate");
    crate->transform()->SetPosition(at);
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<PointerProbe>();
    // Recorded by hand, since Plain would give it a RectTransform and an image.
    t.objects["Crate"] = crate;
}

// Failures name the gesture rather than dump its bytes.
void PrintTo(const Gesture& g, std::ostream* os) {
    *os << g.name;
}

class UiPointerGestureTest : public UiPointerTest, public ::testing::WithParamInterface<Gesture> {};

// In canvas units this is (520, 940) from the centre, beyond Right, which ends at x = 400, and
// Front, which ends at y = 650.
const Vector2 kEmpty{530, 950};  // the top right corner: nothing there

// The drag cases fix the threshold between 9 pixels, still a tap, and 12, a drag. The move that
// crosses it gives both begin and drag. If the drag goes to another object than the pressed one,
// the pressed one gets its up at once and no click; if it is the same object, up waits for the
// release.
std::vector<Gesture> Gestures() {
    auto none = [](UiPointerTest&) {};
    return {
        {"TapClicks",
         none,
         {{Act::Down, "Left"}, {Act::Up, "Left"}},
         {"Left:down", "Left:up", "Left:click", "Left:onClick"}},
        {"TapWithinOneFrameClicks",
         none,
         {{Act::Down, "Right"}},
         {"Right:down", "Right:up", "Right:click", "Right:onClick"}},
        {"DownOnOneUpOnAnotherDoesNotClick",
         none,
         {{Act::Down, "Left"}, {Act::Move, "Right"}, {Act::Up, "Right"}},
         {"Left:down", "Left:up"}},
        {"DownOnNothingUpOnAButtonDoesNotClick",
         none,
         {{Act::Down, ""}, {Act::Move, "Left"}, {Act::Up, "Left"}},
         {}},
        {"SmallMoveIsStillATap",
         none,
         {{Act::Down, "PadButton"}, {Act::Move, "PadButton", {9, 0}}, {Act::Up, "PadButton", {9, 0}}},
         {"PadButton:down", "PadButton:up", "PadButton:click", "PadButton:onClick"}},
        {"MovePastTheThresholdDrags",
         none,
         {{Act::Down, "PadButton"},
          {Act::Move, "PadButton", {6, 0}},
          {Act::Move, "PadButton", {12, 0}},
          {Act::Hold, "PadButton", {12, 0}},
          {Act::Move, "PadButton", {20, 5}},
          {Act::Up, "PadButton", {20, 5}}},
         {"PadButton:down", "Pad:begin", "PadButton:up", "Pad:drag", "Pad:drag", "Pad:end"}},
        {"DragOfAnObjectThatAlsoClicksIsNoClick",
         none,
         {{Act::Down, "Pad", {70, 0}}, {Act::Move, "Pad", {70, 30}}, {Act::Up, "Pad", {70, 30}}},
         {"Pad:down", "Pad:begin", "Pad:drag", "Pad:up", "Pad:end"}},
        {"LaterSiblingIsOnTop",
         none,
         {{Act::Down, "Front"}, {Act::Up, "Front"}},
         {"Front:down", "Front:up", "Front:click"}},
        {"HigherCanvasOrderIsOnTop",
         [](UiPointerTest& t) {
             // Sheet covers the whole of Left. The steps still aim at Left, but the events must
             // name Sheet alone.
             GameObject* popup = t.MakeCanvas("Popup", 5);
             t.Plain(popup, "Sheet", {-300, 0}, {400, 400});
         },
         {{Act::Down, "Left"}, {Act::Up, "Left"}},
         {"Sheet:down", "Sheet:up", "Sheet:click"}},
        {"LowerCanvasOrderIsBeneathThoughMadeLater",
         [](UiPointerTest& t) {
             // Raised above the second canvas, so creation order and sorting order disagree and
             // only the latter may count.
             t.canvas->GetComponent<Canvas>()->sortingOrder = 10;
             GameObject* under = t.MakeCanvas("Under", 2);
             t.Plain(under, "Sheet", {-300, 0}, {400, 400});
         },
         {{Act::Down, "Left"}, {Act::Up, "Left"}},
         {"Left:down", "Left:up", "Left:click", "Left:onClick"}},
        {"BlockingCanvasGroupHidesWhatIsUnder",
         [](UiPointerTest& t) {
             GameObject* cover = t.Plain(t.canvas, "Cover", {-300, 0}, {400, 400});
             // A group blocks by default. Left is not inside it and is merely covered by the later
             // sibling.
             cover->AddComponent<CanvasGroup>();
         },
         {{Act::Down, "Left"}, {Act::Up, "Left"}},
         {"Cover:down", "Cover:up", "Cover:click"}},
        {"CanvasGroupThatDoesNotBlockLetsThePointerThrough",
         [](UiPointerTest& t) {
             GameObject* group = t.Plain(t.canvas, "Group", {-300, 0}, {400, 400});
             group->AddComponent<CanvasGroup>()->blocksRaycasts = false;
             // Inner has no group of its own, so this also checks that the setting reaches the
             // children.
             t.Plain(group, "Inner", {0, 0}, {400, 400});
         },
         {{Act::Down, "Left"}, {Act::Up, "Left"}},
         {"Left:down", "Left:up", "Left:click", "Left:onClick"}},
        {"ImageThatIsNoRaycastTargetIsSkipped",
         [](UiPointerTest& t) {
             // Only the hit test is switched off; the image still lies over Left.
             t.Plain(t.canvas, "Glass", {-300, 0}, {400, 400})->GetComponent<Image>()->raycastTarget = false;
         },
         {{Act::Down, "Left"}, {Act::Up, "Left"}},
         {"Left:down", "Left:up", "Left:click", "Left:onClick"}},
        {"EnterAndExitFollowThePointer",
         none,
         {{Act::Move, ""},
          {Act::Move, "Left"},
          {Act::Move, "Left", {10, 10}},
          {Act::Move, "Right"},
          {Act::Move, ""}},
         {"Left:enter", "Left:exit", "Right:enter", "Right:exit"},
         true},
        {"EnterAndExitOfAChildKeepItsParentEntered",
         none,
         {{Act::Move, "Pad", {70, 0}},
          {Act::Move, "PadButton"},
          {Act::Move, "Pad", {70, 0}},
          {Act::Move, ""}},
         {"Pad:enter", "PadButton:enter", "PadButton:exit", "Pad:exit"},
         true},
        {"ColliderGetsClicksWhereNoGraphicIs",
         [](UiPointerTest& t) {
             // The middle of the screen: Left and Right stop 200 units to either side, and Front
             // and Pad stay 350 above and below.
             AddCrate(t, {0, 0, 0});
         },
         {{Act::Down, "Crate"}, {Act::Up, "Crate"}},
         {"Crate:down", "Crate:up", "Crate:click"}},
        {"GraphicOverAColliderWins",
         [](UiPointerTest& t) {
             // Left's middle is 150 pixels left of the screen's; the camera shows 96 pixels a unit.
             AddCrate(t, {-150.0f / 96.0f, 0, 0});
         },
         {{Act::Down, "Crate"}, {Act::Up, "Crate"}},
         {"Left:down", "Left:up", "Left:click", "Left:onClick"}},
        {"NonInteractableButtonDoesNotFire",
         [](UiPointerTest& t) { t.objects["Left"]->GetComponent<Button>()->SetInteractable(false); },
         {{Act::Down, "Left"}, {Act::Up, "Left"}},
         {"Left:down", "Left:up", "Left:click"}},
        {"ButtonInNonInteractableGroupDoesNotFire",
         [](UiPointerTest& t) { t.objects["Pad"]->AddComponent<CanvasGroup>()->interactable = false; },
         {{Act::Down, "PadButton"}, {Act::Up, "PadButton"}},
         {"PadButton:down", "PadButton:up", "PadButton:click"}},
        {"ToggleTapFlipsItsValue",
         [](UiPointerTest& t) {
             // Placed below Left without touching it. The toggle starts on, which is why the first
             // tap reports off.
             GameObject* go = t.Plain(t.canvas, "Check", {-300, -200}, {100, 100});
             go->AddComponent<Toggle>()->onValueChanged.Add(
                 [](bool on) { g_events.push_back(std::string("Check:") + (on ? "on" : "off")); });
         },
         {{Act::Down, "Check"}, {Act::Up, "Check"}, {Act::Down, "Check"}, {Act::Up, "Check"}},
         {"Check:down", "Check:up", "Check:click", "Check:off", "Check:down", "Check:up", "Check:click",
          "Check:on"}},
    };
}

// Plays one gesture with a frame per step, so that the event system sees each pointer state
// separately.
TEST_P(UiPointerGestureTest, GivesTheEvents) {
    const Gesture& g = GetParam();
    g.setup(*this);
    Frames(1);
    // Drops hovers and anything else caused by the setup frame, so the log starts with the first
    // step.
    g_events.clear();
    for (const Step& s : g.steps) {
        Vector2 at = s.at.empty() ? kEmpty : Centre(s.at) + s.offset;
        // Set together with the button and before the frame, so a press counts at the new point
        // and not at the last one.
        Input::SetMousePosition(at);
        if (s.act == Act::Down) Input::SetMouseButton(0, true);
        if (s.act == Act::Up) Input::SetMouseButton(0, false);
        Frames(1);
        // A down with no step of its own after it is a tap within one frame.
        if (s.act == Act::Down && &s == &g.steps.back()) {
            Input::SetMouseButton(0, false);
            Frames(1);
        }
    }
    std::vector<std::string> seen;
    for (const auto& e : g_events) {
        // Pressing moves the pointer onto an object, so nearly any gesture also hovers; filtering
        // here keeps the tables to the events they are about.
        bool hover = e.ends_with(":enter") || e.ends_with(":exit");
        if (!hover || g.withHover) seen.push_back(e);
    }
    // Compares the whole list, so an extra event or a different order fails as well as a missing
    // one.
    EXPECT_EQ(seen, g.events);
}

INSTANTIATE_TEST_SUITE_P(Gestures, UiPointerGestureTest, ::testing::ValuesIn(Gestures()),
                         [](const auto& info) { return std::string(info.param.name); });

// The toggle starts on. The first set to false is heard, the repeat is not, the quiet set turns it
// on unheard, and the last set to false is a change again: two calls in all.
TEST_F(UiPointerTest, ToggleTellsOfValuesSetByCode) {
    GameObject* go = Plain(canvas, "Check", {-300, -200}, {100, 100});
    auto* toggle = go->AddComponent<Toggle>();
    std::vector<bool> heard;
    toggle->onValueChanged.Add([&](bool on) { heard.push_back(on); });
    toggle->SetIsOn(false);
    toggle->SetIsOn(false);
    toggle->SetIsOnWithoutNotify(true);
    toggle->SetIsOn(false);
    EXPECT_EQ(heard, (std::vector<bool>{false, false}))
        << "a change by code is heard; the same value or a quiet set is not";
    EXPECT_FALSE(toggle->isOn());
}

TEST_F(UiPointerTest, PointerOverReportsTheHoveredGraphic) {
    Input::SetMousePosition(Centre("Left"));
    Frames(1);
    // Stops the test here, as the lines below dereference the current event system.
    ASSERT_NE(EventSystem::current(), nullptr);
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());
    // No button is pressed: moving the mouse and running a frame is enough to update the hovered
    // object.
    EXPECT_EQ(EventSystem::current()->Pointer().pointerEnter.Get(), objects["Left"]);
    Input::SetMousePosition(kEmpty);
    Frames(1);
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
}

}  // namespace
