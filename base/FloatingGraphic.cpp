/*
 * Moves a UI element with the pointer and snaps it to one edge of its parent. Start finds the root
 * canvas and snaps once; OnDrag then shifts the anchored position by each pointer delta.
 * AdhereEdge only chooses a target and a callback, and the Move coroutine applies both after a
 * frame.
 */
#include "base/FloatingGraphic.h"

#include "engine/core/GameObject.h"

namespace ARDEO::MODULE {

engine::RectTransform* FloatingGraphic::rectTransform() {
    if (!_rectTransform) _rectTransform = dynamic_cast<engine::RectTransform*>(transform());
    return _rectTransform.Get();
}

void FloatingGraphic::Start() {
    _canvas = transform()->Root()->gameObject()->GetComponent<engine::Canvas>();
    AdhereEdge();
}

void FloatingGraphic::OnDrag(engine::PointerEventData& eventData) {
    engine::RectTransform* rect = rectTransform();
    if (!rect || !eventData.IsPointerMoving()) return;
    // Pointer pixels to canvas units, so the element stays under the finger.
    float scale = _canvas ? _canvas->ScaleFactor() : 1.0f;
    // Dividing by a zero scale would give an unusable position, and a negative one would reverse
    // the drag.
    if (scale <= 0) scale = 1.0f;
    rect->SetAnchoredPosition(rect->AnchoredPosition() + eventData.delta / scale);
}

void FloatingGraphic::OnInitializePotentialDrag(engine::PointerEventData& eventData) {
    if (OnPotentialDrag) OnPotentialDrag(eventData);
}

void FloatingGraphic::AdhereEdge() {
    engine::RectTransform* rect = rectTransform();
    auto* parent = rect ? dynamic_cast<engine::RectTransform*>(rect->Parent()) : nullptr;
    if (!parent) return;
    engine::Rect area = parent->GetRect();
    float w = area.width, h = area.height;
    engine::Vector2 p = rect->AnchoredPosition();

    // The edges are taken at half the parent's size from zero. With an 800 by 600 parent, no
    // offset and p at (300, 100), side is (400, 100), 100 away, and vertical is (300, 300), 200
    // away, so the element goes right.
    engine::Vector2 side =
        p.x <= 0 ? engine::Vector2{offset.x - w / 2, p.y} : engine::Vector2{w / 2 + offset.z, p.y};
    engine::Vector2 vertical =
        p.y <= 0 ? engine::Vector2{p.x, offset.w - h / 2} : engine::Vector2{p.x, h / 2 + offset.y};
    if (engine::Vector2::Distance(side, p) <= engine::Vector2::Distance(vertical, p))
        StartCoroutine(Move(side, p.x <= 0 ? OnAdhereLeft : OnAdhereRight));
    else
        StartCoroutine(Move(vertical, p.y <= 0 ? OnAdhereDown : OnAdhereUp));
}

engine::Routine FloatingGraphic::Move(engine::Vector2 target, AdhereCallback callback) {
    co_await engine::NextFrame{};
    // Fetched after the wait, not carried across it; a null result drops both the move and the
    // callback.
    engine::RectTransform* rect = rectTransform();
    if (!rect) co_return;
    rect->SetAnchoredPosition(target);
    if (callback) callback(rect);
}

}  // namespace ARDEO::MODULE
