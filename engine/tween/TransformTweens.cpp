/*
 * Makes tweens that move, scale, turn, shake and punch a transform. Moves and scales are a getter
 * and setter pair given to Tweens::To, while rotations and offset paths have drivers that record
 * the start value in Startup and work from it in every Apply. Shake and punch paths are computed
 * when the tween is made, so looping replays the same path. Each builder logs a null transform and
 * returns an empty Tween, and otherwise sets the transform as the target, which DOKill relies on.
 */
#include "engine/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Random.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

using GetVector = Vector3 (Transform::*)() const;
using SetVector = void (Transform::*)(Vector3);

bool Check(const Transform* t, const char* what) {
    if (t) return true;
    Debug::LogError(std::string(what) + " needs a transform");
    return false;
}

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
Vector3 Rounded(Vector3 v) {
    return {std::round(v.x), std::round(v.y), std::round(v.z)};
}

// Returns a reference so that AxisTween can write through it; 0 is x, 1 is y and any other number
// is z.
float& Axis(Vector3& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// The getter and setter must belong to the same space, world or local, or the value would jump on
// the first frame. Snapping rounds only what is written, not the interpolated value handed in.
Tween VectorTween(Transform* t, GetVector get, SetVector set, Vector3 end, float duration, bool snapping,
                  const char* what) {
    if (!Check(t, what)) return {};
    Ref<Transform> ref(t);
    return Tweens::To([ref, get] { return ((*ref).*get)(); },
                      [ref, set, snapping](Vector3 v) { ((*ref).*set)(snapping ? Rounded(v) : v); }, end,
                      duration)
        .SetTarget(t);
}

// One axis; the other two are read fresh each frame so that tweens of different axes run together.
Tween AxisTween(Transform* t, GetVector get, SetVector set, int axis, float end, float duration,
                bool snapping, const char* what) {
    if (!Check(t, what)) return {};
    Ref<Transform> ref(t);
    return Tweens::To(
               [ref, get, axis] {
                   Vector3 v = ((*ref).*get)();
                   return Axis(v, axis);
               },
               [ref, get, set, axis, snapping](float x) {
                   Vector3 v = ((*ref).*get)();
                   // Snapping rounds this axis alone; the other two go back as they were read.
                   Axis(v, axis) = snapping ? std::round(x) : x;
                   ((*ref).*set)(v);
               },
               end, duration)
        .SetTarget(t);
}

// Turns from a to b at an even rate; t may lie outside 0..1, so an ease that overshoots turns past
// the end and comes back. For rotations 90 degrees apart, theta is 45 degrees, and at t = 0.5 both
// weights are about 0.541.
Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Quaternion::Dot(a, b);
    // q and -q are the same rotation, so flipping one when the dot product is negative picks the
    // shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(theta) comes close to 0 and the division below would lose its
    // precision; a normalized straight blend is as good over so small an angle.
    if (d > 0.9995f)
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .Normalized();
    float theta = std::acos(std::min(d, 1.0f));
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

// Fast blends between two quaternions, which cannot hold more than the shortest turn. The other
// modes keep the change as Euler angles and scale it by the progress, so whole turns are kept.
class RotationDriver final : public TweenDriver {
public:
    RotationDriver(Ref<Transform> t, bool local, Vector3 end, RotateMode mode)
        : t_(t), local_(local), end_(end), mode_(mode) {}

    // Must run before Apply and ChangeMagnitude, which use the values worked out here. If the
    // transform is gone, it leaves them unset, and Apply returns early in that case too.
    void Startup(bool relative) override {
        Transform* t = t_.Get();
        if (!t) return;
        startQ_ = local_ ? t->LocalRotation() : t->Rotation();
        startEuler_ = startQ_.EulerAngles();
        switch (mode_) {
            case RotateMode::Fast:
                // A relative end is added angle by angle to the start's Euler angles, not combined
                // as a rotation.
                endQ_ = Quaternion::Euler(relative ? startEuler_ + end_ : end_);
                break;
            case RotateMode::FastBeyond360:
                // With a start of 90 and an end of 720 about one axis the change is 630 degrees;
                // if relative, it is the full 720.
                change_ = relative ? end_ : end_ - startEuler_;
                break;
            case RotateMode::LocalAxisAdd:
            case RotateMode::WorldAxisAdd:
                // These modes add to the start by definition, so the relative flag makes no
                // difference.
                change_ = end_;
                break;
        }
    }

    void Apply(float e, int increments) override {
        Transform* t = t_.Get();
        if (!t) return;
        // increments counts whole changes added on top of the current progress: with a change of
        // 90 degrees, 2 increments and e = 0.5 give 2.5 steps, or 225 degrees.
        float steps = static_cast<float>(increments) + e;
        Quaternion q;
        switch (mode_) {
            case RotateMode::Fast: {
                // The plain end returns endQ_ itself, free of the rounding and the sign flip of
                // the blend.
                q = increments == 0 && e == 1.0f ? endQ_ : SlerpUnclamped(startQ_, endQ_, e);
                // step is the rotation that carries the start to the end. Applying it once per
                // increment makes each pass begin where the one before ended: with 1 increment and
                // e = 0, q comes out as the end rotation.
                Quaternion step = endQ_ * startQ_.Inverse();
                for (int i = 0; i < increments; ++i) q = step * q;
                break;
            }
            case RotateMode::FastBeyond360:
                q = Quaternion::Euler(startEuler_ + change_ * steps);
                break;
            case RotateMode::LocalAxisAdd:
                // Multiplying on the right turns about the transform's own starting axes.
                // WorldAxisAdd below multiplies on the left, which turns about the outer axes: the
                // world's, or the parent's when local_ is set.
                q = startQ_ * Quaternion::Euler(change_ * steps);
                break;
            case RotateMode::WorldAxisAdd:
                q = Quaternion::Euler(change_ * steps) * startQ_;
                break;
        }
        if (local_)
            t->SetLocalRotation(q);
        else
            t->SetRotation(q);
    }

    // For the Euler modes this is the length of the change vector, so (30, 40, 0) counts as 50.
    float ChangeMagnitude() const override {
        return mode_ == RotateMode::Fast ? Quaternion::Angle(startQ_, endQ_) : change_.Magnitude();
    }

private:
    Ref<Transform> t_;
    bool local_;
    Vector3 end_;
    RotateMode mode_;
    // endQ_ serves only Fast, and change_ only the other three modes.
    Quaternion startQ_, endQ_;
    Vector3 startEuler_, change_;
};

// All three are local values, so even DOShakePosition works on the local position and a moving
// parent carries the shake along.
enum class OffsetKind { Position, Rotation, Scale };

// Runs through offsets from the start value, evenly spaced in time; the first and last are zero, so
// the transform is back exactly where it began.
class OffsetPathDriver final : public TweenDriver {
public:
    OffsetPathDriver(Ref<Transform> t, OffsetKind kind, std::vector<Vector3> points, bool snapping)
        : t_(t), kind_(kind), points_(std::move(points)), snapping_(snapping) {}

    // The relative flag is ignored, since the points are already offsets from the start.
    void Startup(bool) override {
        Transform* t = t_.Get();
        if (!t) return;
        switch (kind_) {
            case OffsetKind::Position:
                startV_ = t->LocalPosition();
                break;
            case OffsetKind::Rotation:
                startQ_ = t->LocalRotation();
                break;
            case OffsetKind::Scale:
                startV_ = t->LocalScale();
                break;
        }
    }

    // The increment count is ignored because a path ends where it began and has nothing to add up
    // from loop to loop.
    void Apply(float e, int) override {
        Transform* t = t_.Get();
        if (!t) return;
        // At rest the recorded start is written back untouched, not even rounded by snapping. An
        // ease that leaves 0..1 also rests there, and fewer than two points make no segment to run
        // along.
        bool atRest = e <= 0 || e >= 1 || points_.size() < 2;
        Vector3 offset;
        if (!atRest) {
            // With 11 points, e = 0.37 gives p = 3.7: segment 3, seven tenths of the way to point
            // 4.
            float p = e * static_cast<float>(points_.size() - 1);
            // Keeps i + 1 inside the list should p round up to the last index.
            size_t i = std::min(static_cast<size_t>(p), points_.size() - 2);
            offset = Vector3::LerpUnclamped(points_[i], points_[i + 1], p - static_cast<float>(i));
        }
        switch (kind_) {
            case OffsetKind::Position: {
                Vector3 v = atRest ? startV_ : startV_ + offset;
                t->SetLocalPosition(snapping_ && !atRest ? Rounded(v) : v);
                break;
            }
            case OffsetKind::Rotation:
                // The offset is in Euler degrees and turns about the transform's own starting
                // axes.
                t->SetLocalRotation(atRest ? startQ_ : startQ_ * Quaternion::Euler(offset));
                break;
            case OffsetKind::Scale:
                // Added, not multiplied: an offset of 0.5 on a scale of 2 gives 2.5.
                t->SetLocalScale(atRest ? startV_ : startV_ + offset);
                break;
        }
    }

private:
    Ref<Transform> t_;
    OffsetKind kind_;
    std::vector<Vector3> points_;
    bool snapping_;
    Vector3 startV_;
    Quaternion startQ_;
};

// 0.5 seconds at vibrato 10 gives 5 segments. 0.1 seconds gives 1, raised to 2 so that there is at
// least one point between the two resting ends. A vibrato below 1 counts as 1 and a negative
// duration as 0.
size_t Segments(float duration, int vibrato) {
    long n = std::lround(static_cast<double>(std::max(vibrato, 1)) * std::max(duration, 0.0f));
    return static_cast<size_t>(std::max(n, 2L));
}

// Fills only points 1 to n - 1; the first and last keep their initial value, which brings the path
// back to the start.
std::vector<Vector3> ShakePoints(float duration, Vector3 strength, int vibrato, float randomness,
                                 bool fadeOut) {
    size_t n = Segments(duration, vibrato);
    std::vector<Vector3> points(n + 1);
    randomness = Mathf::Clamp(randomness, 0.0f, 180.0f);
    // Each shake heads roughly opposite the last one, so the motion reads as a shake, not a drift.
    float angle = Random::Range(0.0f, 360.0f);
    float zSign = 1;
    for (size_t i = 1; i < n; ++i) {
        // With 10 segments the strength falls from 0.9 at the first shake to 0.1 at the last;
        // without fadeOut it stays full.
        float fall = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(n) : 1.0f;
        // A randomness of 90 puts the next direction 90 to 270 degrees from the last. 0 shakes
        // along one line, and 180 allows any direction.
        angle += 180.0f + Random::Range(-randomness, randomness);
        float rad = angle * Mathf::Deg2Rad;
        // The angle covers only x and y, so z gets its own swing: a random size from 0.5 to 1
        // whose sign changes each time.
        Vector3 dir{std::cos(rad), std::sin(rad), zSign * Random::Range(0.5f, 1.0f)};
        zSign = -zSign;
        points[i] = Vector3::Scale(dir, strength) * fall;
    }
    return points;
}

// Odd points go towards the punch and even ones back past the start, all fading evenly. With 5
// segments and elasticity 0.5 the factors are 1, -0.375, 0.5 and -0.125. At elasticity 0 the even
// points lie on the start itself.
std::vector<Vector3> PunchPoints(float duration, Vector3 punch, int vibrato, float elasticity) {
    size_t n = Segments(duration, vibrato);
    std::vector<Vector3> points(n + 1);
    float back = -Mathf::Clamp01(elasticity);
    for (size_t i = 1; i < n; ++i) {
        // n is at least 2, so the division is by 1 or more.
        float fall = 1.0f - static_cast<float>(i - 1) / static_cast<float>(n - 1);
        points[i] = punch * ((i % 2 == 1 ? 1.0f : back) * fall);
    }
    return points;
}

// The duration must be the one the points were made for, or the number of shakes per second would
// change. The linear ease keeps the points evenly spaced in time; a caller can still set another
// on the returned tween.
Tween OffsetTween(Transform* t, OffsetKind kind, std::vector<Vector3> points, bool snapping, float duration,
                  const char* what) {
    if (!Check(t, what)) return {};
    return Tweens::WithDriver(
               std::make_unique<OffsetPathDriver>(Ref<Transform>(t), kind, std::move(points), snapping),
               duration)
        .SetEase(Ease::Linear)
        .SetTarget(t);
}

Tween RotateTween(Transform* t, bool local, Vector3 end, float duration, RotateMode mode, const char* what) {
    if (!Check(t, what)) return {};
    return Tweens::WithDriver(std::make_unique<RotationDriver>(Ref<Transform>(t), local, end, mode), duration)
        .SetTarget(t);
}

}  // namespace

Tween DOMove(Transform* t, Vector3 end, float duration, bool snapping) {
    return VectorTween(t, &Transform::Position, &Transform::SetPosition, end, duration, snapping, "DOMove");
}
Tween DOMoveX(Transform* t, float end, float duration, bool snapping) {
    return AxisTween(t, &Transform::Position, &Transform::SetPosition, 0, end, duration, snapping, "DOMoveX");
}
Tween DOMoveY(Transform* t, float end, float duration, bool snapping) {
    return AxisTween(t, &Transform::Position, &Transform::SetPosition, 1, end, duration, snapping, "DOMoveY");
}
Tween DOMoveZ(Transform* t, float end, float duration, bool snapping) {
    return AxisTween(t, &Transform::Position, &Transform::SetPosition, 2, end, duration, snapping, "DOMoveZ");
}
Tween DOLocalMove(Transform* t, Vector3 end, float duration, bool snapping) {
    return VectorTween(t, &Transform::LocalPosition, &Transform::SetLocalPosition, end, duration, snapping,
                       "DOLocalMove");
}
Tween DOLocalMoveX(Transform* t, float end, float duration, bool snapping) {
    return AxisTween(t, &Transform::LocalPosition, &Transform::SetLocalPosition, 0, end, duration, snapping,
                     "DOLocalMoveX");
}
Tween DOLocalMoveY(Transform* t, float end, float duration, bool snapping) {
    return AxisTween(t, &Transform::LocalPosition, &Transform::SetLocalPosition, 1, end, duration, snapping,
                     "DOLocalMoveY");
}
Tween DOLocalMoveZ(Transform* t, float end, float duration, bool snapping) {
    return AxisTween(t, &Transform::LocalPosition, &Transform::SetLocalPosition, 2, end, duration, snapping,
                     "DOLocalMoveZ");
}

Tween DOScale(Transform* t, Vector3 end, float duration) {
    return VectorTween(t, &Transform::LocalScale, &Transform::SetLocalScale, end, duration, false, "DOScale");
}
// All three axes end at the same value, so a scale of (1, 2, 1) tweened to 3 ends as (3, 3, 3).
Tween DOScale(Transform* t, float end, float duration) {
    return DOScale(t, Vector3(end, end, end), duration);
}
Tween DOScaleX(Transform* t, float end, float duration) {
    return AxisTween(t, &Transform::LocalScale, &Transform::SetLocalScale, 0, end, duration, false,
                     "DOScaleX");
}
Tween DOScaleY(Transform* t, float end, float duration) {
    return AxisTween(t, &Transform::LocalScale, &Transform::SetLocalScale, 1, end, duration, false,
                     "DOScaleY");
}
Tween DOScaleZ(Transform* t, float end, float duration) {
    return AxisTween(t, &Transform::LocalScale, &Transform::SetLocalScale, 2, end, duration, false,
                     "DOScaleZ");
}

// Works on the world rotation, while DOLocalRotate passes true and works relative to the parent.
Tween DORotate(Transform* t, Vector3 end, float duration, RotateMode mode) {
    return RotateTween(t, false, end, duration, mode, "DORotate");
}
Tween DOLocalRotate(Transform* t, Vector3 end, float duration, RotateMode mode) {
    return RotateTween(t, true, end, duration, mode, "DOLocalRotate");
}

// The Vector3 argument selects the overload below; passing the float on would call this one again.
Tween DOShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness,
                      bool snapping, bool fadeOut) {
    return DOShakePosition(t, duration, Vector3(strength, strength, strength), vibrato, randomness, snapping,
                           fadeOut);
}
Tween DOShakePosition(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                      bool snapping, bool fadeOut) {
    return OffsetTween(t, OffsetKind::Position, ShakePoints(duration, strength, vibrato, randomness, fadeOut),
                       snapping, duration, "DOShakePosition");
}
Tween DOShakeRotation(Transform* t, float duration, float strength, int vibrato, float randomness,
                      bool fadeOut) {
    return DOShakeRotation(t, duration, Vector3(strength, strength, strength), vibrato, randomness, fadeOut);
}
Tween DOShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                      bool fadeOut) {
    // Strength is in degrees here, as the offsets are read as Euler angles.
    return OffsetTween(t, OffsetKind::Rotation, ShakePoints(duration, strength, vibrato, randomness, fadeOut),
                       false, duration, "DOShakeRotation");
}
Tween DOShakeScale(Transform* t, float duration, float strength, int vibrato, float randomness,
                   bool fadeOut) {
    return DOShakeScale(t, duration, Vector3(strength, strength, strength), vibrato, randomness, fadeOut);
}
Tween DOShakeScale(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                   bool fadeOut) {
    return OffsetTween(t, OffsetKind::Scale, ShakePoints(duration, strength, vibrato, randomness, fadeOut),
                       false, duration, "DOShakeScale");
}

// The full punch is reached at the end of the first segment: after 0.1 seconds for a duration of 1
// and vibrato 10.
Tween DOPunchPosition(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return OffsetTween(t, OffsetKind::Position, PunchPoints(duration, punch, vibrato, elasticity), false,
                       duration, "DOPunchPosition");
}
// The punch is added to the scale, so 0.2 on a scale of 1 peaks at 1.2.
Tween DOPunchScale(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return OffsetTween(t, OffsetKind::Scale, PunchPoints(duration, punch, vibrato, elasticity), false,
                       duration, "DOPunchScale");
}
Tween DOPunchRotation(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return OffsetTween(t, OffsetKind::Rotation, PunchPoints(duration, punch, vibrato, elasticity), false,
                       duration, "DOPunchRotation");
}

// Matches on the target alone, whichever kind of tween it is.
int DOKill(const Object* target, bool complete) {
    return Tweens::Kill(target, complete);
}

}  // namespace engine
