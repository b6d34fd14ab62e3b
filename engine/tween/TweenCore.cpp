#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Frame deltas are floats: a 1 s tween stepped at 1/30 s must end on its 30th frame, not a 31st.
constexpr double kEps = 1e-5;

// Above zero while a jump (Goto, Restart, a rewind) moves sequences: their callbacks are passed over,
// not fired, and nested tweens jump along with them.
int g_silent = 0;

struct Silent {
    Silent() { ++g_silent; }
    ~Silent() { --g_silent; }
};

float Eased(TweenCore& c, float t) {
    if (!c.customEase) return EaseValue(c.ease, t);
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    try {
        return c.customEase(t);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Tween ease failed: ") + e.what());
    } catch (...) {
        Debug::LogError("Tween ease failed");
    }
    c.customEase = nullptr;
    return EaseValue(c.ease, t);
}

bool Backward(const TweenCore& c, int loop) {
    return c.loopType == LoopType::Yoyo && loop % 2 == 1;
}
int Increments(const TweenCore& c, int loop) {
    return c.loopType == LoopType::Incremental ? loop : 0;
}

void SequenceGoto(TweenCore& seq, double local);

void ApplyProgress(TweenCore& c, int loop, float e) {
    if (c.isSequence)
        SequenceGoto(c, static_cast<double>(e) * c.duration);
    else if (c.driver)
        c.driver->Apply(e, Increments(c, loop));
}

void ApplyAt(TweenCore& c, int loop, double pos) {
    if (c.isSequence && c.ease == Ease::Linear && !c.customEase) {
        // Sequence time straight through: a round trip via a float fraction would miss item edges.
        SequenceGoto(c, Backward(c, loop) ? c.duration - pos : pos);
        return;
    }
    float t = c.duration > 0 ? static_cast<float>(std::clamp(pos / c.duration, 0.0, 1.0)) : 1.0f;
    if (Backward(c, loop)) t = 1 - t;
    ApplyProgress(c, loop, Eased(c, t));
}

// The exact end of a loop: the end value (or the start value at the end of a yoyo's way back).
void ApplyLoopEnd(TweenCore& c, int loop) {
    ApplyProgress(c, loop, Backward(c, loop) ? 0.0f : 1.0f);
}

void RewindSequence(TweenCore& seq) {
    for (auto it = seq.items.rbegin(); it != seq.items.rend(); ++it) {
        it->fired = false;
        if (it->tween && it->tween->started && !it->tween->killed) tweencore::SetDirect(*it->tween, 0);
    }
    seq.seqLocal = 0;
}

// Moves a nested tween to time t of its slot (its delay included).
void ChildTo(TweenCore& child, double t, bool forward) {
    if (child.killed) return;
    if (child.TargetDead()) {
        tweencore::Kill(child, false);
        return;
    }
    double ct = t - child.delay;
    if (forward) {
        if (ct < 0 || child.complete) return;
        if (child.started && ct <= child.elapsed) return;
        if (g_silent > 0) {
            tweencore::Startup(child);
            tweencore::SetDirect(child, ct);
        } else {
            tweencore::AdvanceTo(child, ct);
        }
    } else {
        if (!child.started) return;
        ct = std::max(ct, 0.0);
        if (ct < child.elapsed) tweencore::SetDirect(child, ct);
    }
}

void SequenceGoto(TweenCore& seq, double local) {
    local = std::clamp(local, 0.0, static_cast<double>(seq.duration));
    bool forward = local >= seq.seqLocal;
    seq.seqLocal = local;
    auto& items = seq.items;  // frozen once the sequence has started
    if (forward) {
        for (size_t i = 0; i < items.size() && !seq.killed; ++i) {
            SequenceItem& item = items[i];
            if (item.tween) {
                ChildTo(*item.tween, local - item.start, true);
            } else if (g_silent > 0) {
                // Jumped over: spent. One right at the landing time still fires on the way on.
                if (item.start < local - kEps) item.fired = true;
            } else if (!item.fired && local >= item.start - kEps) {
                item.fired = true;
                tweencore::Fire(seq, item.callback, "Sequence callback");
            }
        }
    } else {
        // Going back (yoyo): tweens rewind, callbacks fire again on the next way forward.
        for (size_t i = items.size(); i-- > 0 && !seq.killed;) {
            SequenceItem& item = items[i];
            if (item.tween)
                ChildTo(*item.tween, local - item.start, false);
            else if (item.start > local + kEps)
                item.fired = false;
        }
    }
}

// A sequence entering its next loop: rewound for a restart, its callbacks armed again for a yoyo's way
// forward.
void BeginLoop(TweenCore& c) {
    if (!c.isSequence) return;
    if (c.loopType != LoopType::Yoyo)
        RewindSequence(c);
    else if (c.completedLoops % 2 == 0)
        for (auto& item : c.items) item.fired = false;
}

void Finish(TweenCore& c) {
    c.complete = true;
    if (c.loops >= 0) c.elapsed = c.FullDuration();
    tweencore::Fire(c, c.onComplete, "Tween OnComplete");
    if (c.killed) return;
    if (c.autoKill && !c.nested) tweencore::Kill(c, true);
}

}  // namespace

double TweenCore::FullDuration() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(duration) * loops;
}

Object* TweenCore::TargetObject() const {
    return targetHandle.Alive() ? target : nullptr;
}

bool TweenCore::TargetDead() const {
    return targetId != 0 && !targetHandle.Alive();
}

namespace tweencore {

void Fire(TweenCore& c, std::function<void()>& callback, const char* what) {
    if (!callback) return;
    std::function<void()> fn = callback;  // the callback may replace or drop itself
    World::SafeCall(c.TargetObject(), what, fn);
}

double Span(const TweenCore& c) {
    double full = c.FullDuration();
    if (std::isinf(full)) full = c.duration;
    return c.delay + full;
}

void Startup(TweenCore& c) {
    if (c.started || c.killed) return;
    c.started = true;
    if (c.driver) c.driver->Startup(c.relative);
    if (c.speedBased && c.driver && !c.nested) {
        float speed = c.duration;
        c.duration = speed > 0 ? c.driver->ChangeMagnitude() / speed : 0.0f;
    }
    if (c.isSequence) {
        std::stable_sort(c.items.begin(), c.items.end(),
                         [](const SequenceItem& a, const SequenceItem& b) { return a.start < b.start; });
        for (auto& item : c.items)
            c.duration =
                std::max(c.duration, static_cast<float>(item.start + (item.tween ? Span(*item.tween) : 0)));
    }
    // Nothing to loop over: endless loops of an instant would never end a frame.
    if (c.duration <= 0 && c.loops < 0) c.loops = 1;
    Fire(c, c.onStart, "Tween OnStart");
}

void AdvanceTo(TweenCore& c, double target) {
    if (c.killed) return;
    if (!c.started) {
        Startup(c);
        if (c.killed) return;
    }
    if (c.complete) return;
    target = std::max(target, 0.0);
    for (;;) {
        if (c.enteringLoop) {
            c.enteringLoop = false;
            BeginLoop(c);
            if (c.killed) return;
        }
        int loop = c.completedLoops;
        double loopStart = static_cast<double>(loop) * c.duration;
        double loopEnd = loopStart + c.duration;
        if (target < loopEnd - kEps) {
            c.elapsed = std::max(target, loopStart);
            ApplyAt(c, loop, c.elapsed - loopStart);
            if (c.killed) return;
            Fire(c, c.onUpdate, "Tween OnUpdate");
            return;
        }
        c.elapsed = loopEnd;
        ApplyLoopEnd(c, loop);
        if (c.killed) return;
        c.completedLoops = loop + 1;
        bool last = c.loops >= 0 && c.completedLoops >= c.loops;
        // A frame that ends on a loop's end shows that end; the next loop begins with the next frame.
        bool landed = last || target <= loopEnd + kEps;
        if (landed) {
            Fire(c, c.onUpdate, "Tween OnUpdate");
            if (c.killed) return;
        }
        Fire(c, c.onStepComplete, "Tween OnStepComplete");
        if (c.killed) return;
        if (last) {
            Finish(c);
            return;
        }
        if (c.complete) return;
        c.enteringLoop = true;
        if (landed) return;
    }
}

void SetDirect(TweenCore& c, double target) {
    if (!c.started || c.killed) return;
    Silent silent;
    double full = c.FullDuration();
    target = std::clamp(target, 0.0, full);
    if (c.loops >= 0 && target >= full - kEps) {
        c.elapsed = full;
        c.completedLoops = c.loops;
        c.complete = true;
        c.enteringLoop = false;
        ApplyLoopEnd(c, std::max(c.loops - 1, 0));
        return;
    }
    int loop = c.duration > 0 ? static_cast<int>(std::floor(target / c.duration)) : 0;
    if (c.loops >= 0) loop = std::min(loop, c.loops - 1);
    if (c.isSequence && (loop != c.completedLoops || c.enteringLoop) && c.loopType != LoopType::Yoyo)
        RewindSequence(c);
    c.enteringLoop = false;
    c.completedLoops = loop;
    c.elapsed = target;
    c.complete = false;
    ApplyAt(c, loop, target - static_cast<double>(loop) * c.duration);
}

void Complete(TweenCore& c) {
    if (c.killed || c.complete) return;
    if (!c.started) {
        Startup(c);
        if (c.killed) return;
    }
    // Endless loops end with the loop under way.
    if (c.loops < 0) c.loops = c.completedLoops + 1;
    c.clock = c.delay + c.FullDuration();
    AdvanceTo(c, c.FullDuration());
}

void Goto(TweenCore& c, double target) {
    if (c.killed) return;
    if (!c.started) {
        Startup(c);
        if (c.killed) return;
    }
    target = std::max(target, 0.0);
    c.clock = c.delay + target;
    if (c.loops >= 0 && target >= c.FullDuration() - kEps) {
        if (c.complete) return;
        SetDirect(c, c.FullDuration());
        Finish(c);
        return;
    }
    SetDirect(c, target);
}

void Kill(TweenCore& c, bool fireOnKill) {
    if (c.killed) return;
    c.killed = true;
    c.playing = false;
    for (auto& item : c.items)
        if (item.tween) Kill(*item.tween, false);
    if (fireOnKill) Fire(c, c.onKill, "Tween OnKill");
}

void Fail(TweenCore& c) {
    std::string what = "unknown error";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Debug::LogError("Tween failed and was killed: " + what);
    Kill(c, false);
}

void Release(TweenCore& c) {
    c.onStart = c.onUpdate = c.onStepComplete = c.onComplete = c.onKill = nullptr;
    c.customEase = nullptr;
    c.driver.reset();
    for (auto& item : c.items) {
        if (item.tween) Release(*item.tween);
        item.callback = nullptr;
    }
    c.items.clear();
}

}  // namespace tweencore
}  // namespace engine
