#pragma once
// The shared list of interval timers, ticked once per frame by the level scene's loader with the
// frame's scaled delta. Callbacks may register and remove timers (any of them) during a pass: a timer
// removed before its turn is not ticked, one added during the pass waits for the next.
#include <cstdint>
#include <memory>
#include <vector>

#include "MiniFramework/GllobalDelegate.h"
#include "MiniFramework/Timer.h"

namespace MiniFramework {

class TimerManager : public std::enable_shared_from_this<TimerManager> {
public:
    // The shared instance, made on first use.
    static TimerManager& Ins();
    // Replaces the shared instance with an empty one: every timer registered before is dropped.
    static void Init();

    // Null, with a warning, when both callbacks are empty.
    std::shared_ptr<Timer> RegisterTimer(float duration, uint32_t loopTimes, GllobalDelegate<> onFinish,
                                         GllobalDelegate<float> onUpdate);
    void UnRegisterTimer(const Timer* timer);
    void UnRegisterTimer(const std::shared_ptr<Timer>& timer) { UnRegisterTimer(timer.get()); }
    // Removes every timer of the owner (nodes call it when they are destroyed). An empty key removes none.
    void UnRegisterTimer(const OwnerKey& owner);
    // Ticks every timer once, newest first.
    void UpdateTimes(float deltaTime);

    size_t Count() const { return timers_.size(); }

private:
    TimerManager() = default;
    bool Contains(const Timer* timer) const;

    std::vector<std::shared_ptr<Timer>> timers_;
};

}  // namespace MiniFramework
