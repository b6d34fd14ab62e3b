/*
 * Walks up the hierarchy to decide whether a point reaches an object and which rect its masks
 * leave visible. Both walks end at an enabled canvas with overrideSorting, after that canvas's own
 * object has been handled, except that ClipRect gives up at once when the starting object is such
 * a canvas.
 */
#include "engine/ui/Clipping.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"

namespace engine {
namespace {

bool SortsOnItsOwn(const Transform* t) {
    auto* c = t->gameObject()->GetComponent<Canvas>();
    return c && c->Enabled() && c->overrideSorting;
}

// A rotated rect yields its upright bounding box: a unit square turned by 45 degrees becomes about
// 1.41 wide and high.
Rect WorldBounds(const Transform* t, Rect local) {
    Vector3 corners[4] = {{local.XMin(), local.YMin(), 0},
                          {local.XMin(), local.YMax(), 0},
                          {local.XMax(), local.YMax(), 0},
                          {local.XMax(), local.YMin(), 0}};
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        Vector3 w = t->TransformPoint(corners[i]);
        // The first corner seeds the limits; otherwise the zeros above would pull the origin into
        // the box.
        if (i == 0 || w.x < minX) minX = w.x;
        if (i == 0 || w.y < minY) minY = w.y;
        if (i == 0 || w.x > maxX) maxX = w.x;
        if (i == 0 || w.y > maxY) maxY = w.y;
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// Disjoint spans clamp to zero: 0 to 10 against 20 to 30 gives x 20 and width 0, not -10.
Rect Overlap(Rect a, Rect b) {
    float x0 = std::max(a.XMin(), b.XMin()), y0 = std::max(a.YMin(), b.YMin());
    float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

// A null transform passes, as no filter objects.
bool Clipping::IsRaycastLocationValid(const Transform* t, Vector2 screenPoint, const Camera* eventCamera) {
    for (; t; t = t->Parent()) {
        for (auto* filter : t->gameObject()->GetComponents<ICanvasRaycastFilter>())
            if (!filter->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
        if (SortsOnItsOwn(t)) break;
    }
    return true;
}

bool Clipping::ClipRect(const Transform* t, Rect& worldRect) {
    if (!t) return false;
    bool clipped = false;
    Rect result;
    // The first rect is taken whole, as there is nothing yet to overlap it with.
    auto cut = [&](Rect r) {
        result = clipped ? Overlap(result, r) : r;
        clipped = true;
    };
    if (SortsOnItsOwn(t)) return false;
    for (const Transform* p = t->Parent(); p; p = p->Parent()) {
        GameObject* go = p->gameObject();
        if (auto* m = go->GetComponent<RectMask2D>(); m && m->IsActiveAndEnabled())
            cut(WorldBounds(p, m->ClipRectLocal()));
        if (auto* m = go->GetComponent<Mask>(); m && m->MaskEnabled() && m->rectTransform())
            cut(WorldBounds(p, m->rectTransform()->GetRect()));
        if (SortsOnItsOwn(p)) break;
    }
    // The caller's rect is written only when something cuts, so on false it keeps its old value.
    if (clipped) worldRect = result;
    return clipped;
}

}  // namespace engine
