#pragma once
// A handle to a running tween. Copies name the same tween; a handle outlives its tween safely: once the
// tween is dead every call is a no-op and the queries read as not active.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class Object;

// The control calls and queries shared by tweens and sequences.
class TweenHandle {
public:
    // Without `complete` it stops where it is and fires OnKill; with it, it jumps to the end first
    // (OnComplete, then OnKill).
    void Kill(bool complete = false) const;
    // To the end values; OnComplete fires; killed unless auto-kill is off.
    void Complete() const;
    void Pause() const;
    void Play() const;
    void TogglePause() const;
    // Back to the start values (the delay again when includeDelay) and playing.
    void Restart(bool includeDelay = true) const;
    // To a time (loops included, delay excluded) without firing the callbacks on the way; reaching the
    // end completes the tween.
    void Goto(float time, bool andPlay = false) const;

    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    // Time run, delay excluded; with loops, across all loops so far.
    float Elapsed(bool includeLoops = true) const;
    // One loop, or all loops (infinite for endless loops); for speed-based tweens known once started.
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;
    int Loops() const;
    float Delay() const;
    // True inside a sequence: the sequence drives it and its own controls are ignored.
    bool IsNested() const;

    explicit operator bool() const { return IsActive(); }
    bool SameAs(const TweenHandle& other) const;

    // Tween module internals.
    std::shared_ptr<TweenCore> Core() const { return core_.lock(); }

protected:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<TweenCore> core) : core_(std::move(core)) {}

    void DoSetEase(Ease ease) const;
    void DoSetEase(EaseFunction ease) const;
    void DoSetDelay(float seconds) const;
    void DoSetLoops(int loops, LoopType type) const;
    void DoSetUpdate(bool ignoreTimeScale) const;
    void DoSetId(std::string id) const;
    void DoSetId(int id) const;
    void DoSetTag(std::string tag) const;
    void DoSetTarget(const Object* target) const;
    void DoSetRelative(bool relative) const;
    void DoSetAutoKill(bool autoKill) const;
    void DoSetSpeedBased(bool speedBased) const;
    enum class Hook { Start, Update, StepComplete, Complete, Kill };
    void DoSetCallback(Hook hook, std::function<void()> fn) const;

    std::weak_ptr<TweenCore> core_;
};

// The chainable settings; each returns the handle it was called on, keeping its kind (tween or sequence).
template <class Self>
class TweenOptions : public TweenHandle {
public:
    Self SetEase(Ease ease) const {
        DoSetEase(ease);
        return self();
    }
    Self SetEase(EaseFunction ease) const {
        DoSetEase(std::move(ease));
        return self();
    }
    // Waits this long once, before the first loop. Only before the tween has started.
    Self SetDelay(float seconds) const {
        DoSetDelay(seconds);
        return self();
    }
    // -1 loops forever.
    Self SetLoops(int loops, LoopType type = LoopType::Restart) const {
        DoSetLoops(loops, type);
        return self();
    }
    // True: runs on real time, through pauses of the time scale.
    Self SetUpdate(bool ignoreTimeScale) const {
        DoSetUpdate(ignoreTimeScale);
        return self();
    }
    Self SetId(std::string id) const {
        DoSetId(std::move(id));
        return self();
    }
    Self SetId(const char* id) const {
        DoSetId(std::string(id ? id : ""));
        return self();
    }
    Self SetId(int id) const {
        DoSetId(id);
        return self();
    }
    Self SetTag(std::string tag) const {
        DoSetTag(std::move(tag));
        return self();
    }
    // The object the tween belongs to: found by Tweens::Kill(target), and the tween dies silently
    // with it.
    Self SetTarget(const Object* target) const {
        DoSetTarget(target);
        return self();
    }
    // The end value is an offset from the start value. Only before the tween has started.
    Self SetRelative(bool relative = true) const {
        DoSetRelative(relative);
        return self();
    }
    // Off: the tween stays after completing (Restart, Goto) until killed.
    Self SetAutoKill(bool autoKill = true) const {
        DoSetAutoKill(autoKill);
        return self();
    }
    // The duration given was a speed in units per second. Only for tweens outside sequences.
    Self SetSpeedBased(bool speedBased = true) const {
        DoSetSpeedBased(speedBased);
        return self();
    }

    Self OnStart(std::function<void()> fn) const {
        DoSetCallback(Hook::Start, std::move(fn));
        return self();
    }
    Self OnUpdate(std::function<void()> fn) const {
        DoSetCallback(Hook::Update, std::move(fn));
        return self();
    }
    Self OnStepComplete(std::function<void()> fn) const {
        DoSetCallback(Hook::StepComplete, std::move(fn));
        return self();
    }
    Self OnComplete(std::function<void()> fn) const {
        DoSetCallback(Hook::Complete, std::move(fn));
        return self();
    }
    Self OnKill(std::function<void()> fn) const {
        DoSetCallback(Hook::Kill, std::move(fn));
        return self();
    }

protected:
    using TweenHandle::TweenHandle;

private:
    Self self() const { return static_cast<const Self&>(*this); }
};

class Tween final : public TweenOptions<Tween> {
public:
    Tween() = default;
    // Tween module internals.
    explicit Tween(std::weak_ptr<TweenCore> core) : TweenOptions(std::move(core)) {}
};

}  // namespace engine
