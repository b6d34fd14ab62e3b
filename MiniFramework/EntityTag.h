#pragma once

namespace MiniFramework {

// Kind of a level-script node; the number is the node's "t" in the level document.
enum class EntityTag {
    None = 0,
    RoleAction = 1,
    SelectAction = 2,
    CameraMovementAction = 3,
    CameraFadeAction = 4,
};

}  // namespace MiniFramework
