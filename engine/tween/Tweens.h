#pragma once
// Making tweens, the defaults they start with, and finding or killing them by id, tag or target.
// Tweens advance in the frame after they are made, on scaled time unless SetUpdate(true).
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class Object;

class Tweens {
public:
    // What new tweens start with (back to these at engine shutdown).
    static inline Ease defaultEase = Ease::OutQuad;
    static inline bool defaultAutoKill = true;
    static inline LoopType defaultLoopType = LoopType::Restart;

    // From the getter's value at start-up to endValue. The value type is the getter's: float, int,
    // Vector2, Vector3 or Color.
    template <class Getter, class Setter, class V>
    static Tween To(Getter&& getter, Setter&& setter, V endValue, float duration) {
        using T = std::decay_t<std::invoke_result_t<Getter&>>;
        static_assert(std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, Vector2> ||
                          std::is_same_v<T, Vector3> || std::is_same_v<T, Color>,
                      "Tweens::To animates float, int, Vector2, Vector3 or Color");
        return ToValue(std::function<T()>(std::forward<Getter>(getter)),
                       std::function<void(T)>(std::forward<Setter>(setter)), static_cast<T>(endValue),
                       duration);
    }
    // Only the alpha of a colour; the other channels are read fresh each frame, so a colour tween on
    // the same value can run alongside.
    static Tween ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                         float duration);
    // A tween with its own driver (other layers' shortcuts).
    static Tween WithDriver(std::unique_ptr<TweenDriver> driver, float duration);
    // Nothing animated: a timer. OnComplete after `duration`.
    static Tween Empty(float duration);
    static Tween DelayedCall(float seconds, std::function<void()> fn, bool ignoreTimeScale = false);
    static engine::Sequence Sequence();

    // Each returns how many tweens it acted on. With `complete` they jump to their end first.
    static int Kill(const std::string& id, bool complete = false);
    static int Kill(int id, bool complete = false);
    static int Kill(const Object* target, bool complete = false);
    static int KillByTag(const std::string& tag, bool complete = false);
    static int KillAll(bool complete = false);
    static int Complete(const std::string& id);
    static int Complete(int id);
    static int Complete(const Object* target);
    static int Pause(const std::string& id);
    static int Play(const std::string& id);
    static int PauseAll();
    static int PlayAll();

    // A live tween that has not completed (and, with alsoPlaying, is not paused).
    static bool IsTweening(const std::string& id, bool alsoPlaying = false);
    static bool IsTweening(int id, bool alsoPlaying = false);
    static bool IsTweening(const Object* target, bool alsoPlaying = false);

    // Live tweens (not completed), in creation order; with playingOnly, those not paused.
    static std::vector<Tween> TweensById(const std::string& id, bool playingOnly = false);
    static std::vector<Tween> TweensById(int id, bool playingOnly = false);
    static std::vector<Tween> TweensByTarget(const Object* target, bool playingOnly = false);
    static std::vector<Tween> TweensByTag(const std::string& tag, bool playingOnly = false);
    static std::vector<Tween> PlayingTweens();
    static int TotalPlayingTweens();
    // Every live top-level tween, paused or completed-but-kept ones included.
    static int TotalActiveTweens();

    // Engine internals: the defaults back to their start values.
    static void ResetDefaults();

private:
    static Tween ToValue(std::function<float()> getter, std::function<void(float)> setter, float end,
                         float d);
    static Tween ToValue(std::function<int()> getter, std::function<void(int)> setter, int end, float d);
    static Tween ToValue(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                         float d);
    static Tween ToValue(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                         float d);
    static Tween ToValue(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                         float d);
};

}  // namespace engine
