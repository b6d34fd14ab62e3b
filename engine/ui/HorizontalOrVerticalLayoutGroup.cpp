/*
 * Sizes and places children for rows and columns alike; axis (0 horizontal, 1 vertical) and
 * isVertical together tell whether a pass runs along the line of children or across it.
 * CalcAlongAxis adds up child sizes along the line, or takes the largest across it, and reports
 * the totals. SetChildrenAlongAxis shares out the real size by those totals, so it must come
 * later. Both ask GetChildSizes with the same flags, which keeps measuring and placing in step.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutUtility.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::HorizontalOrVerticalFields(FieldVisitor& f) {
    LayoutGroupFields(f);
    f.Field("spacing", spacing);
    f.Field("childForceExpandWidth", childForceExpandWidth);
    f.Field("childForceExpandHeight", childForceExpandHeight);
    f.Field("childControlWidth", childControlWidth);
    f.Field("childControlHeight", childControlHeight);
    f.Field("reverseArrangement", reverseArrangement);
}

// An uncontrolled child reports its present size as both min and preferred. Forced expansion lifts
// flexible to at least 1 even then, so its slot can grow while the child keeps its size.
void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    if (!controlSize) {
        min = AxisOf(child->SizeDelta(), axis);
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // Across the run each child fills the group; along it they add up.
    bool alongOtherAxis = isVertical ^ (axis == 1);
    auto children = RectChildren();
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // Each child added a gap, one more than the run has: three children of 50 with spacing 10 and
    // padding 20 come to 200, then 190. An empty group added none.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    RectTransform* self = rectTransform();
    if (!self) return;
    float size = AxisOf(self->Size(), axis);
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment = GetAlignmentOnAxis(axis);
    float combinedPadding = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    bool alongOtherAxis = isVertical ^ (axis == 1);
    auto children = RectChildren();
    if (reverseArrangement) std::reverse(children.begin(), children.end());

    if (alongOtherAxis) {
        float innerSize = size - combinedPadding;
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
            // A flexible child may fill the inner size, others stop at preferred: with 200 inside,
            // min 50 and preferred 120, they get 200 and 120. With 30 inside both keep 50 and
            // overflow. The inner max keeps the upper bound from falling below the lower, which
            // std::clamp requires.
            float required = std::clamp(innerSize, min, std::max(min, flexible > 0 ? size : preferred));
            float start = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                // Aligns the child inside its slot: a child of 80 in a slot of 200 at alignment
                // 0.5 moves by 60.
                float offsetInCell = (required - AxisOf(child->SizeDelta(), axis)) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell);
            }
        }
        return;
    }

    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float flexibleMultiplier = 0;
    float totalPreferred = GetTotalPreferredSize(axis), totalMin = GetTotalMinSize(axis);
    float totalFlexible = GetTotalFlexibleSize(axis);
    // Space beyond the preferred total is shared by flexible size: 100 left over for flexible
    // sizes 1 and 3 gives a multiplier of 25, so they gain 25 and 75.
    float surplus = size - totalPreferred;
    if (surplus > 0) {
        // Nothing stretches: the run as a whole sits where the alignment puts it.
        if (totalFlexible == 0)
            pos = GetStartOffset(axis, totalPreferred - combinedPadding);
        else if (totalFlexible > 0)
            flexibleMultiplier = surplus / totalFlexible;
    }
    float minMaxLerp = 0;
    // Equal totals would divide by zero. Otherwise totals of 100 and 200 in a size of 150 give
    // 0.5, and a child with min 20 and preferred 60 gets 40.
    if (totalMin != totalPreferred)
        minMaxLerp = Mathf::Clamp01((size - totalMin) / (totalPreferred - totalMin));
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        float childSize = Mathf::Lerp(min, preferred, minMaxLerp) + flexible * flexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            float offsetInCell = (childSize - AxisOf(child->SizeDelta(), axis)) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell);
        }
        // Moves on by the slot, which can be larger than an uncontrolled child.
        pos += childSize + spacing;
    }
}

}  // namespace engine
