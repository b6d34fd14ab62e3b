#pragma once
// Shortcuts that tween a transform. Each tween's target is the transform: it dies silently with it and
// DOKill(transform) finds it. Values are read when the tween starts (the frame after it is made, after
// any delay), so tweens chained in a sequence start where the one before ended.
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Object;
class Transform;

enum class RotateMode {
    Fast = 0,           // the shortest way to the end rotation
    FastBeyond360 = 1,  // through the Euler angles as given: 0 to 720 is two whole turns
    LocalAxisAdd = 2,   // adds the angles about the transform's own axes
    WorldAxisAdd = 3,   // adds the angles about the world axes
};

Tween DOMove(Transform* t, Vector3 end, float duration, bool snapping = false);
Tween DOMoveX(Transform* t, float end, float duration, bool snapping = false);
Tween DOMoveY(Transform* t, float end, float duration, bool snapping = false);
Tween DOMoveZ(Transform* t, float end, float duration, bool snapping = false);
Tween DOLocalMove(Transform* t, Vector3 end, float duration, bool snapping = false);
Tween DOLocalMoveX(Transform* t, float end, float duration, bool snapping = false);
Tween DOLocalMoveY(Transform* t, float end, float duration, bool snapping = false);
Tween DOLocalMoveZ(Transform* t, float end, float duration, bool snapping = false);

// Local scale.
Tween DOScale(Transform* t, Vector3 end, float duration);
Tween DOScale(Transform* t, float end, float duration);
Tween DOScaleX(Transform* t, float end, float duration);
Tween DOScaleY(Transform* t, float end, float duration);
Tween DOScaleZ(Transform* t, float end, float duration);

// Euler angles in degrees.
Tween DORotate(Transform* t, Vector3 end, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* t, Vector3 end, float duration, RotateMode mode = RotateMode::Fast);

// Shakes about the start value and ends exactly on it. vibrato: shakes per second; randomness: how far
// (0 to 180 degrees) each shake's direction may stray from the opposite of the last one. A float
// strength shakes every axis alike. Linear ease unless set otherwise.
Tween DOShakePosition(Transform* t, float duration, float strength = 1, int vibrato = 10,
                      float randomness = 90, bool snapping = false, bool fadeOut = true);
Tween DOShakePosition(Transform* t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                      bool snapping = false, bool fadeOut = true);
Tween DOShakeRotation(Transform* t, float duration, float strength = 90, int vibrato = 10,
                      float randomness = 90, bool fadeOut = true);
Tween DOShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                      bool fadeOut = true);
Tween DOShakeScale(Transform* t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                   bool fadeOut = true);
Tween DOShakeScale(Transform* t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                   bool fadeOut = true);

// A blow towards `punch` that springs back and forth to the start value. elasticity 0..1: how far
// past the start each swing back goes.
Tween DOPunchPosition(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween DOPunchScale(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween DOPunchRotation(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);

// Kills the tweens whose target is `target`; returns how many.
int DOKill(const Object* target, bool complete = false);

}  // namespace engine
