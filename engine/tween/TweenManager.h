#pragma once
// Runs every live tween once per frame and owns them until they die.
#include <memory>
#include <vector>

namespace engine {

struct TweenCore;

class TweenManager {
public:
    // Engine::Step calls it after the routines and before LateUpdate.
    static void Tick();
    // Kills every tween silently (shutdown): no callbacks, no target touched.
    static void Reset();

    // Tween module internals.
    static void Add(std::shared_ptr<TweenCore> core);
    // The top-level tweens not yet killed, in creation order.
    static std::vector<std::shared_ptr<TweenCore>> Live();
    static size_t Count();
    // While one lives, dead tweens are only marked; they are dropped when the last one ends, so that a
    // callback can kill anything (itself included) while the tween that called it is still running.
    class Busy {
    public:
        Busy();
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
    };
};

}  // namespace engine
