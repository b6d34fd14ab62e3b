/*
 * Gathers the children a layout group arranges and writes their places, leaving the arrangement
 * itself to derived classes. The horizontal calculation collects the children, so it has to run
 * before RectChildren is read for either axis. Derived classes report their totals through
 * SetLayoutInputForAxis and put children down through SetChildAlongAxis, which ends in Place.
 * Place remembers what it set on each child, and the rebuilder's change-only pass relies on that
 * memory.
 */
#include "engine/ui/LayoutGroup.h"

#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {

// Registered for its whole life, not just while enabled: the rebuilder passes over inactive
// groups, and the destructor must take the raw pointer out again.
LayoutGroup::LayoutGroup() {
    LayoutRebuilder::Track(this);
}
LayoutGroup::~LayoutGroup() {
    LayoutRebuilder::Untrack(this);
}

void LayoutGroup::LayoutGroupFields(FieldVisitor& f) {
    f.Field("padding", padding);
    f.Field("childAlignment", childAlignment);
}

// References that no longer resolve are dropped, so the list can be shorter than the one the
// calculation stored.
std::vector<RectTransform*> LayoutGroup::RectChildren() const {
    std::vector<RectTransform*> out;
    for (auto& r : rectChildren_)
        if (RectTransform* rect = r.Get()) out.push_back(rect);
    return out;
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    rectChildren_.clear();
    std::unordered_set<uint64_t> present;
    if (RectTransform* self = rectTransform()) {
        for (int i = 0; i < self->ChildCount(); ++i) {
            auto* child = dynamic_cast<RectTransform*>(self->GetChild(i));
            if (!child || !child->gameObject()->ActiveInHierarchy() || LayoutUtility::IgnoresLayout(child))
                continue;
            rectChildren_.emplace_back(child);
            present.insert(child->GetInstanceID());
        }
    }
    // A child that left the layout is placed afresh when it comes back.
    std::erase_if(placed_, [&present](const auto& e) { return !present.count(e.first); });
}

void LayoutGroup::SetDirty() {
    if (RectTransform* rect = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rect);
}

void LayoutGroup::LateUpdate() {
    LayoutRebuilder::UpdateLayouts();
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// A width of 200, children needing 100 and paddings of 10 leave a surplus of 80; centred, they
// start at 10 + 40 = 50. When the children need more than there is, the surplus is negative and
// centred or end-aligned ones start before the padding.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    RectTransform* self = rectTransform();
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    float available = self ? AxisOf(self->Size(), axis) : 0;
    float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    SetAxis(totalMin_, axis, totalMin);
    SetAxis(totalPreferred_, axis, totalPreferred);
    SetAxis(totalFlexible_, axis, totalFlexible);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
    Place(child, axis, pos, 0, false);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    Place(child, axis, pos, size, true);
}

void LayoutGroup::Place(RectTransform* child, int axis, float pos, float size, bool setSize) {
    if (!child || axis < 0 || axis > 1) return;
    float s = setSize ? size : AxisOf(child->SizeDelta(), axis);
    // With pos 10, size 40 and pivot 0.5, x becomes 10 + 20 = 30 and y becomes -10 - 20 = -30.
    float pivot = AxisOf(child->Pivot(), axis);
    // Measured from the top left corner: x grows right, y grows down the parent.
    float p = axis == 0 ? pos + s * pivot : -pos - s * (1 - pivot);
    Placed& last = placed_[child->GetInstanceID()];
    // The comparison is with the remembered values, not the child's present ones, so a child moved
    // by other code does not count as a change. A new entry has its set flags false, so a first
    // placement does.
    if (LayoutRebuilder::OnlyChanges()) {
        if (last.set[axis] && last.position[axis] == p && last.size[axis] == s) return;
        LayoutRebuilder::NoteChange();
    }
    last.set[axis] = true;
    last.position[axis] = p;
    last.size[axis] = s;
    const Vector2 topLeft{0, 1};
    // The anchors go first: once they coincide, the size delta is the child's actual size. Each
    // setter reapplies the child's whole subtree, hence the checks for equal values.
    if (child->AnchorMin() != topLeft) child->SetAnchorMin(topLeft);
    if (child->AnchorMax() != topLeft) child->SetAnchorMax(topLeft);
    Vector2 sizeDelta = child->SizeDelta();
    if (setSize && AxisOf(sizeDelta, axis) != s) {
        SetAxis(sizeDelta, axis, s);
        child->SetSizeDelta(sizeDelta);
    }
    Vector2 anchored = child->AnchoredPosition();
    if (AxisOf(anchored, axis) != p) {
        SetAxis(anchored, axis, p);
        child->SetAnchoredPosition(anchored);
    }
}

}  // namespace engine
