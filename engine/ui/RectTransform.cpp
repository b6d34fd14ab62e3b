/*
 * Keeps a rect's place as anchors, pivot, anchored position and size delta, and derives the
 * transform's local position from them. Setters change the stored values and then call Apply,
 * which writes the local position and goes on to the rect children, whose places depend on this
 * one. In the other direction, OnLocalChanged turns a local position set elsewhere back into an
 * anchored position, and applying_ tells the two apart. The size is not stored: Size works it out
 * through the parent chain at each call.
 */
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
const RectTransform* ParentRect(const Transform* t) {
    return dynamic_cast<const RectTransform*>(t->Parent());
}
}  // namespace

// Without a rect parent this is zero, so the anchors have no effect and Size is just the size
// delta.
Vector2 RectTransform::ParentSize() const {
    const RectTransform* p = ParentRect(this);
    return p ? p->Size() : Vector2::Zero();
}

Vector2 RectTransform::ParentRectMin() const {
    const RectTransform* p = ParentRect(this);
    return p ? p->GetRect().Min() : Vector2::Zero();
}

// The point between the anchors, as a fraction of the parent, that the anchored position is
// measured from: anchors 0.2 and 0.6 with pivot 0.5 give 0.4.
Vector2 RectTransform::AnchorReference() const {
    return {anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
            anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
}

// In a parent 400 wide, anchors 0 and 1 with a delta of -20 give 380; with equal anchors the delta
// is the size itself.
Vector2 RectTransform::Size() const {
    Vector2 ps = ParentSize();
    return {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
            ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

// The pivot is the origin of the rect's own space: width 100 with pivot 0.25 runs from -25 to 75.
Rect RectTransform::GetRect() const {
    Vector2 s = Size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// For a parent 400 wide with a centred pivot, a child anchored at its right edge with anchored x
// -30 lands at -200 + 400 - 30 = 170. Depth (z) is kept. The loop passes over children with plain
// transforms, and so over rects below those.
void RectTransform::Apply() {
    Vector2 ps = ParentSize(), pmin = ParentRectMin(), ref = AnchorReference();
    Vector3 lp = LocalPosition();
    // Keeps OnLocalChanged from recomputing the anchored position out of a value just derived from
    // it.
    applying_ = true;
    SetLocalPosition(
        {pmin.x + ps.x * ref.x + anchoredPosition_.x, pmin.y + ps.y * ref.y + anchoredPosition_.y, lp.z});
    applying_ = false;
    for (int i = 0; i < ChildCount(); ++i)
        if (auto* child = dynamic_cast<RectTransform*>(GetChild(i))) child->Apply();
}

// The inverse of Apply for x and y; anchors, pivot and size stay as they are.
void RectTransform::SyncAnchoredFromLocal() {
    Vector2 ps = ParentSize(), pmin = ParentRectMin(), ref = AnchorReference();
    Vector3 lp = LocalPosition();
    anchoredPosition_ = {lp.x - pmin.x - ps.x * ref.x, lp.y - pmin.y - ps.y * ref.y};
}

void RectTransform::OnLocalChanged() {
    if (!applying_) SyncAnchoredFromLocal();
}

// The anchored values are kept under the new parent, and the local position follows from them.
void RectTransform::OnParentChanged() {
    Apply();
}

void RectTransform::CopyFrom(const Transform& other) {
    // The base copy comes first, so whatever it does to the anchored position is overwritten
    // below. From a plain transform only x and y are taken, and anchors, pivot and size delta keep
    // their values.
    Transform::CopyFrom(other);
    if (auto* r = dynamic_cast<const RectTransform*>(&other)) {
        anchorMin_ = r->anchorMin_;
        anchorMax_ = r->anchorMax_;
        pivot_ = r->pivot_;
        anchoredPosition_ = r->anchoredPosition_;
        sizeDelta_ = r->sizeDelta_;
    } else {
        Vector3 lp = other.LocalPosition();
        anchoredPosition_ = {lp.x, lp.y};
    }
}

void RectTransform::SetAnchorMin(Vector2 v) {
    anchorMin_ = v;
    Apply();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    anchorMax_ = v;
    Apply();
}
void RectTransform::SetPivot(Vector2 v) {
    // Moving the pivot keeps the rectangle where it is, as the editor does when code sets it.
    Vector2 s = Size();
    Vector2 d{(v.x - pivot_.x) * s.x, (v.y - pivot_.y) * s.y};
    pivot_ = v;
    anchoredPosition_ +=
        Vector2(d.x * (1 - (anchorMax_.x - anchorMin_.x)), d.y * (1 - (anchorMax_.y - anchorMin_.y)));
    Apply();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    anchoredPosition_ = v;
    Apply();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    sizeDelta_ = v;
    Apply();
}

// The lower left corner measured from the lower left anchor; the parent's size cancels out, so it
// is not needed.
Vector2 RectTransform::OffsetMin() const {
    return {anchoredPosition_.x - sizeDelta_.x * pivot_.x, anchoredPosition_.y - sizeDelta_.y * pivot_.y};
}
Vector2 RectTransform::OffsetMax() const {
    return {anchoredPosition_.x + sizeDelta_.x * (1 - pivot_.x),
            anchoredPosition_.y + sizeDelta_.y * (1 - pivot_.y)};
}
// Moves the lower left corner and leaves the upper right one. With pivot 0.5, anchored 0 and delta
// 100 the offsets are -50 and 50; setting -30 makes d 20, the delta 80 and the anchored position
// 10, which gives -30 and 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 d = v - OffsetMin();
    sizeDelta_ -= d;
    anchoredPosition_ += Vector2(d.x * (1 - pivot_.x), d.y * (1 - pivot_.y));
    Apply();
}
void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 d = v - OffsetMax();
    sizeDelta_ += d;
    anchoredPosition_ += Vector2(d.x * pivot_.x, d.y * pivot_.y);
    Apply();
}

// In a parent 400 wide with anchors 0 and 1, asking for 300 stores a delta of -100. A stretched
// rect holds that size only until its parent is resized.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Vector2 ps = ParentSize();
    if (axis == Axis::Horizontal)
        sizeDelta_.x = size - ps.x * (anchorMax_.x - anchorMin_.x);
    else
        sizeDelta_.y = size - ps.y * (anchorMax_.y - anchorMin_.y);
    Apply();
}

// Right edge, inset 10, size 50, pivot 0.5: both anchors go to 1 and the anchored x is -10 - 25 =
// -35, so the rect spans -60 to -10 from that edge. The other axis is untouched.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    bool horizontal = edge == Edge::Left || edge == Edge::Right;
    bool fromEnd = edge == Edge::Right || edge == Edge::Top;
    float a = fromEnd ? 1.0f : 0.0f;
    if (horizontal) {
        anchorMin_.x = anchorMax_.x = a;
        sizeDelta_.x = size;
        anchoredPosition_.x = fromEnd ? -inset - size * (1 - pivot_.x) : inset + size * pivot_.x;
    } else {
        anchorMin_.y = anchorMax_.y = a;
        sizeDelta_.y = size;
        anchoredPosition_.y = fromEnd ? -inset - size * (1 - pivot_.y) : inset + size * pivot_.y;
    }
    Apply();
}

void RectTransform::Stretch() {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    anchoredPosition_ = {0, 0};
    Apply();
}

// Clockwise from the lower left, with y upwards; GetWorldCorners keeps the same order.
std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = GetRect();
    return {Vector3(r.XMin(), r.YMin(), 0), Vector3(r.XMin(), r.YMax(), 0), Vector3(r.XMax(), r.YMax(), 0),
            Vector3(r.XMax(), r.YMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto c = GetLocalCorners();
    Matrix4x4 m = LocalToWorldMatrix();
    for (auto& p : c) p = m.MultiplyPoint3x4(p);
    return c;
}

void RectTransform::Fields(FieldVisitor& f) {
    f.Field("anchorMin", anchorMin_);
    f.Field("anchorMax", anchorMax_);
    f.Field("pivot", pivot_);
    f.Field("anchoredPosition", anchoredPosition_);
    f.Field("sizeDelta", sizeDelta_);
    // Reading writes the members without their setters, so the local position is brought up to
    // date once, after the last of them.
    if (f.IsReading()) Apply();
}

}  // namespace engine
