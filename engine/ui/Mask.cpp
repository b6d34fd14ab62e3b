/*
 * Tests ray casts against the mask's whole rectangle, not its graphic's shape; an inactive mask
 * lets every point through.
 */
#include "engine/ui/Mask.h"

namespace engine {

bool Mask::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const {
    if (!IsActiveAndEnabled()) return true;
    return RectangleContainsScreenPoint(rectTransform(), screenPoint, eventCamera);
}

}  // namespace engine
