#pragma once
// Where a UI object stands on screen, as the player sees it.
#include <optional>

#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace enginetest {

// The screen rect (pixels, origin bottom left) a UI object covers, as its canvas shows it: through the
// canvas's camera, or as it is for an overlay canvas. None for an object without a rect.
std::optional<engine::Rect> ScreenRect(engine::Transform* transform);

}  // namespace enginetest
