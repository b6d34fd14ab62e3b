/*
 * Builds the timeline of a sequence as a list of items, each a start time with either a tween or a
 * callback, beside a running duration. Every method first asks Editable for the live core and
 * returns the same handle whatever happens, so a chain of calls goes on after a refused one.
 * Tweens also pass through Adopt, which alters the child and therefore runs only once the sequence
 * is known to accept it.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"

namespace engine {
namespace {

// The sequence if more may be added to it: alive, a sequence, not started, not nested.
std::shared_ptr<TweenCore> Editable(const std::shared_ptr<TweenCore>& seq, const char* what) {
    // A dead or empty handle is ignored silently; only a change that comes too late is logged.
    if (!seq || seq->killed || !seq->isSequence) return nullptr;
    if (seq->started || seq->clock > 0 || seq->nested) {
        Debug::LogWarning(std::string("Sequence ") + what +
                          " ignored: a sequence is built before it starts and before it is nested");
        return nullptr;
    }
    return seq;
}

// Takes a tween in; false (logged) when it cannot belong to this sequence.
bool Adopt(TweenCore& seq, const std::shared_ptr<TweenCore>& child, const char* what) {
    const char* why = nullptr;
    if (!child || child->killed)
        why = "the tween is not active";
    else if (child.get() == &seq)
        why = "a sequence cannot hold itself";
    else if (child->nested)
        why = "the tween already belongs to a sequence";
    else if (child->started || child->clock > 0)
        why = "the tween has already started";
    if (why) {
        Debug::LogWarning(std::string("Sequence ") + what + " ignored: " + why);
        return false;
    }
    // An endless child would give the sequence no end to place later items after.
    if (child->loops < 0) {
        Debug::LogWarning("Sequence: a nested tween cannot loop forever; it plays once");
        child->loops = 1;
    }
    if (child->speedBased) {
        Debug::LogWarning("Sequence: a nested tween cannot be speed-based; its speed is taken as a duration");
        child->speedBased = false;
    }
    child->nested = true;
    child->autoKill = false;  // the sequence rewinds it when it loops
    // A tween paused before it was added would otherwise stay paused, as its own controls no
    // longer count.
    child->playing = true;
    return true;
}

// Negative, infinite and NaN times all become 0, so they cannot spoil the duration.
float Seconds(float s) {
    return std::isfinite(s) ? std::max(s, 0.0f) : 0.0f;
}

void Shift(TweenCore& seq, double by) {
    for (auto& item : seq.items) item.start += by;
    seq.duration += static_cast<float>(by);
}

// The duration grows only if the child ends later than everything so far: in a 2 second sequence,
// a 3 second tween at 0 makes it 3, while a 1 second tween at 0.5 leaves it at 2.
void Place(TweenCore& seq, const std::shared_ptr<TweenCore>& child, double start) {
    seq.items.push_back({start, child, nullptr, false});
    seq.lastInsertStart = start;
    seq.duration = std::max(seq.duration, static_cast<float>(start + tweencore::Span(*child)));
}

}  // namespace

// Tweens of 1 and 2 seconds appended in turn start at 0 and 1 and give a duration of 3; a Join
// after them starts at 1.
Sequence Sequence::Append(const TweenHandle& tween) const {
    if (auto seq = Editable(core_.lock(), "Append"); seq && Adopt(*seq, tween.Core(), "Append"))
        Place(*seq, tween.Core(), seq->duration);
    return *this;
}

Sequence Sequence::Join(const TweenHandle& tween) const {
    if (auto seq = Editable(core_.lock(), "Join"); seq && Adopt(*seq, tween.Core(), "Join"))
        Place(*seq, tween.Core(), seq->lastInsertStart);
    return *this;
}

Sequence Sequence::Insert(float time, const TweenHandle& tween) const {
    if (auto seq = Editable(core_.lock(), "Insert"); seq && Adopt(*seq, tween.Core(), "Insert"))
        Place(*seq, tween.Core(), Seconds(time));
    return *this;
}

Sequence Sequence::Prepend(const TweenHandle& tween) const {
    auto seq = Editable(core_.lock(), "Prepend");
    auto child = tween.Core();
    if (!seq || !Adopt(*seq, child, "Prepend")) return *this;
    // Measured after Adopt, which may have changed the loop count, and shifted before the insert
    // so that the new item itself stays at 0.
    Shift(*seq, tweencore::Span(*child));
    seq->items.insert(seq->items.begin(), {0, child, nullptr, false});
    seq->lastInsertStart = 0;
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    // No item is added; the longer duration alone makes the next Append start later.
    if (auto seq = Editable(core_.lock(), "AppendInterval")) seq->duration += Seconds(seconds);
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
    if (auto seq = Editable(core_.lock(), "PrependInterval")) Shift(*seq, Seconds(seconds));
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> fn) const {
    // Takes no time and leaves lastInsertStart alone, so the next Append starts at the callback's
    // own time and a Join still goes beside the last tween.
    if (auto seq = Editable(core_.lock(), "AppendCallback"))
        seq->items.push_back({seq->duration, nullptr, std::move(fn), false});
    return *this;
}

Sequence Sequence::InsertCallback(float time, std::function<void()> fn) const {
    if (auto seq = Editable(core_.lock(), "InsertCallback")) {
        float at = Seconds(time);
        seq->items.push_back({at, nullptr, std::move(fn), false});
        // A callback set past the end lengthens the sequence to reach it.
        seq->duration = std::max(seq->duration, at);
    }
    return *this;
}

Sequence Sequence::PrependCallback(std::function<void()> fn) const {
    // Nothing is shifted; the callback goes in front of the items already in the list.
    if (auto seq = Editable(core_.lock(), "PrependCallback"))
        seq->items.insert(seq->items.begin(), {0, nullptr, std::move(fn), false});
    return *this;
}

}  // namespace engine
