#pragma once
// A transform laid out against its parent's rectangle: anchors (fractions of the parent), a pivot (a
// fraction of itself), a size delta and an anchored position. The local position follows from them, and
// setting the local position (a tween, a drag) moves the anchored position to match.
#include <array>

#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

class RectTransform : public Transform {
    ENGINE_COMPONENT(RectTransform)
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    Vector2 AnchorMin() const { return anchorMin_; }
    Vector2 AnchorMax() const { return anchorMax_; }
    Vector2 Pivot() const { return pivot_; }
    Vector2 AnchoredPosition() const { return anchoredPosition_; }
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // The rectangle in its own space (the pivot at the origin).
    Rect GetRect() const;
    Vector2 Size() const;
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Bottom left, top left, top right, bottom right, in world space.
    std::array<Vector3, 4> GetWorldCorners() const;
    std::array<Vector3, 4> GetLocalCorners() const;
    // Stretches to fill the parent.
    void Stretch();

    void Fields(FieldVisitor& f);
    // Places it (and its rect children) from the anchored values.
    void Apply();

protected:
    void OnLocalChanged() override;
    void OnParentChanged() override;
    void CopyFrom(const Transform& other) override;

private:
    Vector2 AnchorReference() const;
    Vector2 ParentSize() const;
    Vector2 ParentRectMin() const;
    void SyncAnchoredFromLocal();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100, 100};
    bool applying_ = false;
};

}  // namespace engine
