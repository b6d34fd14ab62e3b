/*
 * Checks the tweens that drive a Transform: moves, scales, rotations, shakes and punches, and how
 * they stop when killed or when their object is destroyed. The fixture makes one object and keeps
 * its transform in t; a test starts tweens on it, runs frames and reads the transform back. End
 * states are compared without tolerance for positions and scales, while rotations made by DORotate
 * are compared by angle. Tests that use random motion seed the generator first, so a run can be
 * repeated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/data/Random.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class TweenTransformTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        // The base comes first, so the object is created in the engine it has set up.
        EngineTest::SetUp();
        t = GameObject::New("o")->transform();
    }
    Transform* t = nullptr;
};

void ExpectExact(Vector3 got, Vector3 want) {
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.z, want.z);
}

TEST_F(TweenTransformTest, MovesAndScalesEndExactlyAndAxisTweensShareTheVector) {
    auto* parent = GameObject::New("parent")->transform();
    // Moves the parent off the origin so that the child's local and world positions differ; a
    // local move that wrote the world position would fail below.
    parent->SetPosition({1, 1, 0});
    auto* child = GameObject::New("child", parent)->transform();
    // Both tweens write the position of t, each for one axis. Y ends at 0.5 s and has to keep its
    // value while X goes on for another half second.
    DOMoveX(t, 3.3f, 1);
    DOMoveY(t, -0.7f, 0.5f);
    DOLocalMove(child, {0.1f, 0.2f, 0.3f}, 1);
    DOScale(t, 2.5f, 1);
    Seconds(1);
    ExpectExact(t->Position(), {3.3f, -0.7f, 0});
    ExpectExact(child->LocalPosition(), {0.1f, 0.2f, 0.3f});
    ExpectExact(t->LocalScale(), {2.5f, 2.5f, 2.5f});
}

struct RotateCase {
    const char* name;
    RotateMode mode;
    float endZ;
    float turned;  // degrees travelled in all
};
void PrintTo(const RotateCase& c, std::ostream* os) {
    *os << c.name;
}

class TweenRotateTest : public TweenTransformTest, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(TweenRotateTest, TravelsTheWayItsModeSays) {
    const RotateCase& c = GetParam();
    DORotate(t, {0, 0, c.endZ}, 1, c.mode).SetEase(Ease::Linear);
    // Quaternion::Angle sees just the shortest way between two orientations, at most 180 degrees,
    // so two full turns would read as 0 from start to end. Adding up small frame-to-frame angles
    // gives the real distance: 720 / 30 = 24 per frame.
    float turned = 0;
    Quaternion prev = t->Rotation();
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        turned += Quaternion::Angle(prev, t->Rotation());  // at most 24 degrees a frame here
        prev = t->Rotation();
    }
    EXPECT_NEAR(turned, c.turned, 0.5f);
    EXPECT_LT(Quaternion::Angle(t->Rotation(), Quaternion::Euler(0, 0, c.endZ)), 0.01f);
}

// Fast goes to the orientation and not through the angle: 720 is where it already stands, and 350
// is 10 degrees away backwards. The other two modes travel the full number of degrees.
INSTANTIATE_TEST_SUITE_P(Modes, TweenRotateTest,
                         ::testing::Values(RotateCase{"BeyondTwoTurns", RotateMode::FastBeyond360, 720, 720},
                                           RotateCase{"FastTwoTurnsIsNoTurn", RotateMode::Fast, 720, 0},
                                           RotateCase{"FastTakesTheShortWay", RotateMode::Fast, 350, 10},
                                           RotateCase{"LocalAxisAdd", RotateMode::LocalAxisAdd, 400, 400}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTransformTest, BeyondThreeSixtyPassesHalfWayRoundAtAQuarter) {
    DORotate(t, {0, 0, 720}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Frames(8, 1.0f / 32);  // a quarter: 180 degrees
    EXPECT_NEAR(Quaternion::Angle(t->Rotation(), Quaternion::Identity()), 180.0f, 0.1f);
    // Half of 720 is one full turn, so the object faces its starting direction again.
    Frames(8, 1.0f / 32);
    EXPECT_NEAR(Quaternion::Angle(t->Rotation(), Quaternion::Identity()), 0.0f, 0.1f);
}

struct ShakeCase {
    const char* name;
    // A function and not a ready tween, because the table is built before the fixture has made its
    // transform.
    std::function<Tween(Transform*)> make;
};
void PrintTo(const ShakeCase& c, std::ostream* os) {
    *os << c.name;
}

class TweenShakeTest : public TweenTransformTest, public ::testing::WithParamInterface<ShakeCase> {};

TEST_P(TweenShakeTest, MovesThenReturnsExactlyToTheStart) {
    Random::InitState(7);
    // Starts away from zero rotation and unit scale, so a tween that returned to defaults instead
    // of the saved start would be caught.
    t->SetLocalPosition({0.3f, -1.7f, 2});
    t->SetLocalEulerAngles({10, 20, 30});
    t->SetLocalScale({1.5f, 0.5f, 1});
    const Vector3 pos = t->LocalPosition(), scale = t->LocalScale();
    const Quaternion rot = t->LocalRotation();
    GetParam().make(t);
    bool moved = false;
    // Looks at the first half second and collects over its frames, since a single frame might
    // happen to sit at the start. All three properties are checked because each case moves a
    // different one.
    for (int i = 0; i < 15; ++i) {
        Frames(1);
        moved = moved || !(t->LocalPosition() == pos) || !(t->LocalScale() == scale) ||
                !(t->LocalRotation() == rot);
    }
    EXPECT_TRUE(moved);
    Frames(15);
    ExpectExact(t->LocalPosition(), pos);
    ExpectExact(t->LocalScale(), scale);
    EXPECT_EQ(t->LocalRotation(), rot);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TweenShakeTest,
    ::testing::Values(ShakeCase{"Position", [](Transform* t) { return DOShakePosition(t, 1, 0.5f); }},
                      ShakeCase{"PositionSnapped",
                                [](Transform* t) {
                                    return DOShakePosition(t, 1, {3, 3, 0}, 10, 90, true);
                                }},
                      ShakeCase{"Rotation",
                                [](Transform* t) {
                                    return DOShakeRotation(t, 1, {0, 0, 20});
                                }},
                      ShakeCase{"Scale", [](Transform* t) { return DOShakeScale(t, 1, 0.3f); }},
                      ShakeCase{"PunchScale",
                                [](Transform* t) {
                                    return DOPunchScale(t, {0.2f, 0.2f, 0}, 1);
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTransformTest, ShakeStaysWithinItsStrength) {
    Random::InitState(3);
    // The strength is per axis. t starts at the origin, so its local position is the offset
    // itself: at most 2 in x, 1 in y and none in z.
    DOShakePosition(t, 1, Vector3(2, 1, 0), 20, 90, false, false);
    float maxX = 0, maxY = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        maxX = std::max(maxX, std::fabs(t->LocalPosition().x));
        maxY = std::max(maxY, std::fabs(t->LocalPosition().y));
        EXPECT_EQ(t->LocalPosition().z, 0.0f);
    }
    EXPECT_LE(maxX, 2.0f);
    EXPECT_LE(maxY, 1.0f);
    // Without a lower bound, a shake that does not move at all would pass.
    EXPECT_GT(maxX + maxY, 0.5f);
}

TEST_F(TweenTransformTest, DOKillStopsOnlyThatTargetsTweens) {
    Transform* other = GameObject::New("other")->transform();
    Tween a = DOMove(t, {1, 0, 0}, 1);
    Tween b = DOScale(t, 2, 1);
    Tween c = DOMove(other, {1, 0, 0}, 1);
    Frames(3);
    EXPECT_EQ(DOKill(t), 2);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_TRUE(c.IsActive());
    // Passing true completes the tween before it goes: after 3 of about 30 frames the object is at
    // its end position.
    EXPECT_EQ(DOKill(other, true), 1);
    ExpectExact(other->Position(), {1, 0, 0});
    EXPECT_EQ(DOKill(nullptr), 0);
}

TEST_F(TweenTransformTest, DestroyedObjectStopsItsTransformTweens) {
    GameObject* go = t->gameObject();
    Tween move = DOMove(t, {5, 5, 5}, 1);
    Tween shake = DOShakeRotation(t, 1);
    Frames(2);
    Object::Destroy(go);  // gone at the end of this frame
    // Destroy waits for the end of the frame, so the first of these frames still has the object
    // and the second ticks without it.
    Frames(2);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(shake.IsActive());
}

}  // namespace
