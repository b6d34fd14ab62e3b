/*
 * Turns drags, wheel steps and leftover speed into changes of the content's anchored position,
 * working from two rectangles measured in the view's space. UpdateBounds() takes the measurements
 * and CalculateOffset() compares them, so the bounds have to be fresh before an offset is asked
 * for. Pointer handlers move the content at once, while LateUpdate() does the gliding and
 * springing, derives velocity from a drag and reports changes. The normalised position is computed
 * from the same bounds on request and is not stored.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {
namespace {

// Axis 0 is x and axis 1 is y, which lets the code below treat both directions in one loop.
float Get(Vector2 v, int axis) {
    return LayoutGroup::AxisOf(v, axis);
}
void Set(Vector2& v, int axis, float value) {
    LayoutGroup::SetAxis(v, axis, value);
}

// A critically damped spring towards target; speed is carried from call to call.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    // Keeps the division below finite when the elasticity is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x). It stays between 0 and 1 however large the step, so a long frame
    // cannot make the spring blow up.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot.
    if ((target - current > 0) == (output > target)) {
        output = target;
        speed = dt > 0 ? (output - target) / dt : 0;
    }
    return output;
}

}  // namespace

// Covers the settings only; velocity, the drag flag and the previous bounds are running state and
// stay out.
void ScrollRect::Fields(FieldVisitor& f) {
    f.Field("content", content);
    f.Field("viewport", viewport);
    f.Field("horizontal", horizontal);
    f.Field("vertical", vertical);
    f.Field("movementType", movementType);
    f.Field("elasticity", elasticity);
    f.Field("inertia", inertia);
    f.Field("decelerationRate", decelerationRate);
    f.Field("scrollSensitivity", scrollSensitivity);
}

// Null when no viewport is set and the object's own transform is not a RectTransform, which is why
// UpdateBounds() tests the result.
RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return rectTransform();
}

// The nearest enabled canvas decides, starting at this object and going up; a disabled one is
// passed over.
const Camera* ScrollRect::EventCamera() const {
    for (Transform* t = transform(); t; t = t->Parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->Enabled()) return c->EventCamera();
    return nullptr;
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = ViewRect();
    viewBounds_ = view ? view->GetRect() : Rect{};
    RectTransform* c = content.Get();
    if (!c || !view) {
        contentBounds_ = {};
        return;
    }
    Vector2 min, max;
    // Going through world space takes in scale and rotation between content and view; the loop
    // then boxes the four corners along the view's axes.
    auto corners = c->GetWorldCorners();
    for (size_t i = 0; i < corners.size(); ++i) {
        Vector3 p = view->InverseTransformPoint(corners[i]);
        if (i == 0 || p.x < min.x) min.x = p.x;
        if (i == 0 || p.y < min.y) min.y = p.y;
        if (i == 0 || p.x > max.x) max.x = p.x;
        if (i == 0 || p.y > max.y) max.y = p.y;
    }
    Vector2 size = max - min, center = (min + max) * 0.5f;
    // Content smaller than the view counts as the view's size, grown about its pivot: it rests where
    // its pivot puts it instead of anywhere inside.
    Vector2 pivot = c->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        float excess = Get(viewBounds_.Size(), axis) - Get(size, axis);
        if (excess > 0) {
            // Keeps the pivot's point fixed while the box grows. For a view 100 wide, content 60
            // wide and pivot 0, the excess is 40 and the centre moves by +20, so the left edge
            // stays where it was.
            Set(center, axis, Get(center, axis) - excess * (Get(pivot, axis) - 0.5f));
            Set(size, axis, Get(viewBounds_.Size(), axis));
        }
    }
    contentBounds_ = {center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
}

// UpdateBounds() has made the content box at least as large as the view, so at most one side per
// axis can show a gap. With a view from 0 to 100 and content that would land at 10 to 210, the
// offset is -10.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Vector2 min = contentBounds_.Min() + delta, max = contentBounds_.Max() + delta;
    if (horizontal) {
        if (min.x > viewBounds_.XMin())
            offset.x = viewBounds_.XMin() - min.x;
        else if (max.x < viewBounds_.XMax())
            offset.x = viewBounds_.XMax() - max.x;
    }
    if (vertical) {
        if (max.y < viewBounds_.YMax())
            offset.y = viewBounds_.YMax() - max.y;
        else if (min.y > viewBounds_.YMin())
            offset.y = viewBounds_.YMin() - min.y;
    }
    return offset;
}

// Starts at 0 and approaches viewSize without reaching it, keeping the sign of the input. In a
// view of 100, a pull of 100 gives (1 - 1 / 1.55) * 100, about 35.5.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           Mathf::Sign(overStretching);
}

// A locked axis keeps its present value, so callers may compute both. The bounds are measured
// again only if the content moved.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vector2 now = c->AnchoredPosition();
    if (!horizontal) position.x = now.x;
    if (!vertical) position.y = now.y;
    if (position != now) {
        c->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    // Pressing on gliding content stops it, even if no drag follows.
    velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsActive()) return;
    UpdateBounds();
    pointerStartLocalCursor_ = {};
    ScreenPointToLocalPointInRectangle(ViewRect(), e.position, EventCamera(), pointerStartLocalCursor_);
    // OnDrag() works from this fixed start instead of adding up small moves, so rounding and edge
    // corrections do not pile up. IsActive() has already checked that content is set.
    contentStartPosition_ = content->AnchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != PointerButton::Left || !IsActive()) return;
    Vector2 cursor;
    if (!ScreenPointToLocalPointInRectangle(ViewRect(), e.position, EventCamera(), cursor)) return;
    UpdateBounds();
    Vector2 position = contentStartPosition_ + (cursor - pointerStartLocalCursor_);
    // CalculateOffset() takes a move relative to where the content is now, not to where the drag
    // began.
    Vector2 offset = CalculateOffset(position - content->AnchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        // Past the edge the content follows the finger less and less.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.width);
        // The offset has just put the content on the edge; subtracting the damped part lets it go
        // past again. A pull 100 beyond the edge of a view 100 high ends about 35.5 beyond it.
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    // Velocity is left alone, so LateUpdate() can carry the content on from here.
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!IsActive()) return;
    LayoutRebuilder::UpdateLayouts();
    UpdateBounds();
    Vector2 delta = e.scrollDelta;
    // A wheel turned up shows what is above: the content moves down.
    delta.y = -delta.y;
    if (vertical && !horizontal) {
        // With one free axis the stronger wheel direction drives it, so a sideways wheel also
        // scrolls a vertical list.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = content->AnchoredPosition() + delta * scrollSensitivity;
    // Only the clamped type is corrected here; an elastic one may pass the edge and is pulled back
    // by LateUpdate().
    if (movementType == MovementType::Clamped)
        position += CalculateOffset(position - content->AnchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    // Pending layout may still resize the content, so it has to run before the bounds are
    // measured.
    LayoutRebuilder::UpdateLayouts();
    UpdateBounds();
    float dt = Time::UnscaledDeltaTime();
    Vector2 offset = CalculateOffset({});
    if (dt > 0 && !dragging_ && (offset != Vector2{} || velocity != Vector2{})) {
        Vector2 position = c->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // Each axis is handled alone: one can spring back while the other still glides. The
            // spring works even with inertia off.
            if (movementType == MovementType::Elastic && Get(offset, axis) != 0) {
                float speed = Get(velocity, axis);
                float now = Get(position, axis);
                Set(position, axis, SmoothDamp(now, now + Get(offset, axis), speed, elasticity, dt));
                if (std::fabs(speed) < 1) speed = 0;
                Set(velocity, axis, speed);
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate. At 0.135, a
                // speed of 1000 is about 367 after half a second and 135 after a full one; below 1
                // it is cut to zero so the motion ends.
                float v = Get(velocity, axis) * std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                Set(velocity, axis, v);
                Set(position, axis, Get(position, axis) + v * dt);
            } else {
                Set(velocity, axis, 0);
            }
        }
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - c->AnchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        // The speed since the last recorded position is blended in gradually, a fifth of the way
        // at a dt of 0.02, so one jerky frame does not decide the glide after release.
        Vector2 dragVelocity = (c->AnchoredPosition() - prevPosition_) / dt;
        velocity = Vector2::Lerp(velocity, dragVelocity, dt * 10);
    }
    if (viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ ||
        c->AnchoredPosition() != prevPosition_) {
        // A listener may destroy this component, so the reference is tested before members are
        // touched again.
        Ref<ScrollRect> self(this);
        onValueChanged.Invoke(normalizedPosition());
        // What a listener moved counts as seen.
        if (self) UpdatePrevData();
    }
}

// Without this, a rect disabled in mid-drag would come back still dragging or gliding.
void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity = {};
}

void ScrollRect::UpdatePrevData() {
    RectTransform* c = content.Get();
    prevPosition_ = c ? c->AnchoredPosition() : Vector2{};
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
}

float ScrollRect::NormalizedOnAxis(int axis) {
    UpdateBounds();
    float contentSize = Get(contentBounds_.Size(), axis), viewSize = Get(viewBounds_.Size(), axis);
    float contentMin = Get(contentBounds_.Min(), axis), viewMin = Get(viewBounds_.Min(), axis);
    // With nothing to scroll the division would be by zero or less, so the answer is one end or
    // the other.
    if (contentSize <= viewSize || Mathf::Approximately(contentSize, viewSize))
        return viewMin > contentMin ? 1.0f : 0.0f;
    // With content 300 long, a view of 100 and the content starting 50 before the view, this is 50
    // / 200 = 0.25.
    return (viewMin - contentMin) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedOnAxis(float value, int axis) {
    RectTransform* c = content.Get();
    if (!c) return;
    LayoutRebuilder::UpdateLayouts();
    UpdateBounds();
    float hidden = Get(contentBounds_.Size(), axis) - Get(viewBounds_.Size(), axis);
    // The inverse of NormalizedOnAxis(): 0.25 with 200 hidden puts the content's start 50 before
    // the view's. The value is not limited to 0..1.
    float wantedMin = Get(viewBounds_.Min(), axis) - value * hidden;
    Vector2 position = c->AnchoredPosition();
    float target = Get(position, axis) + wantedMin - Get(contentBounds_.Min(), axis);
    if (std::fabs(Get(position, axis) - target) > 0.01f) {
        Set(position, axis, target);
        // Set directly and not through SetContentAnchoredPosition(), so it also moves an axis the
        // user cannot scroll. Clearing the speed keeps an old glide from carrying the content off
        // again.
        c->SetAnchoredPosition(position);
        Set(velocity, axis, 0);
        UpdateBounds();
    }
}

Vector2 ScrollRect::normalizedPosition() {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
}
void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedOnAxis(value.x, 0);
    SetNormalizedOnAxis(value.y, 1);
}
float ScrollRect::horizontalNormalizedPosition() {
    return NormalizedOnAxis(0);
}
void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetNormalizedOnAxis(value, 0);
}
float ScrollRect::verticalNormalizedPosition() {
    return NormalizedOnAxis(1);
}
void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalizedOnAxis(value, 1);
}

}  // namespace engine
