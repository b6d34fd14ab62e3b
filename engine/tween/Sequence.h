#pragma once
// A timeline of tweens, intervals and callbacks, itself a tween (loops, ease, callbacks, ids). Tweens
// added to it belong to it: they stop running on their own and their controls are ignored. Build it
// before it starts (the frame after it is made); later additions are refused.
#include <functional>
#include <memory>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence final : public TweenOptions<Sequence> {
public:
    Sequence() = default;
    // Tween module internals.
    explicit Sequence(std::weak_ptr<TweenCore> core) : TweenOptions(std::move(core)) {}

    // The same sequence as a plain tween handle (to nest it, or keep it in a list of tweens).
    operator Tween() const { return Tween(core_); }

    // At the end of the timeline.
    Sequence Append(const TweenHandle& tween) const;
    // Alongside the tween added last (at its start time).
    Sequence Join(const TweenHandle& tween) const;
    Sequence Insert(float time, const TweenHandle& tween) const;
    // At the start, pushing everything else later by its length.
    Sequence Prepend(const TweenHandle& tween) const;
    Sequence AppendInterval(float seconds) const;
    Sequence PrependInterval(float seconds) const;
    Sequence AppendCallback(std::function<void()> fn) const;
    Sequence InsertCallback(float time, std::function<void()> fn) const;
    Sequence PrependCallback(std::function<void()> fn) const;
};

}  // namespace engine
