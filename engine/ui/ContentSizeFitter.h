#pragma once
// Sizes its own rect to the min or preferred size of what it holds (its text, image or layout group).
#include "engine/core/MonoBehaviour.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ContentSizeFitter : public MonoBehaviour, public ILayoutSelfController {
    ENGINE_COMPONENT(ContentSizeFitter)
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void Fields(FieldVisitor& f);

    RectTransform* rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }
    void SetLayoutHorizontal() override { FitAlongAxis(0); }
    void SetLayoutVertical() override { FitAlongAxis(1); }
    void SetDirty();

    ContentSizeFitter();
    ~ContentSizeFitter() override;
    void OnEnable() override { SetDirty(); }
    void LateUpdate() override;

private:
    void FitAlongAxis(int axis);
    bool fitted_[2] = {false, false};
    float lastSize_[2] = {0, 0};
};

}  // namespace engine
