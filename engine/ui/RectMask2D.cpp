/*
 * Works out the padded rect and filters ray casts by it, after converting the screen point into
 * the rect's own space.
 */
#include "engine/ui/RectMask2D.h"

#include <algorithm>

#include "engine/ui/Graphic.h"

namespace engine {

Rect RectMask2D::ClipRectLocal() const {
    RectTransform* rect = rectTransform();
    if (!rect) return {};
    Rect r = rect->GetRect();
    // Paddings wider than the rect give an empty area, not a negative one: width 100 less 60 and
    // 60 is 0.
    float w = std::max(0.0f, r.width - padding.x - padding.z);
    float h = std::max(0.0f, r.height - padding.y - padding.w);
    return {r.x + padding.x, r.y + padding.y, w, h};
}

bool RectMask2D::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const {
    if (!IsActiveAndEnabled()) return true;
    RectTransform* rect = rectTransform();
    Vector2 local;
    // A point that cannot be converted is rejected; below, points exactly on an edge count as
    // inside.
    if (!rect || !ScreenPointToLocalPointInRectangle(rect, screenPoint, eventCamera, local)) return false;
    Rect r = ClipRectLocal();
    return local.x >= r.XMin() && local.x <= r.XMax() && local.y >= r.YMin() && local.y <= r.YMax();
}

}  // namespace engine
