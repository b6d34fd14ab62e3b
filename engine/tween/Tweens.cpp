/*
 * Builds tween cores and runs bulk operations over the live ones. The makers go through NewCore,
 * which copies the current defaults, attaches a driver (none for timers and sequences) and hands
 * the core to TweenManager. A driver works in order: Startup samples the start value and settles
 * the end, then Apply writes the value for an eased position. The bulk calls take a snapshot from
 * TweenManager::Live, usually filter it with a small predicate, and act on the result, so
 * callbacks may add or kill tweens without disturbing the loop.
 */
#include "engine/tween/Tweens.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

// Start plus `steps` changes; ints round to the nearest.
float Advance(float start, float change, float steps) {
    return start + change * steps;
}
// The product is taken in double, so a large change loses no digits to float. lround sends halves
// away from zero: start 10 and change 5 at 0.5 steps give 13, change -5 gives 7.
int Advance(int start, int change, float steps) {
    return start + static_cast<int>(std::lround(static_cast<double>(change) * steps));
}
Vector2 Advance(Vector2 start, Vector2 change, float steps) {
    return start + change * steps;
}
Vector3 Advance(Vector3 start, Vector3 change, float steps) {
    return start + change * steps;
}
Color Advance(Color start, Color change, float steps) {
    return start + change * steps;
}

float Magnitude(float v) {
    return std::fabs(v);
}
float Magnitude(int v) {
    return static_cast<float>(std::abs(v));
}
float Magnitude(Vector2 v) {
    return v.Magnitude();
}
float Magnitude(Vector3 v) {
    return v.Magnitude();
}
float Magnitude(Color c) {
    return std::sqrt(c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a);
}

// Animates one value through a getter and a setter. end_ holds the raw argument until Startup, and
// the absolute end from then on.
template <class T>
class ValueDriver final : public TweenDriver {
public:
    ValueDriver(std::function<T()> getter, std::function<void(T)> setter, T end)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

    // Must run once, before Apply: a second relative call would add the start again. A start of 2
    // with a relative 3 gives end 5 and change 3. The getter is read here, not at construction, so
    // changes made to the value before start-up count.
    void Startup(bool relative) override {
        start_ = getter_ ? getter_() : T{};
        if (relative) end_ = start_ + end_;
        change_ = end_ - start_;
    }
    // `increments` adds whole changes on top of the eased position e: start 2 and change 3 with
    // increments 1 and e 0.5 give 2 + 3 * 1.5 = 6.5. Nothing clamps e, so an ease that leaves 0 to
    // 1 overshoots.
    void Apply(float e, int increments) override {
        if (!setter_) return;
        // The two plain ends are passed on as stored, so float rounding cannot leave the value
        // just beside its goal.
        if (increments == 0 && e == 1.0f)
            setter_(end_);
        else if (increments == 0 && e == 0.0f)
            setter_(start_);
        else
            setter_(Advance(start_, change_, static_cast<float>(increments) + e));
    }
    float ChangeMagnitude() const override { return Magnitude(change_); }

private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T end_, start_{}, change_{};
};

class AlphaDriver final : public TweenDriver {
public:
    AlphaDriver(std::function<Color()> getter, std::function<void(Color)> setter, float end)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

    void Startup(bool relative) override {
        start_ = getter_ ? getter_().a : 0.0f;
        if (relative) end_ += start_;
    }
    // Calls the getter on each step, so unlike in ValueDriver it must stay usable after Startup.
    void Apply(float e, int increments) override {
        if (!getter_ || !setter_) return;
        Color c = getter_();
        float change = end_ - start_;
        // From alpha 1 to 0, e 0.25 gives 0.75; e 1 without increments takes end_ itself to avoid
        // rounding.
        c.a = increments == 0 && e == 1.0f ? end_ : start_ + change * (static_cast<float>(increments) + e);
        setter_(c);
    }
    float ChangeMagnitude() const override { return std::fabs(end_ - start_); }

private:
    std::function<Color()> getter_;
    std::function<void(Color)> setter_;
    float end_, start_ = 0;
};

// NaN fails isfinite, so it too ends in the warning and becomes 0; the tween is still made.
float CheckedDuration(float d) {
    if (std::isfinite(d) && d >= 0) return d;
    Debug::LogWarning("Tween duration must be a finite number of seconds, not below zero; 0 is used");
    return 0;
}

// The defaults are copied here, so changing them later leaves existing tweens alone. A null driver
// means that nothing is animated. The manager shares ownership with the returned pointer, so a
// caller may drop its handle and the tween lives on.
std::shared_ptr<TweenCore> NewCore(float duration, std::unique_ptr<TweenDriver> driver) {
    auto c = std::make_shared<TweenCore>();
    c->duration = CheckedDuration(duration);
    c->ease = Tweens::defaultEase;
    c->autoKill = Tweens::defaultAutoKill;
    c->loopType = Tweens::defaultLoopType;
    c->createdFrame = Time::FrameCount();
    c->driver = std::move(driver);
    TweenManager::Add(c);
    return c;
}

template <class T>
Tween MakeValue(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
    // Checked before NewCore, so a rejected call registers nothing and the caller gets an empty
    // handle.
    if (!getter || !setter) {
        Debug::LogError("Tweens::To needs a getter and a setter");
        return {};
    }
    return Tween(
        NewCore(duration, std::make_unique<ValueDriver<T>>(std::move(getter), std::move(setter), end)));
}

bool Unfinished(const TweenCore& c, bool playingOnly) {
    return !c.complete && (!playingOnly || c.playing);
}

// Collects strong references first, which keeps the cores alive while a caller acts on them,
// whatever callbacks do to the manager's list.
template <class Pred>
std::vector<std::shared_ptr<TweenCore>> Matching(Pred pred) {
    std::vector<std::shared_ptr<TweenCore>> out;
    // Live returns its own vector, so its pointers can be moved out; the predicate has to see the
    // core before the move.
    for (auto& c : TweenManager::Live())
        if (pred(*c)) out.push_back(std::move(c));
    return out;
}

std::vector<Tween> Handles(const std::vector<std::shared_ptr<TweenCore>>& cores) {
    std::vector<Tween> out;
    out.reserve(cores.size());
    for (auto& c : cores) out.emplace_back(c);
    return out;
}

// Kills (or completes, then kills) each; callbacks of one may already have killed the next.
int KillEach(const std::vector<std::shared_ptr<TweenCore>>& cores, bool complete) {
    TweenManager::Busy busy;
    int n = 0;
    for (auto& c : cores) {
        if (c->killed) continue;
        // Counted before acting, so tweens whose target has died are in the result too.
        ++n;
        // With its target gone, a tween is killed without first jumping to its end, even when
        // `complete` is set.
        if (c->TargetDead()) {
            tweencore::Kill(*c, false);
            continue;
        }
        if (complete) tweencore::Guarded(*c, [&c] { tweencore::Complete(*c); });
        tweencore::Kill(*c, true);
    }
    return n;
}

// Tweens already complete are skipped and not counted. One whose target has died is killed instead
// of completed, yet still counts.
int CompleteEach(const std::vector<std::shared_ptr<TweenCore>>& cores) {
    TweenManager::Busy busy;
    int n = 0;
    for (auto& c : cores) {
        if (c->killed || c->complete) continue;
        ++n;
        if (c->TargetDead())
            tweencore::Kill(*c, false);
        else
            tweencore::Guarded(*c, [&c] { tweencore::Complete(*c); });
    }
    return n;
}

// Holds the id by reference, so the predicate must not outlive the caller's string. The has-flag
// keeps a tween without an id from matching on whatever its id field holds.
auto ById(const std::string& id) {
    return [&id](const TweenCore& c) { return c.hasStringId && c.stringId == id; };
}
// The flag lets 0 serve as a real id.
auto ById(int id) {
    return [id](const TweenCore& c) { return c.hasIntId && c.intId == id; };
}
// The instance id is copied, so the object is not touched again while matching. A null target
// becomes 0, which the predicate refuses; without that check it would match tweens whose targetId
// is 0.
auto ByTarget(const Object* target) {
    uint64_t tid = target ? target->GetInstanceID() : 0;
    return [tid](const TweenCore& c) { return tid != 0 && c.targetId == tid; };
}
auto ByTag(const std::string& tag) {
    return [&tag](const TweenCore& c) { return c.tag == tag; };
}

}  // namespace

Tween Tweens::ToValue(std::function<float()> g, std::function<void(float)> s, float end, float d) {
    return MakeValue(std::move(g), std::move(s), end, d);
}
Tween Tweens::ToValue(std::function<int()> g, std::function<void(int)> s, int end, float d) {
    return MakeValue(std::move(g), std::move(s), end, d);
}
Tween Tweens::ToValue(std::function<Vector2()> g, std::function<void(Vector2)> s, Vector2 end, float d) {
    return MakeValue(std::move(g), std::move(s), end, d);
}
Tween Tweens::ToValue(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 end, float d) {
    return MakeValue(std::move(g), std::move(s), end, d);
}
Tween Tweens::ToValue(std::function<Color()> g, std::function<void(Color)> s, Color end, float d) {
    return MakeValue(std::move(g), std::move(s), end, d);
}

Tween Tweens::ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                      float duration) {
    if (!getter || !setter) {
        Debug::LogError("Tweens::ToAlpha needs a getter and a setter");
        return {};
    }
    return Tween(
        NewCore(duration, std::make_unique<AlphaDriver>(std::move(getter), std::move(setter), endAlpha)));
}

// The driver is moved into the core, which owns it from then on.
Tween Tweens::WithDriver(std::unique_ptr<TweenDriver> driver, float duration) {
    if (!driver) {
        Debug::LogError("Tweens::WithDriver needs a driver");
        return {};
    }
    return Tween(NewCore(duration, std::move(driver)));
}

// Linear replaces the default ease, so elapsed time maps evenly to position.
Tween Tweens::Empty(float duration) {
    auto c = NewCore(duration, nullptr);
    c->ease = Ease::Linear;
    return Tween(c);
}

// The function becomes the onComplete callback of a driverless tween, so killing that tween
// without completing it cancels the call. A negative delay is turned into 0 by CheckedDuration.
Tween Tweens::DelayedCall(float seconds, std::function<void()> fn, bool ignoreTimeScale) {
    auto c = NewCore(seconds, nullptr);
    c->ease = Ease::Linear;
    c->ignoreTimeScale = ignoreTimeScale;
    c->onComplete = std::move(fn);
    return Tween(c);
}

engine::Sequence Tweens::Sequence() {
    auto c = NewCore(0, nullptr);
    c->isSequence = true;
    c->ease = Ease::Linear;  // the timeline runs evenly unless asked otherwise
    return engine::Sequence(c);
}

// Matching finishes before the first kill, so a callback cannot change which tweens were chosen.
int Tweens::Kill(const std::string& id, bool complete) {
    return KillEach(Matching(ById(id)), complete);
}
int Tweens::Kill(int id, bool complete) {
    return KillEach(Matching(ById(id)), complete);
}
int Tweens::Kill(const Object* target, bool complete) {
    return KillEach(Matching(ByTarget(target)), complete);
}
int Tweens::KillByTag(const std::string& tag, bool complete) {
    return KillEach(Matching(ByTag(tag)), complete);
}
// Takes the snapshot unfiltered, so completed tweens that were kept alive are killed and counted
// as well.
int Tweens::KillAll(bool complete) {
    return KillEach(TweenManager::Live(), complete);
}

int Tweens::Complete(const std::string& id) {
    return CompleteEach(Matching(ById(id)));
}
int Tweens::Complete(int id) {
    return CompleteEach(Matching(ById(id)));
}
int Tweens::Complete(const Object* target) {
    return CompleteEach(Matching(ByTarget(target)));
}

// Counts just the tweens that change state: a second call in a row returns 0. Only a flag is
// written and no callback runs, so no Busy guard is needed.
int Tweens::Pause(const std::string& id) {
    int n = 0;
    for (auto& c : Matching(ById(id)))
        if (c->playing && !c->complete) {
            c->playing = false;
            ++n;
        }
    return n;
}

// Resumes paused tweens where they stand; completed ones are left alone and do not restart.
int Tweens::Play(const std::string& id) {
    int n = 0;
    for (auto& c : Matching(ById(id)))
        if (!c->playing && !c->complete) {
            c->playing = true;
            ++n;
        }
    return n;
}

// With one tween playing, one paused and one completed but kept, this returns 1.
int Tweens::PauseAll() {
    int n = 0;
    for (auto& c : TweenManager::Live())
        if (c->playing && !c->complete) {
            c->playing = false;
            ++n;
        }
    return n;
}

int Tweens::PlayAll() {
    int n = 0;
    for (auto& c : TweenManager::Live())
        if (!c->playing && !c->complete) {
            c->playing = true;
            ++n;
        }
    return n;
}

bool Tweens::IsTweening(const std::string& id, bool alsoPlaying) {
    return !TweensById(id, alsoPlaying).empty();
}
bool Tweens::IsTweening(int id, bool alsoPlaying) {
    return !TweensById(id, alsoPlaying).empty();
}
bool Tweens::IsTweening(const Object* target, bool alsoPlaying) {
    return !TweensByTarget(target, alsoPlaying).empty();
}

// `match` is a local captured by reference, which works because Matching runs the combined
// predicate before this function returns.
std::vector<Tween> Tweens::TweensById(const std::string& id, bool playingOnly) {
    auto match = ById(id);
    return Handles(Matching([&](const TweenCore& c) { return match(c) && Unfinished(c, playingOnly); }));
}
std::vector<Tween> Tweens::TweensById(int id, bool playingOnly) {
    auto match = ById(id);
    return Handles(Matching([&](const TweenCore& c) { return match(c) && Unfinished(c, playingOnly); }));
}
std::vector<Tween> Tweens::TweensByTarget(const Object* target, bool playingOnly) {
    auto match = ByTarget(target);
    return Handles(Matching([&](const TweenCore& c) { return match(c) && Unfinished(c, playingOnly); }));
}
std::vector<Tween> Tweens::TweensByTag(const std::string& tag, bool playingOnly) {
    auto match = ByTag(tag);
    return Handles(Matching([&](const TweenCore& c) { return match(c) && Unfinished(c, playingOnly); }));
}
std::vector<Tween> Tweens::PlayingTweens() {
    return Handles(Matching([](const TweenCore& c) { return Unfinished(c, true); }));
}
// Builds the full list of handles just to count it, so keep it out of tight loops.
int Tweens::TotalPlayingTweens() {
    return static_cast<int>(PlayingTweens().size());
}
int Tweens::TotalActiveTweens() {
    return static_cast<int>(TweenManager::Count());
}

// These values repeat the initialisers in the header and must be changed together with them. Live
// tweens keep the settings they copied.
void Tweens::ResetDefaults() {
    defaultEase = Ease::OutQuad;
    defaultAutoKill = true;
    defaultLoopType = LoopType::Restart;
}

}  // namespace engine
