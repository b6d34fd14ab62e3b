#pragma once
// What masks do to a graphic: a screen point outside a mask above it does not hit it, and the renderer
// cuts it to the rect the masks above it leave.
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

class Camera;

// A component that can turn ray casts away from its object and everything below it.
struct ICanvasRaycastFilter {
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const = 0;
};

class Clipping {
public:
    // Whether every filter on the object and above it lets the point through. The walk stops at a canvas
    // that sorts on its own: the masks above it do not reach into it.
    static bool IsRaycastLocationValid(const Transform* t, Vector2 screenPoint, const Camera* eventCamera);
    // The world-space rect (its x and y; for an overlay canvas, screen pixels) that the enabled masks and
    // rect masks above the object cut it to: the overlap of their rects. A mask does not cut its own
    // object. False when nothing cuts it; an empty rect when the masks do not overlap.
    static bool ClipRect(const Transform* t, Rect& worldRect);
};

}  // namespace engine
