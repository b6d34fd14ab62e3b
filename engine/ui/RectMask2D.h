#pragma once
// Cuts what is below it to its own rect (less a padding); needs no graphic.
#include "engine/core/MonoBehaviour.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Clipping.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class RectMask2D : public MonoBehaviour, public ICanvasRaycastFilter {
    ENGINE_COMPONENT(RectMask2D)
    Vector4 padding;  // left, bottom, right, top, inwards
    void Fields(FieldVisitor& f) { f.Field("padding", padding); }

    RectTransform* rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }
    // Its rect less the padding, in its own space.
    Rect ClipRectLocal() const;
    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;
};

}  // namespace engine
