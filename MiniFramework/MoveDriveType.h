#pragma once

namespace MiniFramework {

// How a role or camera move is timed.
enum class MoveDriveType {
    TIME_POSITION = 0,   // the move takes the node's duration
    SPEED_POSITION = 1,  // the move runs at the node's speed
};

}  // namespace MiniFramework
