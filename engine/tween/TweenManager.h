#pragma once

namespace engine {

// Runs every live tween once per frame.
class TweenManager {
public:
    static void Tick();
    static void Reset();
};

}  // namespace engine
