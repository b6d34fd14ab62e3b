#pragma once
// The shared state behind a Tween handle and the timeline rules that drive it. Internal to the tween
// module: game code goes through Tween, Sequence and Tweens.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class Object;

enum class LoopType { Restart = 0, Yoyo = 1, Incremental = 2 };

// Reads and writes what a tween animates.
class TweenDriver {
public:
    virtual ~TweenDriver() = default;
    // Reads the start value; with `relative` the end value is an offset from it.
    virtual void Startup(bool relative) = 0;
    // Writes the value at eased progress e of a loop, after `increments` whole changes (incremental loops).
    // e == 1 with no increments writes the end value itself.
    virtual void Apply(float e, int increments) = 0;
    // How far the value travels in one loop (speed-based tweens turn it into a duration).
    virtual float ChangeMagnitude() const { return 0; }
};

struct TweenCore;

// One entry of a sequence's timeline: a nested tween or a callback.
struct SequenceItem {
    double start = 0;
    std::shared_ptr<TweenCore> tween;
    std::function<void()> callback;
    bool fired = false;
};

struct TweenCore {
    // Settings.
    float duration = 0;  // one loop; for speed-based tweens the speed until start-up
    float delay = 0;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    EaseFunction customEase;
    bool ignoreTimeScale = false;
    bool autoKill = true;
    bool relative = false;
    bool speedBased = false;
    std::string stringId;
    bool hasStringId = false;
    int intId = 0;
    bool hasIntId = false;
    std::string tag;
    uint64_t targetId = 0;
    // Held directly, so a frame checks the target's life without a look-up.
    Object* target = nullptr;
    ObjectHandle targetHandle;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
    std::unique_ptr<TweenDriver> driver;

    bool isSequence = false;
    std::vector<SequenceItem> items;
    double lastInsertStart = 0;  // where Join puts the next tween
    double seqLocal = 0;         // the sequence time last sent to the items

    // State.
    bool killed = false;
    bool playing = true;
    bool started = false;
    bool complete = false;
    bool nested = false;
    int64_t createdFrame = 0;
    double clock = 0;    // top-level tweens: time run since creation, delay included
    double elapsed = 0;  // time across loops, delay excluded
    int completedLoops = 0;
    bool enteringLoop = false;  // a loop ended on a frame's last moment; the next begins with the next frame

    double FullDuration() const;  // loops included, delay excluded; infinite for endless loops
    bool TargetDead() const;
    Object* TargetObject() const;
};

// Timeline operations; every one may run user callbacks (hold a reference to the core across them).
namespace tweencore {
void Startup(TweenCore& c);
// Forward to `target` (loop time, delay excluded), firing callbacks at each loop end.
void AdvanceTo(TweenCore& c, double target);
// Straight to a time without callbacks (rewinds and jumps).
void SetDirect(TweenCore& c, double target);
// To a time without callbacks, except OnComplete when it reaches the end.
void Goto(TweenCore& c, double target);
// To the end and OnComplete (and the auto-kill).
void Complete(TweenCore& c);
// Marks the core dead; OnKill when asked. Nested tweens die with it, silently.
void Kill(TweenCore& c, bool fireOnKill);
// Drops callbacks, driver and nested tweens so that nothing they hold outlives the tween.
void Release(TweenCore& c);
void Fire(TweenCore& c, std::function<void()>& callback, const char* what);
// The time a nested tween takes in its sequence: delay and loops included.
double Span(const TweenCore& c);
// Logs what a tween's getter, setter or start-up threw (inside a catch block) and kills it silently.
void Fail(TweenCore& c);
// Runs a timeline operation; a tween whose own code throws is dropped rather than retried each frame.
template <class Fn>
void Guarded(TweenCore& c, Fn&& fn) {
    try {
        fn();
    } catch (...) {
        Fail(c);
    }
}
}  // namespace tweencore

}  // namespace engine
