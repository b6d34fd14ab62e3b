#pragma once
// Shows what is below it only inside its own graphic, and lets ray casts through only there.
#include "engine/core/MonoBehaviour.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Clipping.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Mask : public MonoBehaviour, public ICanvasRaycastFilter {
    ENGINE_COMPONENT(Mask)
    // Whether the mask's own graphic is drawn; it masks either way.
    bool showMaskGraphic = true;
    void Fields(FieldVisitor& f) { f.Field("showMaskGraphic", showMaskGraphic); }

    RectTransform* rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }
    Graphic* graphic() const { return GetComponent<Graphic>(); }
    // Masking for drawing needs a graphic on the same object.
    bool MaskEnabled() const { return IsActiveAndEnabled() && graphic() != nullptr; }
    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;
};

}  // namespace engine
