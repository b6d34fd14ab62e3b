/*
 * Checks the pure maths helpers of EngineHelper against small tables of inputs and expected
 * results. The tests call static functions and share nothing but one tolerance, so they can run in
 * any order. Where that tolerance would hide a difference, as with a signed zero or a snapped
 * limit, the comparison is exact. A change to a helper's sign convention, its rounding or its
 * answer for degenerate input shows up here as a failed row.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "base/EngineHelper.h"
#include "engine/core/Debug.h"

using ARDEO::EngineHelper;
using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kTol = 1e-4f;

// Turning counter-clockwise from the first vector to the second is positive, so (0, 1) gives 90
// and (0, -1) gives -90. Exactly opposite vectors give -180, not 180.
TEST(EngineHelperMath, CalcIncludedAngleIsSignedCounterClockwise) {
    struct Case {
        Vector2 to;
        float angle;
    };
    for (const Case& c : std::vector<Case>{{{0, 1}, 90}, {{0, -1}, -90}, {{-1, 0}, -180}, {{1, 1}, 45}}) {
        EXPECT_NEAR(EngineHelper::CalcIncludedAngle(Vector2(1, 0), c.to), c.angle, kTol)
            << c.to.x << "," << c.to.y;
    }
    const float same = EngineHelper::CalcIncludedAngle(Vector2(1, 0), Vector2(1, 0));
    EXPECT_EQ(same, 0.0f);
    // -0 equals 0 under EXPECT_EQ, so only the sign bit can tell which zero came back.
    EXPECT_TRUE(std::signbit(same));
    // A zero vector has no direction: a defined -0, not NaN.
    EXPECT_EQ(EngineHelper::CalcIncludedAngle(Vector2(0, 0), Vector2(1, 0)), 0.0f);
    // The 3D form measures on the x-z plane and ignores height.
    EXPECT_NEAR(EngineHelper::CalcIncludedAngle(Vector3(1, 5, 0), Vector3(0, -3, 1)), 90, kTol);
}

// The return value says whether the foot of the perpendicular lies on the segment, and the two
// ends differ: a foot on b counts, as for (10, 4), while a foot exactly on a, as for (0, 4), does
// not. Off the segment the nearer end is the closest point: (12, 1) is 2 across and 1 up from b,
// hence the square root of 5.
TEST(EngineHelperMath, ClosestPointOnLineTellsFootFromEnd) {
    struct Case {
        Vector2 p;
        Vector2 closest;
        float distance;
        bool onSegment;
    };
    const Vector2 a(0, 0), b(10, 0);
    for (const Case& c : std::vector<Case>{{{5, 3}, {5, 0}, 3, true},
                                           {{-2, 0}, a, 2, false},
                                           {{12, 1}, b, std::sqrt(5.0f), false},
                                           {{10, 4}, {10, 0}, 4, true},
                                           {{0, 4}, a, 4, false}}) {
        Vector2 closest;
        float distance = -1;
        EXPECT_EQ(EngineHelper::ClosestPointOnLine(a, b, c.p, closest, distance), c.onSegment)
            << c.p.x << "," << c.p.y;
        EXPECT_NEAR(closest.x, c.closest.x, kTol);
        EXPECT_NEAR(closest.y, c.closest.y, kTol);
        EXPECT_NEAR(distance, c.distance, kTol);
    }
    // Along a slanted segment the foot is found in the segment's own frame.
    Vector2 closest;
    float distance = 0;
    EXPECT_TRUE(EngineHelper::ClosestPointOnLine({0, 0}, {4, 4}, {0, 4}, closest, distance));
    EXPECT_NEAR(closest.x, 2, kTol);
    EXPECT_NEAR(closest.y, 2, kTol);
    EXPECT_NEAR(distance, std::sqrt(8.0f), kTol);
}

TEST(EngineHelperMath, ClosestPointOnZeroLengthSegmentIsItsPoint) {
    // Both outputs start at values the answer cannot have, so the test proves they are written
    // even though the call returns false. From (1, 1) to (4, 5) is a 3-4-5 triangle.
    Vector2 closest(99, 99);
    float distance = -1;
    EXPECT_FALSE(EngineHelper::ClosestPointOnLine({1, 1}, {1, 1}, {4, 5}, closest, distance));
    EXPECT_EQ(closest, Vector2(1, 1));
    EXPECT_FLOAT_EQ(distance, 5);
}

// A point is inside when a ray from it crosses the outline an odd number of times. In the bow-tie
// a ray going right from (1, 1.5) meets edges at x = 1.5 and x = 2, an even count, so the point is
// outside. An empty polygon contains nothing.
TEST(EngineHelperMath, IsPointInPolyUsesEvenOdd) {
    const std::vector<Vector2> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // A bow-tie: its side triangles are inside, the wedge above its crossing is not.
    const std::vector<Vector2> bowTie = {{0, 0}, {2, 2}, {2, 0}, {0, 2}};
    struct Case {
        const std::vector<Vector2>* poly;
        Vector2 p;
        bool inside;
    };
    const std::vector<Vector2> none;
    for (const Case& c : std::vector<Case>{{&square, {0.5f, 0.5f}, true},
                                           {&square, {1.5f, 0.5f}, false},
                                           {&square, {0.5f, -0.1f}, false},
                                           {&bowTie, {0.2f, 1}, true},
                                           {&bowTie, {1, 1.5f}, false},
                                           {&none, {0, 0}, false}}) {
        EXPECT_EQ(EngineHelper::IsPointInPoly(c.p, *c.poly), c.inside) << c.p.x << "," << c.p.y;
    }
}

// The values match the cross product of the line's direction and the point's offset from its
// start: for (0, 1) that is 2 * 1 - 2 * 0 = 2. Positive means left of the direction. The size is
// not a distance, since it grows with the length of the line.
TEST(EngineHelperMath, IsPointOnLineSignsTheSide) {
    EXPECT_EQ(EngineHelper::IsPointOnLine({1, 1}, {0, 0}, {2, 2}), 0);
    EXPECT_EQ(EngineHelper::IsPointOnLine({0, 1}, {0, 0}, {2, 2}), 2);
    EXPECT_EQ(EngineHelper::IsPointOnLine({1, 0}, {0, 0}, {2, 2}), -2);
}

TEST(EngineHelperMath, CalcLineIntersectionMeetsOrRefusesParallels) {
    struct Case {
        Vector2 p1, p2, p3, p4;
        std::optional<Vector2> meet;
    };
    for (const Case& c : std::vector<Case>{{{0, 0}, {2, 2}, {0, 2}, {2, 0}, Vector2(1, 1)},
                                           {{0, 1}, {4, 1}, {3, -5}, {3, 7}, Vector2(3, 1)},
                                           {{0, 0}, {1, 1}, {0, 1}, {1, 2}, std::nullopt},   // parallel
                                           {{0, 0}, {1, 1}, {2, 2}, {3, 3}, std::nullopt},   // the same line
                                           {{5, 5}, {5, 5}, {0, 1}, {1, 0}, std::nullopt}})  // no direction
    {
        const auto meet = EngineHelper::CalcLineIntersection(c.p1, c.p2, c.p3, c.p4);
        ASSERT_EQ(meet.has_value(), c.meet.has_value()) << c.p1.x << "," << c.p1.y;
        if (meet) {
            EXPECT_NEAR(meet->x, c.meet->x, kTol);
            EXPECT_NEAR(meet->y, c.meet->y, kTol);
        }
    }
}

TEST(EngineHelperMath, OptimizePolygonDropsCollinearCornersInOnePass) {
    struct Case {
        std::vector<Vector2> in;
        float tolerance;
        std::vector<Vector2> out;
    };
    for (const Case& c : std::vector<Case>{
             {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0.5f, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
             // Dropped while standing on the first corner: the pass ends there.
             {{{0, 0}, {1, 0}, {2, 0}, {2, 2}}, 0.5f, {{0, 0}, {2, 0}, {2, 2}}},
             // Later collinear corners go one after the other as the walk moves on.
             {{{0, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}}, 0.5f, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
             // The first corner itself dropped: the output starts at the corner before it.
             {{{1, 0}, {2, 0}, {2, 2}, {0, 0}}, 0.5f, {{0, 0}, {2, 0}, {2, 2}}},
             {{{3, 4}}, 0.5f, {{3, 4}}}}) {
        EXPECT_EQ(EngineHelper::OptimizePolygon(c.in, c.tolerance), c.out) << c.in.size() << " points";
    }
    // Opened only now, so the count covers just the empty polygon, which gives an empty result and
    // one error.
    engine::LogCapture log;
    EXPECT_TRUE(EngineHelper::OptimizePolygon({}, 0.5f).empty());
    EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
}

// Past a limit the value eases out instead of stopping dead. For 12 the excess is 2, or 0.2 of the
// range; the sine of 0.2 quarter turns is about 0.309, scaled by 0.1 * 10 = 1, which gives about
// 10.309. The share is capped at one quarter turn, so 100 ends at 11.
TEST(EngineHelperMath, ClampOvershootsAlongAQuarterSine) {
    struct Case {
        float value, expected;
    };
    for (const Case& c : std::vector<Case>{{12, 10 + std::sin(0.2f * engine::Mathf::PI / 2)},
                                           {10.0005f, 10},
                                           {5, 5},
                                           {-2, -std::sin(0.2f * engine::Mathf::PI / 2)},
                                           {100, 11}}) {  // the overshoot never passes factor x range
        EXPECT_NEAR(EngineHelper::Clamp(c.value, 0, 10, 0.1f, 1), c.expected, kTol) << c.value;
    }
    // The table's tolerance cannot settle this one: easing an excess of 0.0005 would give about
    // 10.00008, still within 1e-4 of 10. The exact check proves that so small an excess snaps to
    // the limit.
    EXPECT_EQ(EngineHelper::Clamp(10.0005f, 0, 10, 0.1f, 1), 10.0f);
}

// The fraction of a degree is dropped towards zero, not rounded down: -30.9 reads as -30 and gives
// -0.5. Whole turns do not count, so 725 reads as 5.
TEST(EngineHelperMath, HighPerformanceSinAndCosReadWholeDegrees) {
    struct Case {
        float angle, sin;
    };
    for (const Case& c : std::vector<Case>{
             {1, 0.01745f},
             {30, 0.5f},
             {30.9f, 0.5f},
             {-30.9f, -0.5f},
             {90, 1},
             {270, -1},
             {725, 0.08716f},
             {-90.7f, -1},
             {1e20f, -0.99939f}}) {  // beyond the integer range: 100000002004087734272 mod 360 = 272
        EXPECT_NEAR(EngineHelper::HighPerformanceSin(c.angle), c.sin, 1e-5f) << c.angle;
    }
    EXPECT_EQ(EngineHelper::HighPerformanceSin(725), EngineHelper::HighPerformanceSin(5));
    EXPECT_EQ(EngineHelper::HighPerformanceCos(0), 1.0f);
    EXPECT_EQ(EngineHelper::HighPerformanceCos(90), 0.0f);
    EXPECT_TRUE(std::isnan(EngineHelper::HighPerformanceSin(std::numeric_limits<float>::infinity())));
    EXPECT_TRUE(std::isnan(EngineHelper::HighPerformanceCos(std::nanf(""))));
}

TEST(EngineHelperMath, SqrtIsCloseAndDefinedEverywhere) {
    for (float x : {4.0f, 2.0f, 100.0f, 0.25f})
        EXPECT_NEAR(EngineHelper::Sqrt(x), std::sqrt(x), std::sqrt(x) * 0.0025f) << x;
    EXPECT_EQ(EngineHelper::Sqrt(0), 0.0f);
    EXPECT_EQ(EngineHelper::Sqrt(-0.0f), 0.0f);
    // A negative input is no square, but its bit trick must not overflow (the sanitizer would stop here).
    EngineHelper::Sqrt(-std::numeric_limits<float>::max());
    EngineHelper::Sqrt(-0.1f);
}

// A negative hue loses its sign rather than wrapping round: -30 gives the colour of 30, not of
// 330. INT_MIN has no positive int32 counterpart; its magnitude 2147483648 leaves 128 modulo 360,
// hence that row. Inside a sector one channel moves linearly: at 90, red is (120 - 90) / 60 = 0.5.
TEST(EngineHelperMath, Hue2RGBWalksTheSixSectors) {
    struct Case {
        int32_t hue;
        Color colour;
    };
    for (const Case& c : std::vector<Case>{{0, {1, 0, 0, 0.5f}},
                                           {90, {0.5f, 1, 0, 0.5f}},
                                           {120, {0, 1, 0, 0.5f}},
                                           {180, {0, 1, 1, 0.5f}},
                                           {240, {0, 0, 1, 0.5f}},
                                           {300, {1, 0, 1, 0.5f}},
                                           {330, {1, 0, 0.5f, 0.5f}},
                                           {360, {1, 0, 0, 0.5f}},
                                           {-30, {1, 0.5f, 0, 0.5f}},
                                           {INT_MIN, EngineHelper::Hue2RGB(128, 0.5f)}}) {
        const Color got = EngineHelper::Hue2RGB(c.hue, 0.5f);
        EXPECT_NEAR(got.r, c.colour.r, kTol) << c.hue;
        EXPECT_NEAR(got.g, c.colour.g, kTol) << c.hue;
        EXPECT_NEAR(got.b, c.colour.b, kTol) << c.hue;
        EXPECT_EQ(got.a, 0.5f);
    }
}

TEST(EngineHelperMath, RGB2HueInvertsHue2RGB) {
    struct Case {
        Color colour;
        float hue;
    };
    for (const Case& c : std::vector<Case>{{{1, 0, 0}, 0},
                                           {{1, 0, 0.5f}, 330},
                                           {{0.5f, 0.5f, 0.5f}, 0},
                                           {{0, 1, 0}, 120},
                                           {{0, 0, 1}, 240},
                                           {{1, 1, 0}, 60}}) {
        EXPECT_NEAR(EngineHelper::RGB2Hue(c.colour), c.hue, kTol);
    }
    // The round trip ends before 360, which gives the same red as 0 and so cannot be told from it
    // on the way back.
    for (int hue = 0; hue < 360; hue += 15)
        EXPECT_NEAR(EngineHelper::RGB2Hue(EngineHelper::Hue2RGB(hue, 1)), hue, 1e-3f) << hue;
}

}  // namespace
