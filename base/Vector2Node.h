#pragma once
// One corner of the ring EngineHelper::OptimizePolygon walks while it drops nearly collinear corners.
#include "engine/core/Math.h"

namespace ARDEO {

struct Vector2Node {
    engine::Vector2 point;
    Vector2Node* next = nullptr;
};

}  // namespace ARDEO
