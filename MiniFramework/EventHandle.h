#pragma once
// Binds one kind of pointer or selection event of a UI element to a callback, through a small adapter
// component per kind on the element's object. Binding a kind again replaces its callback.
//
//   EventHandle::RegistEvent<EventHandle::Click>(button->transform(), [](engine::GameObject* go) { ... });
//   EventHandle::RegistEvent<EventHandle::Drag>(panel, [](engine::GameObject* go, engine::PointerEventData&
//   e) { ... });
#include <concepts>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"

// Adapters register as "EventHandle.<Kind>", so that copies of a bound element keep them.
#define EVENT_HANDLE_ADAPTER(Kind)          \
public:                                     \
    static const char* StaticTypeName() {   \
        return "EventHandle." #Kind;        \
    }                                       \
    const char* TypeName() const override { \
        return "EventHandle." #Kind;        \
    }

class EventHandle {
public:
    EventHandle() = delete;

    using Callback = std::function<void(engine::GameObject*)>;
    using PointerCallback = std::function<void(engine::GameObject*, engine::PointerEventData&)>;

    // Kinds whose callback receives the element's object.
    class EventBase : public engine::MonoBehaviour {
    public:
        Callback callBack;

    protected:
        void Raise() {
            if (callBack) callBack(gameObject());
        }
    };
    // Kinds whose callback also receives the pointer data.
    class Event2Base : public engine::MonoBehaviour {
    public:
        PointerCallback callBack;

    protected:
        void Raise(engine::PointerEventData& data) {
            if (callBack) callBack(gameObject(), data);
        }
    };

    class Click : public EventBase, public engine::IPointerClickHandler {
        EVENT_HANDLE_ADAPTER(Click)
        void OnPointerClick(engine::PointerEventData&) override { Raise(); }
    };
    class Up : public EventBase, public engine::IPointerUpHandler {
        EVENT_HANDLE_ADAPTER(Up)
        void OnPointerUp(engine::PointerEventData&) override { Raise(); }
    };
    class Down : public EventBase, public engine::IPointerDownHandler {
        EVENT_HANDLE_ADAPTER(Down)
        void OnPointerDown(engine::PointerEventData&) override { Raise(); }
    };
    class Exit : public EventBase, public engine::IPointerExitHandler {
        EVENT_HANDLE_ADAPTER(Exit)
        void OnPointerExit(engine::PointerEventData&) override { Raise(); }
    };
    class Submit : public EventBase, public engine::ISubmitHandler {
        EVENT_HANDLE_ADAPTER(Submit)
        void OnSubmit(engine::BaseEventData&) override { Raise(); }
    };
    class Select : public EventBase, public engine::ISelectHandler {
        EVENT_HANDLE_ADAPTER(Select)
        void OnSelect(engine::BaseEventData&) override { Raise(); }
    };
    class Deselect : public EventBase, public engine::IDeselectHandler {
        EVENT_HANDLE_ADAPTER(Deselect)
        void OnDeselect(engine::BaseEventData&) override { Raise(); }
    };

    class PointerDown : public Event2Base, public engine::IPointerDownHandler {
        EVENT_HANDLE_ADAPTER(PointerDown)
        void OnPointerDown(engine::PointerEventData& e) override { Raise(e); }
    };
    class PointerUp : public Event2Base, public engine::IPointerUpHandler {
        EVENT_HANDLE_ADAPTER(PointerUp)
        void OnPointerUp(engine::PointerEventData& e) override { Raise(e); }
    };
    class Drag : public Event2Base, public engine::IDragHandler {
        EVENT_HANDLE_ADAPTER(Drag)
        void OnDrag(engine::PointerEventData& e) override { Raise(e); }
    };
    class BeginDrag : public Event2Base, public engine::IBeginDragHandler {
        EVENT_HANDLE_ADAPTER(BeginDrag)
        void OnBeginDrag(engine::PointerEventData& e) override { Raise(e); }
    };
    class EndDrag : public Event2Base, public engine::IEndDragHandler {
        EVENT_HANDLE_ADAPTER(EndDrag)
        void OnEndDrag(engine::PointerEventData& e) override { Raise(e); }
    };
    // The pointer entered the element.
    class Hover : public Event2Base, public engine::IPointerEnterHandler {
        EVENT_HANDLE_ADAPTER(Hover)
        void OnPointerEnter(engine::PointerEventData& e) override { Raise(e); }
    };

    // Uses the adapter of kind T on the object (adding one when there is none) and sets its callback.
    // Null (logged) for a null transform.
    template <class T>
    requires std::derived_from<T, EventBase>
    static T* RegistEvent(engine::Transform* trs, Callback callback) {
        T* adapter = AdapterOn<T>(trs);
        if (adapter) adapter->callBack = std::move(callback);
        return adapter;
    }
    template <class T>
    requires std::derived_from<T, Event2Base>
    static T* RegistEvent(engine::Transform* trs, PointerCallback callback) {
        T* adapter = AdapterOn<T>(trs);
        if (adapter) adapter->callBack = std::move(callback);
        return adapter;
    }

    // Makes the adapter kinds known to templates and copies.
    static void RegisterComponents();

private:
    static bool CheckTarget(const engine::Transform* trs);
    template <class T>
    static T* AdapterOn(engine::Transform* trs) {
        if (!CheckTarget(trs)) return nullptr;
        engine::GameObject* go = trs->gameObject();
        T* adapter = go->GetComponent<T>();
        return adapter ? adapter : go->AddComponent<T>();
    }
};

#undef EVENT_HANDLE_ADAPTER
