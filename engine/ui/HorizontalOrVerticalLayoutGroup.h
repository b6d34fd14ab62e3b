#pragma once
// Children in a row or a column: each gets its preferred size along the row (between min and preferred
// when space is short, plus a share of what is left by flexible size), and the row's size across it.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    // Whether the group sets its children's sizes, or only places them at the size they have.
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool reverseArrangement = false;

protected:
    void HorizontalOrVerticalFields(FieldVisitor& f);
    // Works out the group's sizes along an axis; isVertical says which way the children run.
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;
};

}  // namespace engine
