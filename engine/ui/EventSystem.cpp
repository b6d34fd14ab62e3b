/*
 * Turns the first touch or the left mouse button into UI events, once per frame. Process reads the
 * input, ray casts it, then runs press, hover, drag and release in that fixed order, all working
 * on the one PointerEventData in pointer_. The ray casters only collect hits; RaycastAll orders
 * them, and the front one decides who hears the event. Selectable, Button and Toggle are receivers
 * that turn the calls into state flags, a tint and events of their own. Toggles in a group switch
 * each other off through ToggleGroup, which calls back into Toggle::Set.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/world/Camera.h"
#include "engine/world/Physics.h"

namespace engine {
namespace {
// Enabled systems in the order they were enabled; OnEnable adds and OnDisable removes.
std::vector<EventSystem*> g_systems;

// Draw order of the graphics under a canvas: a later sibling draws over an earlier one.
void Number(Transform* t, int& counter, std::vector<std::pair<Graphic*, int>>& out, const Canvas* root) {
    // Numbers run parent first: P with children A (holding A1) and B, one graphic each, gives P 0,
    // A 1, A1 2, B 3. An inactive object ends its whole branch.
    GameObject* go = t->gameObject();
    if (!go->ActiveSelf()) return;
    for (Graphic* g : go->GetComponents<Graphic>()) out.push_back({g, counter++});
    for (int i = 0; i < t->ChildCount(); ++i) {
        Transform* c = t->GetChild(i);
        // A nested canvas that sorts on its own is numbered by its own raycaster.
        if (auto* nested = c->gameObject()->GetComponent<Canvas>();
            nested && nested->Enabled() && nested->overrideSorting)
            continue;
        Number(c, counter, out, root);
    }
}
}  // namespace

// Appends hits unsorted; RaycastAll sorts once all canvases have been asked. Needs an active
// canvas on this same object.
void GraphicRaycaster::Raycast(Vector2 screenPoint, std::vector<RaycastResult>& results) const {
    auto* canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->IsActiveAndEnabled()) return;
    const Camera* cam = canvas->EventCamera();
    std::vector<std::pair<Graphic*, int>> graphics;
    int counter = 0;
    // Numbering comes before the filters below, so skipped graphics still use up a number and
    // depth stays true to the draw order.
    Number(transform(), counter, graphics, canvas);
    for (auto& [g, depth] : graphics) {
        if (!g->IsActiveAndEnabled() || !g->raycastTarget || g->IsDestroying()) continue;
        if (!CanvasGroup::BlocksRaycasts(g->transform())) continue;
        if (!g->Raycast(screenPoint, cam)) continue;
        RaycastResult r;
        r.gameObject = g->gameObject();
        r.screenPosition = screenPoint;
        ScreenPointToWorldPointInRectangle(g->rectTransform(), screenPoint, cam, r.worldPosition);
        r.sortingOrder = canvas->EffectiveSortingOrder();
        r.depth = depth;
        // Without an event camera the distance is 0. Graphic hits are ordered by sortingOrder and
        // depth, not by this.
        r.distance = cam ? Vector3::Distance(cam->transform()->Position(), r.worldPosition) : 0;
        results.push_back(r);
    }
}

void PhysicsRaycaster::Raycast(Vector2 screenPoint, std::vector<RaycastResult>& results) const {
    auto* cam = GetComponent<Camera>();
    if (!cam || !cam->IsActiveAndEnabled()) return;
    Ray ray = cam->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
    // The far clip plane bounds the ray, and a layer must be in both masks to be hit.
    for (const auto& hit : Physics::RaycastAll(ray, cam->farClipPlane, eventMask & cam->cullingMask)) {
        RaycastResult r;
        r.gameObject = hit.collider->gameObject();
        r.worldPosition = hit.point;
        r.screenPosition = screenPoint;
        r.distance = hit.distance;
        r.fromPhysics = true;
        results.push_back(r);
    }
}

// The system enabled last wins; when it goes inactive, the one enabled before it takes over. Null
// when none is active.
EventSystem* EventSystem::current() {
    for (auto it = g_systems.rbegin(); it != g_systems.rend(); ++it)
        if ((*it)->IsActiveAndEnabled()) return *it;
    return nullptr;
}

void EventSystem::OnEnable() {
    g_systems.push_back(this);
    // Each enabled system has a hook, but only the current one does work, so the same input is not
    // handled twice. The hook holds a Ref, not a bare this, and tests it before use.
    Ref<EventSystem> self(this);
    hookId_ = Engine::AddFrameHook(FramePhase::Input, [self] {
        if (self && EventSystem::current() == self.Get()) self->Process();
    });
}

void EventSystem::OnDisable() {
    std::erase(g_systems, this);
    Engine::RemoveFrameHook(hookId_);
    hookId_ = 0;
    // Sends exit to what is still hovered, so no object is left believing the pointer is over it.
    // The selection is kept.
    HandleEnterExit(nullptr);
}

// OnDeselect runs while selected_ still names the old object, OnSelect once it names the new one.
// Null just clears the selection.
void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (selected_.Get() == go) return;
    BaseEventData data;
    if (GameObject* old = selected_.Get())
        ExecuteEvents::Execute<IDeselectHandler>(old, data, &IDeselectHandler::OnDeselect);
    selected_ = go;
    if (go) ExecuteEvents::Execute<ISelectHandler>(go, data, &ISelectHandler::OnSelect);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
    std::vector<RaycastResult> graphics, physics;
    for (Canvas* c : Canvas::All()) {
        if (!c->IsActiveAndEnabled()) continue;
        for (auto* gr : c->GetComponents<GraphicRaycaster>())
            if (gr->IsActiveAndEnabled()) gr->Raycast(screenPoint, graphics);
    }
    // Higher canvas order first, then higher depth: order 5 depth 0 comes before order 0 depth 9.
    // The sort is stable, so full ties keep the order in which the canvases were visited.
    std::stable_sort(graphics.begin(), graphics.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.depth > b.depth;
    });
    std::vector<Camera*> cams = Camera::AllCameras();
    // Cameras drawn last are on top.
    std::reverse(cams.begin(), cams.end());
    for (Camera* cam : cams)
        for (auto* pr : cam->GetComponents<PhysicsRaycaster>())
            if (pr->IsActiveAndEnabled()) pr->Raycast(screenPoint, physics);
    // A graphic hit comes before a physics hit however near the collider is, so the UI shields the
    // world behind it.
    graphics.insert(graphics.end(), physics.begin(), physics.end());
    return graphics;
}

bool EventSystem::IsPointerOverGameObject() const {
    return pointer_.pointerEnter.Get() != nullptr;
}

// With root, panel and A hovered, a move to B in the same panel sends exit to A and enter to B;
// root and panel hear nothing. Null empties the hover list.
void EventSystem::HandleEnterExit(GameObject* newEnter) {
    // Exit what is no longer under the pointer, enter what newly is, sharing the common parents.
    std::vector<Ref<GameObject>> chain;
    // Runs from the hit object up to the root. Held as Refs because a handler called below may
    // destroy one of them.
    for (Transform* t = newEnter ? newEnter->transform() : nullptr; t; t = t->Parent())
        chain.emplace_back(t->gameObject());
    auto inChain = [&](GameObject* g) {
        return std::any_of(chain.begin(), chain.end(),
                           [g](const Ref<GameObject>& r) { return r.Get() == g; });
    };
    // A copy, so the list stays fixed while handlers run. It is stored root first, so the reverse
    // walk exits children before their parents.
    auto oldHovered = pointer_.hovered;
    for (auto it = oldHovered.rbegin(); it != oldHovered.rend(); ++it)
        if (GameObject* g = it->Get(); g && !inChain(g))
            ExecuteEvents::Execute<IPointerExitHandler>(g, pointer_, &IPointerExitHandler::OnPointerExit);
    std::vector<Ref<GameObject>> newHovered;
    // Walks the chain backwards: parents are entered before children, and the new list is root
    // first again.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        GameObject* g = it->Get();
        if (!g) continue;
        bool was = std::any_of(oldHovered.begin(), oldHovered.end(),
                               [g](const Ref<GameObject>& r) { return r.Get() == g; });
        if (!was)
            ExecuteEvents::Execute<IPointerEnterHandler>(g, pointer_, &IPointerEnterHandler::OnPointerEnter);
        newHovered.emplace_back(g);
    }
    // Written after the handlers have run, so during the calls they still see the old hovered list
    // and pointerEnter.
    pointer_.hovered = newHovered;
    pointer_.pointerEnter = newEnter;
}

void EventSystem::Process() {
    Vector2 pos;
    bool down, pressed, released;
    // A touch takes precedence over the mouse, and only the first touch is followed.
    if (Input::TouchCount() > 0) {
        Touch t = Input::GetTouch(0);
        pos = t.position;
        pressed = t.phase == TouchPhase::Began;
        released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        down = !released;
    } else {
        Vector3 m = Input::MousePosition();
        pos = {m.x, m.y};
        pressed = Input::GetMouseButtonDown(0);
        released = Input::GetMouseButtonUp(0);
        down = Input::GetMouseButton(0);
    }
    // Needs last frame's position, so it is computed before position is overwritten.
    pointer_.delta = pos - pointer_.position;
    pointer_.position = pos;
    auto hits = RaycastAll(pos);
    // No hit gives an empty result with a null gameObject, which the steps below take as pointing
    // at nothing.
    pointer_.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();

    // Press goes first because it sets pressPosition, pointerPress and pointerDrag, which the drag
    // step reads; release goes last because it clears them. Each step uses the one hit found
    // above.
    if (pressed) ProcessPress(true, false);
    ProcessMove();
    if (down || pressed) ProcessDrag();
    if (released) ProcessPress(false, true);
    wasDown_ = down;

    if (Input::GetAxis("Mouse ScrollWheel") != 0) {
        pointer_.scrollDelta = {0, Input::GetAxis("Mouse ScrollWheel")};
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(pointer_.pointerCurrentRaycast.gameObject.Get(),
                                                        pointer_, &IScrollHandler::OnScroll);
    }
    // Submit goes to the selected object itself, not up its parents.
    if (sendNavigationEvents && Input::GetKeyDown(KeyCode::Return))
        if (GameObject* sel = selected_.Get()) {
            BaseEventData data;
            ExecuteEvents::Execute<ISubmitHandler>(sel, data, &ISubmitHandler::OnSubmit);
        }
}

void EventSystem::ProcessMove() {
    HandleEnterExit(pointer_.pointerCurrentRaycast.gameObject.Get());
}

void EventSystem::ProcessPress(bool pressed, bool released) {
    GameObject* hit = pointer_.pointerCurrentRaycast.gameObject.Get();
    if (pressed) {
        pointer_.eligibleForClick = true;
        // Movement from before the press does not count as motion of a drag.
        pointer_.delta = {};
        pointer_.dragging = false;
        // Reset at each press. A handler of OnInitializePotentialDrag may clear it, and the drag
        // then begins without the distance test.
        pointer_.useDragThreshold = true;
        pointer_.pressPosition = pointer_.position;
        pointer_.pointerPressRaycast = pointer_.pointerCurrentRaycast;
        // Pressing somewhere else deselects what was selected.
        if (ExecuteEvents::GetEventHandler<ISelectHandler>(hit) != selected_.Get())
            SetSelectedGameObject(nullptr);
        // The object that takes pointer down becomes the pressed one. If there is none, the
        // nearest click handler stands in, so an object that handles only clicks can still be
        // clicked.
        GameObject* press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
            hit, pointer_, &IPointerDownHandler::OnPointerDown);
        if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
        float now = static_cast<float>(Time::UnscaledTime());
        // clickTime is the time of the last press, not of its release. Presses of one object at
        // 1.0, 1.2 and 1.6 seconds count 1, 2, 1, as the last gap of 0.4 is over the limit.
        if (press && press == pointer_.lastPress.Get() && now - pointer_.clickTime < 0.3f)
            ++pointer_.clickCount;
        else
            pointer_.clickCount = 1;
        pointer_.clickTime = now;
        pointer_.pointerPress = press;
        pointer_.rawPointerPress = hit;
        // Only remembered here; ProcessDrag begins the drag once the pointer has moved far enough.
        pointer_.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
        if (GameObject* drag = pointer_.pointerDrag.Get())
            ExecuteEvents::Execute<IInitializePotentialDragHandler>(
                drag, pointer_, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    }
    if (released) {
        // Pointer up goes to the object that was pressed, wherever the pointer is now.
        if (GameObject* press = pointer_.pointerPress.Get())
            ExecuteEvents::Execute<IPointerUpHandler>(press, pointer_, &IPointerUpHandler::OnPointerUp);
        // A click needs the release to resolve to the pressed object. Sliding between two plain
        // children of one button still clicks; letting go over another button does not.
        GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
        // Read again, since the handler just called may have destroyed the object.
        GameObject* press = pointer_.pointerPress.Get();
        if (press && press == clickHandler && pointer_.eligibleForClick) {
            ExecuteEvents::Execute<IPointerClickHandler>(press, pointer_,
                                                         &IPointerClickHandler::OnPointerClick);
        } else if (pointer_.pointerDrag && pointer_.dragging) {
            // Reached because a drag clears eligibleForClick. The drop goes to what lies under the
            // pointer, before the dragged object hears the end of its drag.
            ExecuteEvents::ExecuteHierarchy<IDropHandler>(hit, pointer_, &IDropHandler::OnDrop);
        }
        if (GameObject* drag = pointer_.pointerDrag.Get(); drag && pointer_.dragging)
            ExecuteEvents::Execute<IEndDragHandler>(drag, pointer_, &IEndDragHandler::OnEndDrag);
        pointer_.eligibleForClick = false;
        // Copied before pointerPress is cleared: the next press compares against it to count
        // repeated clicks.
        pointer_.lastPress = pointer_.pointerPress;
        pointer_.pointerPress = nullptr;
        pointer_.rawPointerPress = nullptr;
        pointer_.dragging = false;
        pointer_.pointerDrag = nullptr;
    }
}

void EventSystem::ProcessDrag() {
    GameObject* drag = pointer_.pointerDrag.Get();
    if (!drag) return;
    bool began = false;
    if (!pointer_.dragging) {
        float threshold = static_cast<float>(pixelDragThreshold);
        // Compares squared lengths. With a threshold of 10, a move of (6, 8) gives 36 + 64 = 100
        // and begins the drag; (6, 7) gives 85 and does not.
        bool past = (pointer_.pressPosition - pointer_.position).SqrMagnitude() >= threshold * threshold;
        if (pointer_.useDragThreshold && !past) return;
        // Handlers of OnBeginDrag still see dragging as false.
        ExecuteEvents::Execute<IBeginDragHandler>(drag, pointer_, &IBeginDragHandler::OnBeginDrag);
        pointer_.dragging = true;
        began = true;
        // A drag is no click, also on an object that takes both.
        pointer_.eligibleForClick = false;
    }
    // The pressed object hears its pointer go up now, when it is not the one dragged.
    if (GameObject* press = pointer_.pointerPress.Get(); press && press != pointer_.pointerDrag.Get()) {
        ExecuteEvents::Execute<IPointerUpHandler>(press, pointer_, &IPointerUpHandler::OnPointerUp);
        // With this cleared, the release step sends no second pointer up and no click.
        pointer_.pointerPress = nullptr;
        pointer_.rawPointerPress = nullptr;
    }
    // Drag events tell of movement: none while the pointer is held still.
    if (GameObject* dragged = pointer_.pointerDrag.Get(); dragged && (began || pointer_.IsPointerMoving()))
        ExecuteEvents::Execute<IDragHandler>(dragged, pointer_, &IDragHandler::OnDrag);
}

void Selectable::ColorBlock::Fields(FieldVisitor& f) {
    f.Field("normalColor", normalColor);
    f.Field("highlightedColor", highlightedColor);
    f.Field("pressedColor", pressedColor);
    f.Field("selectedColor", selectedColor);
    f.Field("disabledColor", disabledColor);
    f.Field("colorMultiplier", colorMultiplier);
    f.Field("fadeDuration", fadeDuration);
}

// The part shared by derived classes, which call it from their own Fields.
void Selectable::SelectableFields(FieldVisitor& f) {
    f.Field("interactable", interactable_);
    f.Field("transition", transition);
    f.Field("colors", colors);
    f.Field("targetGraphic", targetGraphic);
}

void Selectable::Awake() {
    // A target that is already set is kept; otherwise the graphic on this object is tinted.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    UpdateTint();
}

void Selectable::SetInteractable(bool v) {
    interactable_ = v;
    // Drops a press in progress, so the control does not come back looking pressed when it is made
    // interactable again.
    if (!v) pressed_ = false;
    UpdateTint();
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::IsInteractable(transform());
}

void Selectable::UpdateTint() {
    if (transition != Transition::ColorTint || !targetGraphic) return;
    // The first match wins, so a control that is both selected and hovered shows the highlighted
    // colour, and a disabled one ignores the other flags.
    Color c = !IsInteractable() ? colors.disabledColor
              : pressed_        ? colors.pressedColor
              : hovered_        ? colors.highlightedColor
              : selected_       ? colors.selectedColor
                                : colors.normalColor;
    targetGraphic->CrossFadeColor(c * colors.colorMultiplier, colors.fadeDuration, true, true);
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    // Selecting runs OnSelect, which tints too; the UpdateTint after pressed_ is set then has the
    // last word.
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
    pressed_ = true;
    UpdateTint();
}

// Taken even when not interactable, so a control disabled while held still lets go.
void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    UpdateTint();
}

// Hover is tracked while disabled too, so the next UpdateTint after enabling picks the right
// colour.
void Selectable::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
    UpdateTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    hovered_ = false;
    UpdateTint();
}

void Selectable::OnSelect(BaseEventData&) {
    selected_ = true;
    UpdateTint();
}

void Selectable::OnDeselect(BaseEventData&) {
    selected_ = false;
    UpdateTint();
}

void Button::Press() {
    // Clicks, submits and calls from code all pass this one check.
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    Press();
}

void Button::OnSubmit(BaseEventData&) {
    Press();
}

void Toggle::Fields(FieldVisitor& f) {
    SelectableFields(f);
    // Goes straight to the field, without events or the group rule; Start then applies the group
    // and the check mark.
    f.Field("isOn", isOn_);
    f.Field("graphic", graphic);
    f.Field("group", group);
}

void Toggle::Start() {
    if (group) {
        group->RegisterToggle(this);
        // If A and B of one group both begin on, A starts alone and stays on; when B starts, A is
        // switched off. The toggle started last wins.
        if (isOn_) group->NotifyToggleOn(this, true);
    }
    UpdateGraphic();
}

void Toggle::OnDestroy() {
    if (group) group->UnregisterToggle(this);
}

void Toggle::SetIsOn(bool v) {
    Set(v, true);
}
void Toggle::SetIsOnWithoutNotify(bool v) {
    Set(v, false);
}

// The one place that changes isOn_ after loading. An unchanged value returns early, which also
// ends the calls that go back and forth between toggle and group.
void Toggle::Set(bool v, bool notify) {
    if (isOn_ == v) return;
    // A group that may not be empty keeps its last toggle on.
    if (!v && group && group->IsActiveAndEnabled() && !group->allowSwitchOff) {
        // With A the only one on, switching A off finds no other and is refused. When B has just
        // come on, B is found and A may go off.
        bool another = false;
        for (Toggle* t : group->ActiveToggles())
            if (t != this) another = true;
        if (!another) return;
    }
    // Set before the group is told: each toggle the group switches off looks for another that is
    // on, and must find this one.
    isOn_ = v;
    UpdateGraphic();
    if (v && group && group->IsActiveAndEnabled()) group->NotifyToggleOn(this, notify);
    // The others have fired by now: turning B on while A is on gives A's false first, then B's
    // true.
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::UpdateGraphic() {
    // Hides the mark by alpha, with no fade; the graphic stays enabled.
    if (graphic) graphic->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, 0, true);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnSubmit(BaseEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn_);
}

void ToggleGroup::RegisterToggle(Toggle* t) {
    for (auto& r : toggles_)
        if (r.Get() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    // Also drops entries whose toggle is gone.
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.Get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    // The toggle may not have run Start yet. Unless it is listed, the others would not find it
    // among the active toggles and would refuse to go off.
    RegisterToggle(on);
    // Loops over a copy, since listeners fired from here may add or remove toggles.
    for (auto& r : std::vector<Ref<Toggle>>(toggles_))
        if (Toggle* t = r.Get(); t && t != on && t->isOn()) {
            if (notify)
                t->SetIsOn(false);
            else
                t->SetIsOnWithoutNotify(false);
        }
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool old = allowSwitchOff;
    // Lifted for the loop, or the last toggle left on would refuse to go off. Listeners that run
    // meanwhile see it as true.
    allowSwitchOff = true;
    for (auto& r : std::vector<Ref<Toggle>>(toggles_))
        if (Toggle* t = r.Get()) {
            if (notify)
                t->SetIsOn(false);
            else
                t->SetIsOnWithoutNotify(false);
        }
    allowSwitchOff = old;
}

// Active here means switched on; whether the toggle's object is active is not checked.
std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (Toggle* t = r.Get(); t && t->isOn()) out.push_back(t);
    return out;
}

}  // namespace engine
