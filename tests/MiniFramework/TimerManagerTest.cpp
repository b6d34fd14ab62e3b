/*
 * Drives the timer manager with hand-fed time steps and compares a log of callback names or totals
 * with the expected one. The fixture gives each test a freshly initialised manager, then timers
 * are registered with delegates that append to a shared event list, and UpdateTimes plays the part
 * of the frame loop. One table covers when a timer fires, another what happens when a callback
 * alters the timer list in the middle of a pass. The remaining tests cover removal by owner,
 * timers whose engine object is gone, and registration without callbacks.
 */
#include "MiniFramework/TimerManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

using MiniFramework::GllobalDelegate;
using MiniFramework::OwnerKey;
using MiniFramework::Timer;
using MiniFramework::TimerManager;

namespace {

// Serves purely as an address to key timers by; the contents play no part in the comparison.
struct Owner {
    int unused = 0;
};

class TimerManagerTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The manager is reached through a static accessor, so timers left by an earlier test
        // would otherwise still be counted and called here.
        TimerManager::Init();
    }
    // The %g format drops trailing zeros, so 1.0f becomes "1" and 0.75f becomes "0.75"; the
    // expected strings in the tables rely on that.
    static std::string Num(float v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }
    std::vector<std::string> events;
    Owner owner;
};

struct ScheduleCase {
    const char* name;
    // Seconds between updates; 0 makes the timer fire on every tick.
    float duration;
    // 0 repeats without end, while n removes the timer after its nth update.
    uint32_t loops;
    // One UpdateTimes call per entry, numbered from 1 in the expected events.
    std::vector<float> deltas;
    // "<tick>:u<total>" for an update call, "<tick>:finish" for the finish call.
    std::vector<std::string> expected;
    bool stillRegistered;
};

class TimerScheduleTest : public TimerManagerTest, public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(TimerScheduleTest, FiresOnItsSchedule) {
    const ScheduleCase& tc = GetParam();
    // Captured by reference, so each callback stamps its event with the tick that is running when
    // it fires.
    int tick = 0;
    auto timer = TimerManager::Ins().RegisterTimer(
        tc.duration, tc.loops,
        GllobalDelegate<>(&owner, [&] { events.push_back(std::to_string(tick) + ":finish"); }),
        GllobalDelegate<float>(
            &owner, [&](float total) { events.push_back(std::to_string(tick) + ":u" + Num(total)); }));
    ASSERT_NE(timer, nullptr);
    for (float dt : tc.deltas) {
        ++tick;
        TimerManager::Ins().UpdateTimes(dt);
    }
    EXPECT_EQ(events, tc.expected);
    EXPECT_EQ(TimerManager::Ins().Count(), tc.stillRegistered ? 1u : 0u);
}

// The number after "u" is the time since registration, not the last step: 0.5, 0.25 and 1 report
// 0.5, 0.75 and 1.75. With interval 1 and steps of 0.5, three loops fall due at ticks 2, 4 and 6;
// the finish call follows the third update within tick 6, and ticks 7 and 8 stay silent because
// the timer is gone. The steps are exact binary fractions, so no rounding shifts a due time.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimerScheduleTest,
    ::testing::Values(
        ScheduleCase{"ZeroIntervalEveryTick", 0, 0, {0.5f, 0.25f, 1}, {"1:u0.5", "2:u0.75", "3:u1.75"}, true},
        ScheduleCase{"ThreeLoopsFinishInTheThirdUpdateTick",
                     1,
                     3,
                     {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
                     {"2:u1", "4:u2", "6:u3", "6:finish"},
                     false},
        // One interval per tick: the second (due at 2) comes on the next tick, the third (due at 3) waits.
        ScheduleCase{"LongTickCatchesUpOneIntervalPerTick", 1, 0, {2.5f, 0, 0}, {"1:u2.5", "2:u2.5"}, true},
        ScheduleCase{"OneLoop", 0.25f, 1, {0.25f, 0.25f}, {"1:u0.25", "1:finish"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// One change made to the timer list from inside a callback, with the calls expected in that pass
// and in the one after it.
struct PassCase {
    const char* name;
    // Runs once, inside the newest timer's first update; timers[0] is the oldest.
    std::function<void(std::vector<std::shared_ptr<Timer>>& timers, std::vector<std::string>& events)> step;
    std::vector<std::string> firstPass;
    std::vector<std::string> secondPass;
};

class TimerPassTest : public TimerManagerTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(TimerPassTest, CallbacksMayChangeTheListDuringAPass) {
    const PassCase& tc = GetParam();
    std::vector<std::shared_ptr<Timer>> timers;
    // Lives outside the callback so that the step runs in the first pass and not again in the
    // second.
    bool stepped = false;
    // Registration order sets the call order: the last one registered is called first.
    for (std::string name : {"old", "mid", "new"}) {
        timers.push_back(
            TimerManager::Ins().RegisterTimer(0, 0, {}, GllobalDelegate<float>(&owner, [&, name](float) {
                                                  // Logged before the step runs, so "new" appears even
                                                  // when it removes itself or resets the manager.
                                                  events.push_back(name);
                                                  if (name == "new" && !std::exchange(stepped, true))
                                                      tc.step(timers, events);
                                              })));
    }
    TimerManager::Ins().UpdateTimes(0.1f);
    EXPECT_EQ(events, tc.firstPass);
    // Starts the second pass with an empty log, so that it shows just the timers that outlived the
    // step.
    events.clear();
    TimerManager::Ins().UpdateTimes(0.1f);
    EXPECT_EQ(events, tc.secondPass);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimerPassTest,
    ::testing::Values(
        PassCase{"Unchanged", [](auto&, auto&) {}, {"new", "mid", "old"}, {"new", "mid", "old"}},
        // The walk goes newest first by index; removing the older ones used to leave it past the end.
        PassCase{"NewestRemovesBothOlder",
                 [](auto& timers, auto&) {
                     TimerManager::Ins().UnRegisterTimer(timers[0]);
                     TimerManager::Ins().UnRegisterTimer(timers[1]);
                 },
                 {"new"},
                 {"new"}},
        PassCase{"NewestRemovesItselfAndTheOldest",
                 [](auto& timers, auto&) {
                     // Two of three entries vanish around "mid", one on each side; it must still
                     // be called exactly once in this pass.
                     TimerManager::Ins().UnRegisterTimer(timers[2]);
                     TimerManager::Ins().UnRegisterTimer(timers[0]);
                 },
                 {"new", "mid"},
                 {"mid"}},
        PassCase{"AddedDuringThePassWaitsForTheNext",
                 [](auto&, auto& events) {
                     // Static because the timer is called in the second pass, after this lambda
                     // has returned.
                     static Owner late;
                     TimerManager::Ins().RegisterTimer(
                         0, 0, {},
                         GllobalDelegate<float>(&late, [&events](float) { events.push_back("late"); }));
                 },
                 {"new", "mid", "old"},
                 {"late", "new", "mid", "old"}},
        PassCase{"InitDropsTheRestOfThePass", [](auto&, auto&) { TimerManager::Init(); }, {"new"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Four timers are registered for two owners with equal contents. Removing by b takes just onB,
// leaving 3, since finishAUpdateB is keyed by a; removing by a then takes the other three.
TEST_F(TimerManagerTest, OwnersAreToldApartByIdentity) {
    Owner a, b;
    auto& timers = TimerManager::Ins();
    auto onA1 = timers.RegisterTimer(1, 0, {}, GllobalDelegate<float>(&a, [](float) {}));
    // Either callback may be left empty, and the key then comes from the one that is given.
    auto onA2 = timers.RegisterTimer(1, 0, GllobalDelegate<>(&a, [] {}), {});
    // The finish callback's owner keys the timer, not the update callback's.
    auto finishAUpdateB =
        timers.RegisterTimer(1, 0, GllobalDelegate<>(&a, [] {}), GllobalDelegate<float>(&b, [](float) {}));
    auto onB = timers.RegisterTimer(1, 0, {}, GllobalDelegate<float>(&b, [](float) {}));
    EXPECT_EQ(finishAUpdateB->Owner(), OwnerKey::Of(&a));

    timers.UnRegisterTimer(OwnerKey::Of(&b));
    EXPECT_EQ(timers.Count(), 3u);
    timers.UnRegisterTimer(OwnerKey::Of(&a));
    EXPECT_EQ(timers.Count(), 0u);
    (void)onA1, (void)onA2, (void)onB;
}

TEST_F(TimerManagerTest, TimerOfADestroyedObjectIsDroppedUncalled) {
    engine::GameObject* go = engine::GameObject::New("node");
    int calls = 0;
    TimerManager::Ins().RegisterTimer(0, 0, {}, GllobalDelegate<float>(go, [&](float) { ++calls; }));
    TimerManager::Ins().UpdateTimes(0.1f);
    // Destroys at once rather than at the end of the frame, so the next pass already finds the
    // owner dead.
    engine::Object::DestroyImmediate(go);
    TimerManager::Ins().UpdateTimes(0.1f);
    // The single call comes from the first pass; the second drops the timer instead of calling it.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(TimerManager::Ins().Count(), 0u);
}

TEST_F(TimerManagerTest, TimerWithoutCallbacksIsRefused) {
    // Must exist before the registration, since it has to be listening when the warning is logged.
    engine::LogCapture capture;
    EXPECT_EQ(TimerManager::Ins().RegisterTimer(1, 0, {}, {}), nullptr);
    EXPECT_EQ(TimerManager::Ins().Count(), 0u);
    EXPECT_TRUE(capture.Contains(engine::LogType::Warning, "计时器不允许没有任何回调！"));
}

}  // namespace
