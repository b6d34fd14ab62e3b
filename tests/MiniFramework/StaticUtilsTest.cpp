/*
 * Pins down the frame on which StaticUtils runs its delayed and repeated callbacks, and when a
 * repeat's handle stops running. Time moves only by the fixed steps the tests ask for, so expected
 * moments can be counted in frames. The delay cases differ in scaled or real time, and a last test
 * covers a call without a component.
 */
#include "MiniFramework/StaticUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

namespace {

// An empty behaviour, there only because the timers need a component to run on.
class Host : public engine::MonoBehaviour {};

class StaticUtilsTest : public enginetest::EngineTest {
protected:
    static constexpr float kStep = 0.25f;  // exact in binary, so times compare exactly
    void SetUp() override {
        EngineTest::SetUp();
        host = engine::GameObject::New("host")->AddComponent<Host>();
    }
    Host* host = nullptr;
};

TEST_F(StaticUtilsTest, RepeatCallsWithRunningIndexThenEndsOneIntervalLater) {
    std::vector<std::string> calls;
    // First delay 0.5 s, interval 1 s, three calls, with the index counting from 1. The handle
    // waits out one more interval after the last call, so it ends at 2.5 + 1 = 3.5 s.
    auto handle = StaticUtils::RepeatToDo(host, 0.5f, 1, 3, [&](int index) {
        // Three characters are enough: "0.500000" is cut to "0.5".
        calls.push_back(std::to_string(index) + "@" + std::to_string(engine::Time::GameTime()).substr(0, 3));
    });
    Frames(13, kStep);  // to 3.25 s
    EXPECT_EQ(calls, (std::vector<std::string>{"1@0.5", "2@1.5", "3@2.5"}));
    EXPECT_TRUE(handle.IsRunning());
    Frames(1, kStep);  // 3.5 s
    EXPECT_FALSE(handle.IsRunning());

    int none = 0;
    // A count of zero never calls the action, and the handle is finished by the end of the first
    // delay.
    auto empty = StaticUtils::RepeatToDo(host, 0.5f, 1, 0, [&](int) { ++none; });
    Frames(2, kStep);
    EXPECT_EQ(none, 0);
    EXPECT_FALSE(empty.IsRunning());
}

struct DelayCase {
    const char* name;
    bool ignoreTimeScale;
    float delay;
    float timeScale;
    int expectedFrame;  // frames stepped when the action ran: 0 is within the call, -1 never (in 8 frames)
};

class StaticUtilsDelayTest : public StaticUtilsTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(StaticUtilsDelayTest, RunsOnceAfterTheDelay) {
    const DelayCase& tc = GetParam();
    engine::Time::SetTimeScale(tc.timeScale);
    int frames = 0, ranAt = -1, runs = 0;
    StaticUtils::DelayToDo(
        host, tc.delay, [&] { ranAt = frames, ++runs; }, tc.ignoreTimeScale);
    // The counter goes up before the step, so an action in the first step records 1 and one run
    // inside DelayToDo records 0. Eight frames are 2 s, twice the longest delay.
    for (; frames < 8;) {
        ++frames;
        Frames(1, kStep);
    }
    EXPECT_EQ(ranAt, tc.expectedFrame);
    EXPECT_EQ(runs, tc.expectedFrame < 0 ? 0 : 1);
}

// One second is 1 / 0.25 = 4 frames. At time scale 0 the scaled delay never advances, while the
// real one still runs on frame 4.
INSTANTIATE_TEST_SUITE_P(Cases, StaticUtilsDelayTest,
                         ::testing::Values(DelayCase{"ScaledZeroWaitsAFrame", false, 0, 1, 1},
                                           DelayCase{"RealZeroRunsWithinTheCall", true, 0, 1, 0},
                                           DelayCase{"ScaledOneSecond", false, 1, 1, 4},
                                           DelayCase{"ScaledStandsStillWhilePaused", false, 1, 0, -1},
                                           DelayCase{"RealCountsWhilePaused", true, 1, 0, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StaticUtilsTest, NoComponentIsLoggedAndStartsNothing) {
    engine::LogCapture capture;
    // Real time with no delay would run within the call, so this takes the path that has no frame
    // to wait for. The returned handle converts to false.
    EXPECT_FALSE(StaticUtils::DelayToDo(
        nullptr, 0, [] {}, true));
    EXPECT_TRUE(capture.Contains(engine::LogType::Error, "DelayToDo"));
}

}  // namespace
