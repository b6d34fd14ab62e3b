/*
 * Sizes a rect to the minimum or preferred size of its content, one axis at a time. The object
 * registers with LayoutRebuilder for its whole lifetime, and its LateUpdate starts the shared
 * layout update.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {

ContentSizeFitter::ContentSizeFitter() {
    LayoutRebuilder::Track(this);
}
ContentSizeFitter::~ContentSizeFitter() {
    LayoutRebuilder::Untrack(this);
}

void ContentSizeFitter::Fields(FieldVisitor& f) {
    f.Field("horizontalFit", horizontalFit);
    f.Field("verticalFit", verticalFit);
}

void ContentSizeFitter::SetDirty() {
    if (RectTransform* rect = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rect);
}

void ContentSizeFitter::LateUpdate() {
    LayoutRebuilder::UpdateLayouts();
}

void ContentSizeFitter::FitAlongAxis(int axis) {
    RectTransform* rect = rectTransform();
    FitMode fit = axis == 0 ? horizontalFit : verticalFit;
    if (!rect || fit == FitMode::Unconstrained) {
        // Forgetting the fit makes the axis count as changed when it is constrained again.
        fitted_[axis] = false;
        return;
    }
    float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis)
                                         : LayoutUtility::GetPreferredSize(rect, axis);
    // In a changes-only pass the new size is compared with the last one applied, not with the
    // rect: 120 after 120 returns early, 150 is noted and applied.
    if (LayoutRebuilder::OnlyChanges()) {
        if (fitted_[axis] && lastSize_[axis] == size) return;
        LayoutRebuilder::NoteChange();
    }
    fitted_[axis] = true;
    lastSize_[axis] = size;
    auto a = axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical;
    // An equal size is not set again.
    if ((axis == 0 ? rect->Size().x : rect->Size().y) != size) rect->SetSizeWithCurrentAnchors(a, size);
}

}  // namespace engine
