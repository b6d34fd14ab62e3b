/*
 * Finds or adds the listener component on an object, removes it, and relays a tap first to OnClick
 * and then to OnEngineClick. Get creates the engine event only for a listener it adds, so the
 * relay tests for null before raising it.
 */
#include "base/EventTriggerListener.h"

#include "engine/core/Debug.h"

namespace ARDEO::MODULE {

EventTriggerListener* EventTriggerListener::Get(engine::GameObject* go) {
    if (!go) {
        engine::Debug::LogError("EventTriggerListener.Get needs an object");
        return nullptr;
    }
    if (auto* listener = go->GetComponent<EventTriggerListener>()) return listener;
    auto* listener = go->AddComponent<EventTriggerListener>();
    listener->OnEngineClick = std::make_shared<engine::Event<>>();
    return listener;
}

void EventTriggerListener::Remove(engine::GameObject* go) {
    if (!go) return;
    if (auto* listener = go->GetComponent<EventTriggerListener>()) engine::Object::Destroy(listener);
}

void EventTriggerListener::Remove(engine::Graphic* graphic) {
    if (graphic) Remove(graphic->gameObject());
}

void EventTriggerListener::SetCommonClick(VoidDelegate onPointDown, VoidDelegate onPointUp) {
    // Assignment goes through Callback's own operator, so handlers already in the slot are
    // dropped, and an empty delegate just clears it.
    OnDown = std::move(onPointDown);
    OnUp = std::move(onPointUp);
}

void EventTriggerListener::OnPointerClick(engine::PointerEventData& e) {
    OnClick.Invoke(gameObject(), e);
    // Held here: a click handler may remove the listener's event.
    if (std::shared_ptr<engine::Event<>> click = OnEngineClick) click->Invoke();
}

}  // namespace ARDEO::MODULE
