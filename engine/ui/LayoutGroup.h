#pragma once
// The base of the layout groups: places the active children of its rect that take part in layout, and
// reports the sizes that needs to its own parent's layout.
#include <unordered_map>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

class LayoutGroup : public MonoBehaviour, public ILayoutElement, public ILayoutGroup {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    RectTransform* rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }
    // Active children with rect transforms that do not ignore layout, in sibling order, as the last
    // horizontal calculation found them.
    std::vector<RectTransform*> RectChildren() const;

    void CalculateLayoutInputHorizontal() override;
    float MinWidth() const override { return totalMin_.x; }
    float PreferredWidth() const override { return totalPreferred_.x; }
    float FlexibleWidth() const override { return totalFlexible_.x; }
    float MinHeight() const override { return totalMin_.y; }
    float PreferredHeight() const override { return totalPreferred_.y; }
    float FlexibleHeight() const override { return totalFlexible_.y; }
    int LayoutPriority() const override { return 0; }

    // Asks for the layout this group is part of to be redone in full.
    void SetDirty();
    void OnEnable() override { SetDirty(); }
    void LateUpdate() override;

    static float AxisOf(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
    static void SetAxis(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

protected:
    LayoutGroup();
    ~LayoutGroup() override;
    void LayoutGroupFields(FieldVisitor& f);

    // Where children start along an axis, from the padding and the alignment of the space they need.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // 0, 0.5 or 1: how far along the free space the children sit (for the vertical axis, from the top).
    float GetAlignmentOnAxis(int axis) const;
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float GetTotalMinSize(int axis) const { return AxisOf(totalMin_, axis); }
    float GetTotalPreferredSize(int axis) const { return AxisOf(totalPreferred_, axis); }
    float GetTotalFlexibleSize(int axis) const { return AxisOf(totalFlexible_, axis); }
    // Anchors the child to the top left and puts it `pos` in from the left (axis 0) or the top (axis 1),
    // keeping its size, or giving it `size`.
    void SetChildAlongAxis(RectTransform* child, int axis, float pos);
    void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);

private:
    void Place(RectTransform* child, int axis, float pos, float size, bool setSize);

    struct Placed {
        bool set[2] = {false, false};
        float position[2] = {0, 0};
        float size[2] = {0, 0};
    };
    std::vector<Ref<RectTransform>> rectChildren_;
    // What was last set on each child, by instance id, so that the automatic pass leaves alone a child
    // whose place did not change.
    std::unordered_map<uint64_t, Placed> placed_;
    Vector2 totalMin_, totalPreferred_, totalFlexible_;
};

}  // namespace engine
