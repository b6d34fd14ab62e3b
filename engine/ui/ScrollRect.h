#pragma once
// A view that the pointer drags its content through. The content is kept inside the viewport (the
// scroll rect's own rect when no viewport is set) as the movement type says; after a drag it glides
// on and slows down (inertia), and an elastic one springs back. Stepped in LateUpdate with unscaled time.
#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollRect : public MonoBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
    ENGINE_COMPONENT(ScrollRect)
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // the share of its speed the content keeps after a second
    float scrollSensitivity = 1.0f;
    // The content's speed in canvas units per second.
    Vector2 velocity;
    // The normalised position, whenever the content or the view moves or changes size.
    Event<Vector2> onValueChanged;
    void Fields(FieldVisitor& f);

    RectTransform* rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }
    // The viewport, or the scroll rect's own rect.
    RectTransform* ViewRect() const;
    // 0 with the content's left (bottom) edge at the view's, 1 with its right (top) edge at the view's.
    Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float value);
    void StopMovement() { velocity = {}; }
    bool IsDragging() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

    // How far content dragged `overStretching` past its edge is drawn: less and less the further it goes.
    static float RubberDelta(float overStretching, float viewSize);

private:
    bool IsActive() const { return IsActiveAndEnabled() && content; }
    const Camera* EventCamera() const;
    void UpdateBounds();
    // What moving the content by delta would leave it past its bounds, to be added back.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    float NormalizedOnAxis(int axis);
    void SetNormalizedOnAxis(float value, int axis);
    void UpdatePrevData();

    // In the view rect's own space.
    Rect viewBounds_, contentBounds_;
    Rect prevViewBounds_, prevContentBounds_;
    Vector2 prevPosition_;
    Vector2 pointerStartLocalCursor_, contentStartPosition_;
    bool dragging_ = false;
};

}  // namespace engine
