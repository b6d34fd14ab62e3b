#pragma once
// Relays the UI's pointer events of one object to callbacks that take the object and the pointer data.
// Each callback can be set (replacing what it held) or added to and removed from like an event.
#include <functional>
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace ARDEO::MODULE {

class EventTriggerListener : public engine::MonoBehaviour,
                             public engine::IPointerClickHandler,
                             public engine::IPointerDownHandler,
                             public engine::IPointerEnterHandler,
                             public engine::IDragHandler,
                             public engine::IEndDragHandler,
                             public engine::IBeginDragHandler,
                             public engine::IInitializePotentialDragHandler,
                             public engine::IPointerExitHandler,
                             public engine::IPointerUpHandler {
    ENGINE_COMPONENT(EventTriggerListener)
    using VoidDelegate = std::function<void(engine::GameObject*, engine::PointerEventData&)>;

    // One callback slot: assigning replaces every handler in it; Add and Remove combine handlers.
    class Callback {
    public:
        Callback& operator=(VoidDelegate handler) {
            handlers_.Clear();
            if (handler) handlers_.Add(std::move(handler));
            return *this;
        }
        // An id for Remove.
        int Add(VoidDelegate handler) { return handler ? handlers_.Add(std::move(handler)) : 0; }
        void Remove(int id) { handlers_.Remove(id); }
        bool IsSet() const { return !handlers_.Empty(); }
        void Invoke(engine::GameObject* go, engine::PointerEventData& data) { handlers_.Invoke(go, data); }

    private:
        engine::Event<engine::GameObject*, engine::PointerEventData&> handlers_;
    };

    Callback OnClick;
    Callback OnDown;
    Callback OnEnter;
    Callback OnExit;
    Callback OnUp;
    Callback OnDragging;
    Callback OnBeginDragging;
    Callback OnEndDragging;
    Callback OnInitializePotentialDragging;
    // Raised after OnClick on a tap; Get gives a listener it makes a new empty one.
    std::shared_ptr<engine::Event<>> OnEngineClick;

    // The listener on the object, made when there is none; one found keeps its callbacks. Null (logged)
    // for a null object.
    static EventTriggerListener* Get(engine::GameObject* go);
    static void Remove(engine::GameObject* go);
    static void Remove(engine::Graphic* graphic);
    void SetCommonClick(VoidDelegate onPointDown, VoidDelegate onPointUp);

    void OnPointerClick(engine::PointerEventData& e) override;
    void OnPointerDown(engine::PointerEventData& e) override { OnDown.Invoke(gameObject(), e); }
    void OnPointerEnter(engine::PointerEventData& e) override { OnEnter.Invoke(gameObject(), e); }
    void OnDrag(engine::PointerEventData& e) override { OnDragging.Invoke(gameObject(), e); }
    void OnEndDrag(engine::PointerEventData& e) override { OnEndDragging.Invoke(gameObject(), e); }
    void OnBeginDrag(engine::PointerEventData& e) override { OnBeginDragging.Invoke(gameObject(), e); }
    void OnInitializePotentialDrag(engine::PointerEventData& e) override {
        OnInitializePotentialDragging.Invoke(gameObject(), e);
    }
    void OnPointerExit(engine::PointerEventData& e) override { OnExit.Invoke(gameObject(), e); }
    void OnPointerUp(engine::PointerEventData& e) override { OnUp.Invoke(gameObject(), e); }
};

}  // namespace ARDEO::MODULE
