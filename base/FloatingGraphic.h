#pragma once
// A UI element the player can drag anywhere; when a drag ends (and when it starts up) it jumps to the
// nearest edge of its parent rectangle one frame later and tells its owner which edge it took.
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace ARDEO::MODULE {

class FloatingGraphic : public engine::MonoBehaviour,
                        public engine::IDragHandler,
                        public engine::IBeginDragHandler,
                        public engine::IEndDragHandler,
                        public engine::IInitializePotentialDragHandler {
    ENGINE_COMPONENT(FloatingGraphic)
    using AdhereCallback = std::function<void(engine::RectTransform*)>;

    AdhereCallback OnAdhereLeft;
    AdhereCallback OnAdhereRight;
    AdhereCallback OnAdhereUp;
    AdhereCallback OnAdhereDown;
    std::function<void(engine::PointerEventData&)> OnPotentialDrag;
    // Edge adjustments in the parent's units: x left, y top, z right, w bottom.
    engine::Vector4 offset;

    engine::RectTransform* rectTransform();

    void Start() override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData&) override {}
    void OnEndDrag(engine::PointerEventData&) override { AdhereEdge(); }
    void OnInitializePotentialDrag(engine::PointerEventData& eventData) override;

    // Picks the nearest edge (a tie goes to the side edge) and jumps there one frame later.
    void AdhereEdge();
    engine::Routine Move(engine::Vector2 target, AdhereCallback callback);

    void Fields(engine::FieldVisitor& f) { f.Field("offset", offset); }

private:
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<engine::Canvas> _canvas;
};

}  // namespace ARDEO::MODULE
