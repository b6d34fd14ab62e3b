/*
 * Tests two generators: Random, which has one shared state set by InitState, and SystemRandom,
 * which carries its state in each object. Both are checked for bounds, for repeatable sequences
 * from a seed, and for what they return on empty or reversed ranges. The seeds are fixed, so the
 * statistical checks give the same result on each run.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/data/Random.h"
#include "engine/data/SystemRandom.h"

namespace engine {
namespace {

TEST(DataRandom, IntRangeStaysInBoundsAndReachesEveryValue) {
    Random::InitState(123);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        int v = Random::Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        seen.insert(v);
    }
    // The upper bound is excluded, which leaves the seven integers from -3 to 3.
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // A reversed range gives back its first argument.
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(0, 1), 0);
    for (int i = 0; i < 1000; ++i) {
        // The width of this range is 4294967295, which overflows int, so it has to be computed in
        // a wider or unsigned type.
        int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(DataRandom, FloatRangeAndValueStayInBounds) {
    Random::InitState(7);
    float low = 1, high = 0;
    for (int i = 0; i < 20000; ++i) {
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        low = std::min(low, v);
        high = std::max(high, v);
        float r = Random::Range(-1.5f, 2.5f);
        ASSERT_GE(r, -1.5f);
        ASSERT_LE(r, 2.5f);
    }
    // Bounds alone would pass for a constant; these two checks make sure the draws spread over
    // nearly the whole interval.
    EXPECT_LT(low, 0.01f);
    EXPECT_GT(high, 0.99f);
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}

// Reseeds the shared state first, so the result depends on the seed alone and not on earlier
// tests. The draws mix integers and a float to cover both paths.
std::vector<int> Draws(std::uint32_t seed) {
    Random::InitState(seed);
    std::vector<int> draws;
    for (int i = 0; i < 32; ++i) draws.push_back(Random::Range(0, 1000000));
    draws.push_back(static_cast<int>(Random::Value() * 1e6f));
    return draws;
}

TEST(DataRandom, SameSeedSameSequence) {
    EXPECT_EQ(Draws(42), Draws(42));
    EXPECT_NE(Draws(42), Draws(43));
    EXPECT_NE(Draws(0), Draws(1));
}

// Collects 16 rounds of four kinds of draw, 64 values in all. A double holds every int exactly, so
// one vector can compare them without loss.
std::vector<double> SystemDraws(int seed) {
    SystemRandom random(seed);
    std::vector<double> draws;
    for (int i = 0; i < 16; ++i) {
        draws.push_back(random.Next());
        draws.push_back(random.Next(100));
        draws.push_back(random.Next(-50, 50));
        draws.push_back(random.NextDouble());
    }
    return draws;
}

TEST(DataSystemRandom, SameSeedSameSequence) {
    EXPECT_EQ(SystemDraws(2024), SystemDraws(2024));
    EXPECT_NE(SystemDraws(2024), SystemDraws(2025));
    EXPECT_EQ(SystemDraws(INT_MIN).size(), 64u);  // the one seed without an absolute value
}

TEST(DataSystemRandom, BoundsHold) {
    SystemRandom random(99);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        int small = random.Next(6);
        ASSERT_GE(small, 0);
        ASSERT_LT(small, 6);
        seen.insert(small);
        int ranged = random.Next(-2, 3);
        ASSERT_GE(ranged, -2);
        ASSERT_LT(ranged, 3);
        int wide = random.Next(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
        ASSERT_GE(random.Next(), 0);
        double d = random.NextDouble();
        ASSERT_GE(d, 0.0);
        // Unlike Random::Value, whose range may include 1, NextDouble must stay below it.
        ASSERT_LT(d, 1.0);
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(random.Next(0), 0);
    EXPECT_EQ(random.Next(4, 4), 4);
}

TEST(DataSystemRandom, BadBoundsAreLogged) {
    LogCapture log;
    SystemRandom random(1);
    // A negative limit gives 0 and a reversed range gives its lower argument, each with one logged
    // error. The equal and zero bounds in the test above are legal.
    EXPECT_EQ(random.Next(-1), 0);
    EXPECT_EQ(random.Next(5, 3), 5);
    EXPECT_EQ(log.Count(LogType::Error), 2u);
}

}  // namespace
}  // namespace engine
