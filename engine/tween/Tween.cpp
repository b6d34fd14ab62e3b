/*
 * Turns calls on a weak handle into changes to the shared tween core, which the manager's tick
 * then plays forward. Calls lock the core first and fall back to doing nothing, or to a default
 * result, once the tween is dead. Controls that move the timeline also turn away nested tweens,
 * hold a Busy guard and run the move under Guarded, so a throwing getter or setter kills the tween
 * instead of reaching the caller. Pausing and most settings just write fields that the next tick
 * or start-up reads.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

// A live core, or null for a handle whose tween has died.
std::shared_ptr<TweenCore> Live(const std::weak_ptr<TweenCore>& weak) {
    auto c = weak.lock();
    // A killed core can stay in the manager's list until compaction, so a successful lock alone
    // doesn't prove the tween is live.
    return c && !c->killed ? c : nullptr;
}

// Controls act on whole timelines; a nested tween is driven by its sequence.
std::shared_ptr<TweenCore> Controllable(const std::weak_ptr<TweenCore>& weak, const char* what) {
    auto c = Live(weak);
    if (c && c->nested) {
        Debug::LogWarning(std::string("Tween ") + what + " ignored: the tween belongs to a sequence");
        return nullptr;
    }
    return c;
}

// A tween whose target is gone dies without a sound before anything touches the target.
bool DropIfOrphaned(TweenCore& c) {
    // A tween that never had a target has targetId 0 and so is never dropped here.
    if (!c.TargetDead()) return false;
    tweencore::Kill(c, false);
    return true;
}

}  // namespace

void TweenHandle::Kill(bool complete) const {
    auto c = Controllable(core_, "Kill");
    if (!c) return;
    // Holds back compaction, which would release the callbacks and items while they may still be
    // running. Declared after `c`, it ends first, so the core is still owned when the cleanup
    // runs.
    TweenManager::Busy busy;
    if (DropIfOrphaned(*c)) return;
    if (complete) tweencore::Guarded(*c, [&c] { tweencore::Complete(*c); });
    // If completing already auto-killed the tween, this does nothing, so OnKill fires once.
    tweencore::Kill(*c, true);
}

void TweenHandle::Complete() const {
    auto c = Controllable(core_, "Complete");
    if (!c) return;
    TweenManager::Busy busy;
    if (DropIfOrphaned(*c)) return;
    // An endless tween ends with its current loop: with two loops done, the count becomes 3 and
    // the third is played out.
    tweencore::Guarded(*c, [&c] { tweencore::Complete(*c); });
}

void TweenHandle::Pause() const {
    if (auto c = Controllable(core_, "Pause")) c->playing = false;
}

void TweenHandle::Play() const {
    // A completed tween needs Restart, or Goto to an earlier time, to run again.
    if (auto c = Controllable(core_, "Play"); c && !c->complete) c->playing = true;
}

void TweenHandle::TogglePause() const {
    if (auto c = Controllable(core_, "TogglePause"); c && !c->complete) c->playing = !c->playing;
}

void TweenHandle::Restart(bool includeDelay) const {
    auto c = Controllable(core_, "Restart");
    if (!c) return;
    TweenManager::Busy busy;
    if (DropIfOrphaned(*c)) return;
    // A tween that hasn't started has written nothing, so there is nothing to rewind.
    if (c->started) tweencore::Guarded(*c, [&c] { tweencore::SetDirect(*c, 0); });
    if (c->killed) return;
    // The tick plays to clock minus delay. With a 0.5 s delay, a clock of 0.5 starts moving on the
    // next frame, while 0 waits again.
    c->clock = includeDelay ? 0 : c->delay;
    c->elapsed = 0;
    c->completedLoops = 0;
    // Must follow the rewind: for a zero duration, SetDirect takes time 0 as the end and marks the
    // tween complete.
    c->complete = false;
    c->playing = true;
}

void TweenHandle::Goto(float time, bool andPlay) const {
    auto c = Controllable(core_, "Goto");
    if (!c) return;
    TweenManager::Busy busy;
    if (DropIfOrphaned(*c)) return;
    tweencore::Guarded(*c, [&c, time] { tweencore::Goto(*c, time); });
    // Reaching the end leaves the tween killed or complete, and then `andPlay` has no effect.
    if (!c->killed && !c->complete) c->playing = andPlay;
}

bool TweenHandle::IsActive() const {
    return Live(core_) != nullptr;
}

bool TweenHandle::IsPlaying() const {
    auto c = Live(core_);
    return c && c->playing && !c->complete;
}

bool TweenHandle::IsComplete() const {
    auto c = Live(core_);
    return c && c->complete;
}

float TweenHandle::Elapsed(bool includeLoops) const {
    auto c = Live(core_);
    if (!c) return 0;
    if (includeLoops) return static_cast<float>(c->elapsed);
    // After three 1 s loops, elapsed is 3 and completedLoops is 3, so the subtraction below would
    // give 0 instead of 1.
    if (c->complete) return c->duration;
    return static_cast<float>(c->elapsed - static_cast<double>(c->completedLoops) * c->duration);
}

float TweenHandle::Duration(bool includeLoops) const {
    auto c = Live(core_);
    if (!c) return 0;
    return includeLoops ? static_cast<float>(c->FullDuration()) : c->duration;
}

int TweenHandle::CompletedLoops() const {
    auto c = Live(core_);
    return c ? c->completedLoops : 0;
}

int TweenHandle::Loops() const {
    auto c = Live(core_);
    return c ? c->loops : 0;
}

float TweenHandle::Delay() const {
    auto c = Live(core_);
    return c ? c->delay : 0;
}

bool TweenHandle::IsNested() const {
    auto c = Live(core_);
    return c && c->nested;
}

bool TweenHandle::SameAs(const TweenHandle& other) const {
    // Compares the cores without checking for a kill; two empty handles are not the same.
    auto a = core_.lock();
    return a && a == other.core_.lock();
}

void TweenHandle::DoSetEase(Ease ease) const {
    if (auto c = Live(core_)) {
        c->ease = ease;
        // A custom ease takes precedence over the enum, so it has to go for the new one to show.
        c->customEase = nullptr;
    }
}

void TweenHandle::DoSetEase(EaseFunction ease) const {
    if (auto c = Live(core_)) c->customEase = std::move(ease);
}

void TweenHandle::DoSetDelay(float seconds) const {
    auto c = Live(core_);
    if (!c) return;
    // Playback subtracts the delay from the clock, so a change after the start would shift the
    // position; a sequence counts it in the item's span.
    if (c->started || c->nested) {
        Debug::LogWarning("Tween SetDelay ignored: set it before the tween starts and before it is nested");
        return;
    }
    c->delay = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
}

void TweenHandle::DoSetLoops(int loops, LoopType type) const {
    auto c = Live(core_);
    if (!c) return;
    if (c->nested) {
        Debug::LogWarning("Tween SetLoops ignored: set it before the tween is nested");
        return;
    }
    // Any negative count means endless, and 0 becomes 1.
    c->loops = loops < 0 ? -1 : std::max(loops, 1);
    c->loopType = type;
}

void TweenHandle::DoSetUpdate(bool ignoreTimeScale) const {
    if (auto c = Live(core_)) c->ignoreTimeScale = ignoreTimeScale;
}

void TweenHandle::DoSetId(std::string id) const {
    if (auto c = Live(core_)) {
        c->stringId = std::move(id);
        // The flag tells a tween with no id from one whose id equals the field's default.
        c->hasStringId = true;
    }
}

void TweenHandle::DoSetId(int id) const {
    if (auto c = Live(core_)) {
        c->intId = id;
        c->hasIntId = true;
    }
}

void TweenHandle::DoSetTag(std::string tag) const {
    if (auto c = Live(core_)) c->tag = std::move(tag);
}

void TweenHandle::DoSetTarget(const Object* target) const {
    if (auto c = Live(core_)) {
        // The id records that a target was set, the handle whether it still lives; together they
        // separate "no target" from "target gone". Null clears both.
        c->targetId = target ? target->GetInstanceID() : 0;
        c->target = const_cast<Object*>(target);
        c->targetHandle = target ? target->Handle() : ObjectHandle{};
    }
}

void TweenHandle::DoSetRelative(bool relative) const {
    auto c = Live(core_);
    if (!c) return;
    // Start-up hands this flag to the driver once, so a later change would do nothing.
    if (c->started) {
        Debug::LogWarning("Tween SetRelative ignored: the tween has already started");
        return;
    }
    c->relative = relative;
}

void TweenHandle::DoSetAutoKill(bool autoKill) const {
    if (auto c = Live(core_); c && !c->nested) c->autoKill = autoKill;
}

void TweenHandle::DoSetSpeedBased(bool speedBased) const {
    auto c = Live(core_);
    if (!c) return;
    // Start-up divides the distance by the speed: 10 units at 5 per second last 2 s.
    if (c->started || c->nested || c->isSequence) {
        Debug::LogWarning("Tween SetSpeedBased ignored: only for a single tween before it starts");
        return;
    }
    c->speedBased = speedBased;
}

void TweenHandle::DoSetCallback(Hook hook, std::function<void()> fn) const {
    auto c = Live(core_);
    if (!c) return;
    // Each hook holds one callback, so setting it again replaces the earlier one.
    switch (hook) {
        case Hook::Start:
            c->onStart = std::move(fn);
            break;
        case Hook::Update:
            c->onUpdate = std::move(fn);
            break;
        case Hook::StepComplete:
            c->onStepComplete = std::move(fn);
            break;
        case Hook::Complete:
            c->onComplete = std::move(fn);
            break;
        case Hook::Kill:
            c->onKill = std::move(fn);
            break;
    }
}

}  // namespace engine
