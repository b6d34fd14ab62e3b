#include "MiniFramework/TimerManager.h"

#include <algorithm>

#include "engine/core/Debug.h"

namespace MiniFramework {
namespace {
std::shared_ptr<TimerManager>& Shared() {
    static std::shared_ptr<TimerManager> ins;
    return ins;
}
}  // namespace

TimerManager& TimerManager::Ins() {
    if (!Shared()) Init();
    return *Shared();
}

void TimerManager::Init() {
    Shared() = std::shared_ptr<TimerManager>(new TimerManager());
}

std::shared_ptr<Timer> TimerManager::RegisterTimer(float duration, uint32_t loopTimes,
                                                   GllobalDelegate<> onFinish,
                                                   GllobalDelegate<float> onUpdate) {
    if (!onFinish.HasHandler() && !onUpdate.HasHandler()) {
        engine::Debug::LogWarning("计时器不允许没有任何回调！");
        return nullptr;
    }
    auto timer = std::make_shared<Timer>(duration, loopTimes, std::move(onFinish), std::move(onUpdate));
    timers_.push_back(timer);
    return timer;
}

void TimerManager::UnRegisterTimer(const Timer* timer) {
    std::erase_if(timers_, [timer](const std::shared_ptr<Timer>& t) { return t.get() == timer; });
}

void TimerManager::UnRegisterTimer(const OwnerKey& owner) {
    if (owner.IsEmpty()) return;
    std::erase_if(timers_, [&owner](const std::shared_ptr<Timer>& t) { return t->Owner() == owner; });
}

bool TimerManager::Contains(const Timer* timer) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [timer](const std::shared_ptr<Timer>& t) { return t.get() == timer; });
}

void TimerManager::UpdateTimes(float deltaTime) {
    // Callbacks may remove any timer, or replace this manager through Init, while the pass runs. Walk a
    // copy, newest first, and tick only the timers still registered when their turn comes.
    std::shared_ptr<TimerManager> keep = weak_from_this().lock();
    std::vector<std::shared_ptr<Timer>> pass = timers_;
    for (auto it = pass.rbegin(); it != pass.rend(); ++it) {
        if (Shared().get() != this) return;  // Init dropped this list
        if (Contains(it->get())) (*it)->Update(deltaTime);
    }
}

}  // namespace MiniFramework
