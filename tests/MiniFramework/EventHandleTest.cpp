/*
 * Drives the UI event adapters with simulated mouse input and checks which callbacks run and what
 * they receive. The fixture puts one full-screen panel under the UI root; tests bind callbacks to
 * it with RegistEvent, change the mouse state and step frames so that the event system turns it
 * into taps or drags. Mouse state has to be set before the frame that should see it. An adapter
 * added without a callback and a binding to a null transform are covered too.
 */
#include "MiniFramework/EventHandle.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MiniFramework/MiniFrameworkComponents.h"
#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/UIManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {

// A full-screen image under the UI root, fed real pointer input through the root's event system.
class EventHandleTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        // The base set-up comes first, as the UI root and the panel need a running engine.
        EngineTest::SetUp();
        MiniFramework::MsgHandle::SetInstance(std::make_shared<MiniFramework::MsgHandle>());
        RegisterMiniFrameworkComponents();  // the engine registers its own UI kinds at Init
        engine::Transform* root = UIManager::UiRoot();
        // A failed assertion here ends SetUp, and the test framework then skips the test body, so
        // no test runs with element still null.
        ASSERT_NE(root, nullptr);
        element = engine::GameObject::NewWith<engine::RectTransform>("Panel", root);
        // The cast is valid because the object was created with a RectTransform. Stretching it
        // over the root puts the tap positions used below inside the panel.
        static_cast<engine::RectTransform*>(element->transform())->Stretch();
        element->AddComponent<engine::Image>();
    }
    // Press and release need a frame each. If both were set before one frame, the button would
    // already be up again when that frame reads it.
    static void Tap(engine::Vector2 at) {
        engine::Input::SetMousePosition(at);
        engine::Input::SetMouseButton(0, true);
        Frames(1);
        engine::Input::SetMouseButton(0, false);
        Frames(1);
    }
    engine::GameObject* element = nullptr;
};

TEST_F(EventHandleTest, TapReachesTheCallbacksOfItsKindsWithTheElement) {
    std::vector<engine::GameObject*> clicks, downs, exits;
    EventHandle::RegistEvent<EventHandle::Click>(element->transform(),
                                                 [&](engine::GameObject* go) { clicks.push_back(go); });
    EventHandle::RegistEvent<EventHandle::Down>(element->transform(),
                                                [&](engine::GameObject* go) { downs.push_back(go); });
    EventHandle::RegistEvent<EventHandle::Exit>(element->transform(),
                                                [&](engine::GameObject* go) { exits.push_back(go); });
    Tap({540, 1170});
    EXPECT_EQ(clicks, std::vector<engine::GameObject*>{element});
    // Each list must hold exactly one entry, so a tap that reported its press twice would fail
    // here as well.
    EXPECT_EQ(downs, std::vector<engine::GameObject*>{element});
    EXPECT_TRUE(exits.empty());  // the pointer never left

    // With UI input off the tap reaches nothing; back on, it does again.
    UIManager::EventActive(false);
    // The count stays at 1 from the first tap. The third tap, with input on again, brings it to 2,
    // which shows that switching input off does not lose the binding.
    Tap({540, 1170});
    EXPECT_EQ(clicks.size(), 1u);
    UIManager::EventActive(true);
    Tap({540, 1170});
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(EventHandleTest, BindingAKindAgainReplacesItsCallback) {
    int first = 0, second = 0;
    auto* a = EventHandle::RegistEvent<EventHandle::Click>(element->transform(),
                                                           [&](engine::GameObject*) { ++first; });
    auto* b = EventHandle::RegistEvent<EventHandle::Click>(element->transform(),
                                                           [&](engine::GameObject*) { ++second; });
    // The second call finds the adapter already on the element and returns it with the new
    // callback, so one component remains and the first callback no longer runs.
    EXPECT_EQ(a, b);
    EXPECT_EQ(element->GetComponents<EventHandle::Click>().size(), 1u);
    Tap({540, 1170});
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(EventHandleTest, DragKindsReceiveThePointerData) {
    std::vector<engine::Vector2> begins, drags, ends;
    EventHandle::RegistEvent<EventHandle::BeginDrag>(
        element->transform(),
        [&](engine::GameObject*, engine::PointerEventData& e) { begins.push_back(e.position); });
    EventHandle::RegistEvent<EventHandle::Drag>(element->transform(),
                                                [&](engine::GameObject* go, engine::PointerEventData& e) {
                                                    EXPECT_EQ(go, element);
                                                    drags.push_back(e.delta);
                                                });
    EventHandle::RegistEvent<EventHandle::EndDrag>(
        element->transform(),
        [&](engine::GameObject*, engine::PointerEventData& e) { ends.push_back(e.position); });

    // Press at x = 500, move to 560 with the button held, then release without moving: one frame
    // for each step.
    engine::Input::SetMousePosition({500, 1000});
    engine::Input::SetMouseButton(0, true);
    Frames(1);
    engine::Input::SetMousePosition({560, 1000});
    Frames(1);
    engine::Input::SetMouseButton(0, false);
    Frames(1);
    // The drag begins where the pointer is when the movement is noticed, at 560, and not at the
    // press position of 500.
    EXPECT_EQ(begins, std::vector<engine::Vector2>{engine::Vector2(560, 1000)});
    // The one delta is 560 - 500 = 60. The release frame has no movement and so adds no second
    // drag entry.
    EXPECT_EQ(drags, std::vector<engine::Vector2>{engine::Vector2(60, 0)});
    EXPECT_EQ(ends, std::vector<engine::Vector2>{engine::Vector2(560, 1000)});
}

TEST_F(EventHandleTest, AnAdapterWithoutCallbackIgnoresItsEvent) {
    element->AddComponent<EventHandle::Click>();
    engine::LogCapture log;
    Tap({540, 1170});  // nothing to call, nothing thrown
    // Checked before the next call, which logs an error on purpose.
    EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
    // Without a transform there is nothing to attach an adapter to: the result is null and an
    // error naming the function is logged, so callers have to allow for a null result.
    EXPECT_EQ(EventHandle::RegistEvent<EventHandle::Click>(nullptr, [](engine::GameObject*) {}), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "RegistEvent"));
}

}  // namespace
