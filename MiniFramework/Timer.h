#pragma once
// An interval timer. Interval k fires at the first tick at which the time since registration reaches
// k x duration (late ticks do not shift later intervals), at most one interval per tick. The update
// callback gets the time since registration; the finish callback runs after the last interval, and
// then the timer leaves the shared TimerManager. A loop count of 0 runs until the timer is removed;
// with duration 0 it fires on every tick.
#include <cstdint>

#include "MiniFramework/GllobalDelegate.h"
#include "MiniFramework/OwnerKey.h"

namespace MiniFramework {

class Timer {
public:
    Timer(float duration, uint32_t loopTimes, GllobalDelegate<> onFinish, GllobalDelegate<float> onUpdate);

    void Update(float deTime);
    // Whose timer this is: the owner of the finish callback, or of the update callback when there is no
    // finish callback. TimerManager::UnRegisterTimer removes an owner's timers by it.
    const OwnerKey& Owner() const { return owner_; }

private:
    OwnerKey owner_;
    float duration_;
    uint32_t loopCnt_;
    uint32_t totalCnt_ = 0;
    float totalTime_ = 0;
    float nextTime_;
    GllobalDelegate<> onFinish_;
    GllobalDelegate<float> onUpdate_;
};

}  // namespace MiniFramework
