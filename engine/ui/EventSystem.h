/*
 * Declares the pointer state, the handler interfaces and the components that send and receive UI
 * events. EventSystem keeps one PointerEventData and passes it by reference to the handlers, so
 * what a handler changes in it is seen by the later steps. ExecuteEvents joins the two sides: it
 * finds behaviours that implement an interface by dynamic_cast, so a component receives an event
 * just by deriving from its interface. Objects are remembered between frames as Ref, and are
 * tested for null before use because they may be gone by then.
 */
#pragma once
// Pointer and selection events for the UI and for world objects with colliders. Each frame's input step
// ray casts the pointer: the topmost graphic that is a ray-cast target first, then the physics ray
// casters of cameras; handlers are found on the hit object or up its parents.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Graphic.h"

namespace engine {

// One hit of a ray cast. Graphics fill sortingOrder and depth, which order them; physics hits
// leave both at 0 and set fromPhysics.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Vector3 worldPosition;
    Vector2 screenPosition;
    // From the camera for graphics, or 0 without one; for physics, the distance the hit reports.
    float distance = 0;
    int sortingOrder = 0;
    // Place in the draw order of the canvas; higher is nearer the top.
    int depth = 0;
    bool fromPhysics = false;
    // False for the default result used when nothing was hit.
    bool IsValid() const { return static_cast<bool>(gameObject); }
};

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

struct BaseEventData {
    bool used = false;
    void Use() { used = true; }
    GameObject* selectedObject = nullptr;
};

// The state of one pointer, kept across frames. The press fields are filled on press and cleared
// on release, while position, delta and the current ray cast are renewed at each input step.
struct PointerEventData : BaseEventData {
    int pointerId = -1;
    Vector2 position;
    // Movement since the last input step; set to zero on the frame of a press.
    Vector2 delta;
    // Where the press began; the drag threshold is measured from here, not from frame to frame.
    Vector2 pressPosition;
    Vector2 scrollDelta;
    PointerButton button = PointerButton::Left;
    int clickCount = 0;
    // Unscaled time of the latest press, so a paused or slowed game does not alter the counting of
    // clicks.
    float clickTime = 0;
    bool dragging = false;
    bool useDragThreshold = true;
    // Set on press and cleared when a drag begins, which is what keeps a drag from ending in a
    // click.
    bool eligibleForClick = false;
    Ref<GameObject> pointerEnter;
    // The object that took the press, often a parent of the one hit; rawPointerPress is the object
    // hit.
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    // What was pressed at the last release. Null if a drag took the press away, so the next press
    // counts as 1.
    Ref<GameObject> lastPress;
    // The candidate for dragging from the press on; it is really being dragged only while dragging
    // is true.
    Ref<GameObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // The hovered object and its parents, root first.
    std::vector<Ref<GameObject>> hovered;
    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0; }
};

// Sent to the object under the pointer and to each parent newly entered, not just to the nearest
// handler.
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData&) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData&) = 0;
};
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData&) = 0;
};
// Sent to the pressed object on release, or earlier when a drag of another object begins.
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData&) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData&) = 0;
};
// Sent on press, before any movement, so the handler can still set up the drag.
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData&) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData&) = 0;
};
// Sent on the frame the drag begins, then on frames in which the pointer moved.
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData&) = 0;
};
// Sent on release only if the drag had really begun.
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData&) = 0;
};
// Received by the object under the pointer at release, not by the one dragged.
struct IDropHandler {
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData&) = 0;
};
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData&) = 0;
};
struct ISubmitHandler {
    virtual ~ISubmitHandler() = default;
    virtual void OnSubmit(BaseEventData&) = 0;
};
struct ISelectHandler {
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(BaseEventData&) = 0;
};
struct IDeselectHandler {
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(BaseEventData&) = 0;
};

// Stateless helpers that deliver events. Execute addresses one object, GetEventHandler searches
// upwards, and ExecuteHierarchy joins the two.
class ExecuteEvents {
public:
    // Calls fn on every enabled behaviour of the object that is a Handler; true when there was one.
    template <class Handler, class Data>
    static bool Execute(GameObject* target, Data& data, void (Handler::*fn)(Data&)) {
        // A null or inactive target counts as having no handler, so callers may pass a missing
        // hit.
        if (!target || !target->ActiveInHierarchy()) return false;
        // Collected as Refs before any call, because a handler may destroy or disable components
        // of the same object. Each is checked again just before its turn.
        std::vector<Ref<MonoBehaviour>> handlers;
        for (auto* mb : target->GetComponents<MonoBehaviour>())
            if (mb->IsActiveAndEnabled() && dynamic_cast<Handler*>(mb)) handlers.emplace_back(mb);
        for (auto& h : handlers) {
            MonoBehaviour* mb = h.Get();
            if (!mb || !mb->IsActiveAndEnabled()) continue;
            Handler* handler = dynamic_cast<Handler*>(mb);
            World::SafeCall(mb, "UI event", [&] { (handler->*fn)(data); });
        }
        // Tells whether handlers were found, even if an earlier one disabled the rest before their
        // turn.
        return !handlers.empty();
    }
    // The object itself or the nearest parent that has a Handler.
    template <class Handler>
    static GameObject* GetEventHandler(GameObject* root) {
        // Disabled behaviours are passed over, so the search goes on to the parents.
        for (Transform* t = root ? root->transform() : nullptr; t; t = t->Parent()) {
            for (auto* mb : t->gameObject()->GetComponents<MonoBehaviour>())
                if (mb->IsActiveAndEnabled() && dynamic_cast<Handler*>(mb)) return t->gameObject();
        }
        return nullptr;
    }
    // Returns the object that had the handler, or null; ProcessPress keeps it as the pressed
    // object.
    template <class Handler, class Data>
    static GameObject* ExecuteHierarchy(GameObject* root, Data& data, void (Handler::*fn)(Data&)) {
        GameObject* target = GetEventHandler<Handler>(root);
        if (target) Execute<Handler>(target, data, fn);
        return target;
    }
};

// Finds the graphics of its canvas under a screen point.
class GraphicRaycaster : public MonoBehaviour {
    ENGINE_COMPONENT(GraphicRaycaster)
    bool ignoreReversedGraphics = true;
    void Fields(FieldVisitor& f) { f.Field("ignoreReversedGraphics", ignoreReversedGraphics); }
    void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& results) const;
};

// Finds the colliders a camera sees under a screen point.
class PhysicsRaycaster : public MonoBehaviour {
    ENGINE_COMPONENT(PhysicsRaycaster)
    int eventMask = -1;
    float maxRayIntersections = 0;
    // The default mask of -1 has all bits set, so the camera's culling mask alone limits the hits.
    void Fields(FieldVisitor& f) { f.Field("eventMask", eventMask); }
    void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& results) const;
};

// Several may be enabled at once; the one enabled last is current and the only one whose hook
// processes input.
class EventSystem : public MonoBehaviour {
    ENGINE_COMPONENT(EventSystem)
    int pixelDragThreshold = 10;
    bool sendNavigationEvents = true;
    void Fields(FieldVisitor& f) {
        // In screen pixels; at 0 a drag begins on the press itself, as a distance of 0 already
        // meets it.
        f.Field("pixelDragThreshold", pixelDragThreshold);
        f.Field("sendNavigationEvents", sendNavigationEvents);
    }

    static EventSystem* current();
    // Null when nothing is selected or the selected object is gone.
    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(GameObject* go);
    // Every hit under a screen point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
    bool IsPointerOverGameObject() const;
    // The pointer's state as the last input step left it.
    const PointerEventData& Pointer() const { return pointer_; }

    // One input step (the engine calls it in each frame's input phase while this system is current).
    void Process();

    void OnEnable() override;
    void OnDisable() override;

private:
    void ProcessPress(bool pressed, bool released);
    void ProcessMove();
    void ProcessDrag();
    // Takes the new object under the pointer, or null to leave everything.
    void HandleEnterExit(GameObject* newEnter);

    PointerEventData pointer_;
    Ref<GameObject> selected_;
    bool wasDown_ = false;
    // Given by AddFrameHook on enable and needed to remove the hook; 0 while disabled.
    int hookId_ = 0;
};

// Something the pointer can press: a button, a toggle, a field. Tints its target graphic by state.
class Selectable : public MonoBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None = 0, ColorTint = 1 };
    struct ColorBlock {
        Color normalColor = Color::White();
        Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
        Color pressedColor{0.78f, 0.78f, 0.78f, 1};
        Color selectedColor{0.96f, 0.96f, 0.96f, 1};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
        // Multiplies the chosen state colour, whichever it is.
        float colorMultiplier = 1;
        float fadeDuration = 0.1f;
        void Fields(FieldVisitor& f);
    };
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;

    // The control's own switch alone; IsInteractable also asks the canvas groups.
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v);
    // Interactable itself and not switched off by a canvas group.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }
    void SelectableFields(FieldVisitor& f);

    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnPointerEnter(PointerEventData&) override;
    void OnPointerExit(PointerEventData&) override;
    void OnSelect(BaseEventData&) override;
    void OnDeselect(BaseEventData&) override;
    void Awake() override;
    // Flags may have changed while disabled, so the tint is worked out afresh.
    void OnEnable() override { UpdateTint(); }

protected:
    void UpdateTint();

private:
    bool interactable_ = true;
    bool pressed_ = false;
    bool hovered_ = false;
    bool selected_ = false;
};

// A click and a submit both end in Press, so onClick fires alike for pointer and keyboard.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
    ENGINE_COMPONENT(Button)
    Event<> onClick;
    void Fields(FieldVisitor& f) { SelectableFields(f); }
    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;
    // What a tap does, without the pointer (automation, tests).
    void Press();
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
    ENGINE_COMPONENT(Toggle)
    Ref<Graphic> graphic;  // the check mark
    Ref<ToggleGroup> group;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Fires onValueChanged when the value changes, also when code sets it.
    void SetIsOn(bool v);
    // The group rule still holds: toggles this one switches off are silent too, and the last one
    // on may refuse to go off.
    void SetIsOnWithoutNotify(bool v);
    void Fields(FieldVisitor& f);
    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;
    void Start() override;
    void OnDestroy() override;

private:
    void Set(bool v, bool notify);
    void UpdateGraphic();
    // On by default, so of several untouched toggles in one group, the last to start stays on.
    bool isOn_ = true;
};

// Keeps at most one of its toggles on as they are switched on and, unless allowSwitchOff is set,
// refuses to let the last one be switched off.
class ToggleGroup : public MonoBehaviour {
    ENGINE_COMPONENT(ToggleGroup)
    bool allowSwitchOff = false;
    void Fields(FieldVisitor& f) { f.Field("allowSwitchOff", allowSwitchOff); }
    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    // Called by a toggle that is already on, to switch off the rest.
    void NotifyToggleOn(Toggle* t, bool notify);
    bool AnyTogglesOn() const;
    void SetAllTogglesOff(bool notify = true);
    std::vector<Toggle*> ActiveToggles() const;

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
