#include "MiniFramework/Timer.h"

#include <utility>

#include "MiniFramework/TimerManager.h"

namespace MiniFramework {

Timer::Timer(float duration, uint32_t loopTimes, GllobalDelegate<> onFinish, GllobalDelegate<float> onUpdate)
    : owner_(onFinish.HasHandler() ? onFinish.Owner() : onUpdate.Owner()),
      duration_(duration),
      loopCnt_(loopTimes),
      nextTime_(duration),
      onFinish_(std::move(onFinish)),
      onUpdate_(std::move(onUpdate)) {}

void Timer::Update(float deTime) {
    // A timer whose owner is gone would call into a destroyed object: it goes quietly.
    if (!owner_.IsEmpty() && !owner_.IsAlive()) {
        TimerManager::Ins().UnRegisterTimer(this);
        return;
    }
    totalTime_ += deTime;
    if (totalTime_ < nextTime_) return;
    onUpdate_.Invoke(totalTime_);
    ++totalCnt_;
    nextTime_ = duration_ * static_cast<float>(totalCnt_ + 1);
    // Unsigned on purpose: a loop count of 0 wraps to the largest value and never ends.
    if (loopCnt_ - 1 >= totalCnt_) return;
    onFinish_.Invoke();
    TimerManager::Ins().UnRegisterTimer(this);
}

}  // namespace MiniFramework
