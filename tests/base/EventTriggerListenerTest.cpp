/*
 * Drives EventTriggerListener through the engine's event dispatch and checks which callbacks run
 * and in what order. Get attaches a listener or returns the one already there. Assigning a
 * callback field replaces its handlers, while Add and Remove combine them. Events are sent to the
 * object, not to the listener, so the listener has to be found there as a handler.
 */
#include "base/EventTriggerListener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

namespace {

using ARDEO::MODULE::EventTriggerListener;

class EventTriggerListenerTest : public enginetest::EngineTest {
protected:
    // Handler is deduced from the member pointer, so a caller names only the method to run.
    template <class Handler>
    static void Send(engine::GameObject* go, void (Handler::*fn)(engine::PointerEventData&)) {
        engine::PointerEventData data;
        engine::ExecuteEvents::Execute<Handler>(go, data, fn);
    }
};

TEST_F(EventTriggerListenerTest, GetKeepsAnExistingListenerAndItsCallbacks) {
    auto* go = engine::GameObject::New("button");
    std::vector<std::string> log;
    EventTriggerListener* listener = EventTriggerListener::Get(go);
    ASSERT_NE(listener, nullptr);
    listener->OnDown = [&](engine::GameObject* g, engine::PointerEventData&) {
        log.push_back("down " + g->name);
    };
    // Kept to show that a second Get leaves this event object alone too, since handlers added to
    // it would be lost with a new one.
    auto engineClick = listener->OnEngineClick;
    ASSERT_TRUE(engineClick);

    EXPECT_EQ(EventTriggerListener::Get(go), listener);
    EXPECT_EQ(listener->OnEngineClick, engineClick);
    Send(go, &engine::IPointerDownHandler::OnPointerDown);
    EXPECT_EQ(log, std::vector<std::string>{"down button"});
}

TEST_F(EventTriggerListenerTest, TapRaisesTheEngineClickEvenWithoutOnClick) {
    auto* go = engine::GameObject::New("button");
    EventTriggerListener* listener = EventTriggerListener::Get(go);
    int engineClicks = 0, clicks = 0;
    listener->OnEngineClick->Add([&] { ++engineClicks; });
    Send(go, &engine::IPointerClickHandler::OnPointerClick);
    EXPECT_EQ(engineClicks, 1);

    listener->OnClick = [&](engine::GameObject*, engine::PointerEventData&) { ++clicks; };
    Send(go, &engine::IPointerClickHandler::OnPointerClick);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(engineClicks, 2);
}

TEST_F(EventTriggerListenerTest, SetCommonClickReplacesWhileAddAndRemoveCombine) {
    auto* go = engine::GameObject::New("button");
    EventTriggerListener* listener = EventTriggerListener::Get(go);
    std::vector<std::string> log;
    auto note = [&](std::string what) {
        // The text is captured by copy, since the handler runs after this call has returned.
        return [&log, what](engine::GameObject*, engine::PointerEventData&) { log.push_back(what); };
    };
    listener->OnUp = note("old up");
    // SetCommonClick must drop this added handler as well as the assigned one.
    int extra = listener->OnUp.Add(note("extra up"));
    listener->SetCommonClick(note("down"), note("up"));
    Send(go, &engine::IPointerDownHandler::OnPointerDown);
    Send(go, &engine::IPointerUpHandler::OnPointerUp);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));

    log.clear();
    extra = listener->OnUp.Add(note("extra up"));
    Send(go, &engine::IPointerUpHandler::OnPointerUp);
    listener->OnUp.Remove(extra);
    Send(go, &engine::IPointerUpHandler::OnPointerUp);
    EXPECT_EQ(log, (std::vector<std::string>{"up", "extra up", "up"}));

    EventTriggerListener::Remove(go);
    // The component is looked for after one frame, which allows for a removal that is deferred
    // rather than immediate.
    Frames(1);
    EXPECT_EQ(go->GetComponent<EventTriggerListener>(), nullptr);
}

}  // namespace
