/*
 * Checks single tweens: when they start and end, their values at chosen times, loops, callbacks,
 * lookups, failures and the easing curves. A test makes tweens through Linear or Tweens::To,
 * advances frames of 0.1 or 0.25 s and reads back the variable the setter wrote. The fixture's
 * value and events are shared by the tweens of one test, and the order of events is the order of
 * the callbacks. Tweens live in a global registry, so the counts and KillAll reach those made
 * anywhere in the test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// 0.1 has no exact float form, so values midway are compared with a tolerance; end values are
// compared exactly.
constexpr float kStep = 0.1f;

class TweenTest : public enginetest::EngineTest {
protected:
    static void Step(int frames = 1) { Frames(frames, kStep); }
    // A float tween from `from` to `to`, linear unless the test says otherwise.
    Tween Linear(float to, float duration, float from = 0) {
        // The start has to be in place before the tween reads it through the getter, since To
        // takes no start value. Two Linear tweens in one test drive this same member.
        value = from;
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, to, duration)
            .SetEase(Ease::Linear);
    }
    float value = 0;
    std::vector<std::string> events;
    auto Record(std::string what) {
        return [this, what] { events.push_back(what); };
    }
};

void ExpectExact(Vector3 got, Vector3 want) {
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.z, want.z);
}

// Makes a tween in its Update, to pin down the frame a tween first moves in.
class Maker : public MonoBehaviour {
public:
    float value = 0;
    // Frame numbers; -1 means it has not happened yet.
    int64_t madeAt = -1, doneAt = -1;
    bool make = false;
    void Update() override {
        if (!make) return;
        // Cleared at once, so one request makes one tween and not one per frame.
        make = false;
        madeAt = Time::FrameCount();
        Tweens::To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f).OnComplete([this] {
            doneAt = Time::FrameCount();
        });
    }
};

TEST_F(TweenTest, FirstMovesTheFrameAfterItIsMadeAndEndsOnTheLastFrameOfItsDuration) {
    auto* maker = GameObject::New("maker")->AddComponent<Maker>();
    Step(2);
    maker->make = true;
    Step(1);
    EXPECT_EQ(maker->value, 0.0f) << "made during this frame's Update, before the tween tick";
    // With the tween made in frame N, these nine steps reach N + 9. A tween that already moved in
    // frame N would be finished here; this one needs the tenth step.
    Step(9);
    EXPECT_LT(maker->value, 1.0f);
    EXPECT_EQ(maker->doneAt, -1);
    Step(1);
    EXPECT_EQ(maker->doneAt, maker->madeAt + 10);
    EXPECT_EQ(maker->value, 1.0f);
}

TEST_F(TweenTest, EndValuesAreExactForEachValueType) {
    // Ends that no interpolation hits exactly in floats.
    float f = 0.1f;
    Vector3 v{0.3f, -7.1f, 1000.7f};
    Color c{0.9f, 0.1f, 0.33f, 1};
    int i = 3;
    const Vector3 vEnd{-0.7f, 3.3f, 0.01f};
    const Color cEnd{0.13f, 0.77f, 0.5f, 0.21f};
    Tweens::To([&] { return f; }, [&](float x) { f = x; }, 0.7f, 1.0f).SetEase(Ease::InOutSine);
    Tweens::To([&] { return v; }, [&](Vector3 x) { v = x; }, vEnd, 1.0f).SetEase(Ease::OutBack);
    Tweens::To([&] { return c; }, [&](Color x) { c = x; }, cEnd, 1.0f).SetEase(Ease::InOutQuad);
    Tweens::To([&] { return i; }, [&](int x) { i = x; }, -12, 1.0f);
    Frames(30);  // 1 s at 1/30 s
    // Computing start + (end - start) in floats may round to a neighbour of the end, so the last
    // frame has to deliver the given end value itself.
    EXPECT_EQ(f, 0.7f);
    ExpectExact(v, vEnd);
    EXPECT_EQ(c, cEnd);
    EXPECT_EQ(i, -12);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0) << "completed tweens are killed";
}

TEST_F(TweenTest, DelayRunsOnceBeforeTheFirstLoop) {
    // The whole run is 0.5 + 2 * 1 = 2.5 s, or 25 steps. A delay repeated for the second loop
    // would make it 3 s, and the tween would still be alive at the end of this test.
    Tween t = Linear(10, 1).SetDelay(0.5f).SetLoops(2).OnStart(Record("start"));
    Step(4);
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(events.empty()) << "OnStart waits for the delay";
    Step(1);
    EXPECT_EQ(events, std::vector<std::string>{"start"}) << "the delay is over";
    EXPECT_NEAR(value, 0.0f, 1e-4);
    Step(1);
    EXPECT_NEAR(value, 1.0f, 1e-4);
    EXPECT_EQ(events, std::vector<std::string>{"start"});
    Step(9);
    EXPECT_EQ(t.CompletedLoops(), 1);
    Step(1);
    EXPECT_NEAR(value, 1.0f, 1e-4) << "the second loop starts at once";
    Step(9);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(value, 10.0f);
}

struct LoopCase {
    LoopType type;
    // Expected values at 1, 1.25, 2 and 3 s of a 0 to 10 tween with three loops of 1 s.
    float atFirstEnd, quarterIntoSecond, atSecondEnd, atLastEnd;
};

class TweenLoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, ValuesAtLoopBoundaries) {
    const LoopCase& c = GetParam();
    int steps = 0, completes = 0;
    Linear(10, 1).SetLoops(3, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
    const float dt = 0.25f;  // exact in binary
    Frames(4, dt);
    EXPECT_EQ(value, c.atFirstEnd);
    EXPECT_EQ(steps, 1);
    Frames(1, dt);
    EXPECT_EQ(value, c.quarterIntoSecond);
    Frames(3, dt);
    EXPECT_EQ(value, c.atSecondEnd);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completes, 0);
    Frames(4, dt);
    EXPECT_EQ(value, c.atLastEnd);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 1);
    Frames(4, dt);
    EXPECT_EQ(completes, 1) << "OnComplete fires once";
}

// At 1.25 s Restart has begun again from 0 and shows 2.5, Yoyo is on its way back at 10 - 2.5 =
// 7.5, and Incremental goes on from the last end at 10 + 2.5 = 12.5. On a boundary the finished
// loop's end is what shows, so Restart reads 10 there and not 0.
INSTANTIATE_TEST_SUITE_P(Types, TweenLoopTest,
                         ::testing::Values(LoopCase{LoopType::Restart, 10, 2.5f, 10, 10},
                                           LoopCase{LoopType::Yoyo, 10, 7.5f, 0, 10},
                                           LoopCase{LoopType::Incremental, 10, 12.5f, 20, 30}));

TEST_F(TweenTest, EndlessLoopsRunUntilKilled) {
    Tween t = Linear(1, 0.2f).SetLoops(-1, LoopType::Yoyo);
    // 100 steps of 0.1 s are 10 s, which is 50 loops of 0.2 s.
    Step(100);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(t.CompletedLoops(), 50);
    EXPECT_TRUE(std::isinf(t.Duration()));
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

struct EndCase {
    const char* name;
    void (*end)(const Tween&);
    float value;
    std::vector<std::string> events;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EndCase; without it a failure would print the raw bytes of the struct.
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class TweenEndTest : public TweenTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TweenEndTest, KillAndCompleteCallbacks) {
    const EndCase& c = GetParam();
    Tween t =
        Linear(10, 1).OnComplete(Record("complete")).OnKill(Record("kill")).OnStepComplete(Record("step"));
    // 0.3 s of a 0 to 10 tween: the 3 expected by the cases that stop without completing.
    Step(3);
    c.end(t);
    EXPECT_NEAR(value, c.value, 1e-4);
    EXPECT_EQ(events, c.events);
    EXPECT_FALSE(t.IsActive());
    // A dead handle is inert.
    t.Play();
    t.Complete();
    t.Restart();
    t.SetEase(Ease::InQuad).OnComplete(Record("late"));
    // 2 s is twice the tween's length, enough for a revived tween to finish and leave an event.
    Step(20);
    EXPECT_EQ(events, c.events);
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(t.Elapsed(), 0.0f);
}

// Completing ends the current loop too, so "step" comes before "complete", and auto-kill adds
// "kill" last. A plain kill leaves the value where it was and reports nothing but "kill". The
// lambdas capture nothing, which lets them convert to the function pointer in EndCase.
INSTANTIATE_TEST_SUITE_P(
    Ends, TweenEndTest,
    ::testing::Values(
        EndCase{"KillStops", [](const Tween& t) { t.Kill(); }, 3, {"kill"}},
        EndCase{"KillCompleting", [](const Tween& t) { t.Kill(true); }, 10, {"step", "complete", "kill"}},
        EndCase{"Complete", [](const Tween& t) { t.Complete(); }, 10, {"step", "complete", "kill"}},
        EndCase{"KillAll", [](const Tween&) { Tweens::KillAll(); }, 3, {"kill"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, CallbackOrderAcrossALifetime) {
    Linear(1, 0.3f)
        .SetLoops(2)
        .OnStart(Record("start"))
        .OnUpdate(Record("update"))
        .OnStepComplete(Record("step"))
        .OnComplete(Record("complete"))
        .OnKill(Record("kill"));
    // Each loop of 0.3 s takes three steps. In a frame that ends a loop the update is reported
    // before the step, and the last such frame goes on to complete and kill.
    Step(6);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "update", "update", "update", "step", "update",
                                                "update", "update", "step", "complete", "kill"}));
}

TEST_F(TweenTest, TimeScaleZeroHoldsScaledTweensOnly) {
    float real = 0;
    Tween scaled = Linear(1, 1);
    Tweens::To([&] { return real; }, [&](float v) { real = v; }, 1.0f, 1.0f).SetUpdate(true);
    bool called = false;
    Tweens::DelayedCall(
        0.5f, [&] { called = true; }, true);
    // The scale changes after the tweens are made, so it has to be applied on each tick.
    // SetUpdate(true) and the last argument of DelayedCall choose unscaled time: ten steps carry
    // those through their 1 s and 0.5 s while the scaled tween stands still.
    Time::SetTimeScale(0);
    Step(10);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(scaled.Elapsed(), 0.0f);
    EXPECT_EQ(real, 1.0f);
    EXPECT_TRUE(called);
    Time::SetTimeScale(2);
    Step(5);
    EXPECT_EQ(value, 1.0f) << "double speed: 1 s in 0.5 s of real time";
}

class Mover : public MonoBehaviour {
public:
    float x = 0;
};

TEST_F(TweenTest, TweenOfADestroyedTargetDiesSilentlyBeforeTouchingIt) {
    auto* go = GameObject::New("mover");
    auto* mover = go->AddComponent<Mover>();
    int calls = 0;
    // The setter writes through a raw pointer: touching the freed component would trip the sanitizer.
    Tween t = Tweens::To([mover] { return mover->x; }, [mover](float v) { mover->x = v; }, 5.0f, 1.0f)
                  .SetTarget(mover)
                  .OnUpdate([&] { ++calls; })
                  .OnComplete([&] { ++calls; })
                  .OnKill([&] { ++calls; });
    Step(3);
    EXPECT_TRUE(Tweens::IsTweening(mover));
    // OnUpdate has already counted the three steps above; from here a nonzero count means a
    // callback ran after the target died.
    calls = 0;
    Object::DestroyImmediate(go);
    Step(1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
    t.Complete();  // also through a handle kept after the target died
    t.Kill(true);
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, CallbacksMayKillAndMakeTweensDuringTheTick) {
    float other = 0;
    Tween self;
    // self is declared before it is assigned because the callback captures it by reference and
    // uses the handle later, when the tick runs.
    self = Linear(10, 1).OnUpdate([&] {
        if (value > 2) self.Kill();
    });
    Tween victim = Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f);
    int made = 0;
    // Fires on the second step, in the middle of a tick. KillAll ends the tweens that exist at
    // that moment; the call made after it is new, so it is the one left, and it fires a step
    // later.
    Tweens::DelayedCall(0.2f, [&] {
        Tweens::KillAll();
        Tweens::DelayedCall(0.1f, [&] { ++made; });
    });
    Step(2);
    EXPECT_FALSE(self.IsActive());
    EXPECT_FALSE(victim.IsActive());
    EXPECT_EQ(Tweens::TotalActiveTweens(), 1) << "the tween made inside the callback survives KillAll";
    EXPECT_EQ(made, 0);
    Step(1);
    EXPECT_EQ(made, 1);
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndTheTickGoesOn) {
    LogCapture log;
    float other = 0;
    // This throws on each update, yet the tween still reaches its end: a failing callback costs
    // neither its own tween nor the next one. A failing setter is treated differently, as the next
    // test shows.
    Tween bad = Linear(1, 0.3f).OnUpdate([] { throw std::runtime_error("update broke"); });
    Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.3f);
    Step(3);
    EXPECT_TRUE(log.Contains(LogType::Error, "update broke"));
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(other, 1.0f);
}

TEST_F(TweenTest, ThrowingSetterKillsOnlyItsTween) {
    LogCapture log;
    Tween bad =
        Tweens::To([] { return 0.0f; }, [](float) { throw std::runtime_error("setter broke"); }, 1.0f, 1.0f);
    Tween good = Linear(1, 1);
    Step(2);
    EXPECT_TRUE(log.Contains(LogType::Error, "setter broke"));
    EXPECT_FALSE(bad.IsActive());
    EXPECT_TRUE(good.IsPlaying());
}

TEST_F(TweenTest, IdsTagsAndTargetsFindRunningTweens) {
    auto* go = GameObject::New("t");
    Linear(1, 1).SetId("fade").SetTag("ui");
    Tween paused = Linear(1, 1).SetId("fade");
    Linear(1, 1).SetId(7).SetTarget(go);
    // No frame runs in this test, so lookups find tweens from the moment they are made. Pausing
    // leaves two of three playing and one of the two "fade" tweens for the playing-only search.
    // Completing by id reaches the paused one as well.
    paused.Pause();
    EXPECT_EQ(Tweens::TweensById("fade").size(), 2u);
    EXPECT_EQ(Tweens::TweensById("fade", true).size(), 1u);
    EXPECT_EQ(Tweens::TweensByTag("ui").size(), 1u);
    EXPECT_EQ(Tweens::TotalPlayingTweens(), 2);
    EXPECT_TRUE(Tweens::IsTweening(7));
    EXPECT_TRUE(Tweens::IsTweening(go));
    EXPECT_FALSE(Tweens::IsTweening("nothing"));
    EXPECT_EQ(Tweens::Kill(7), 1);
    EXPECT_FALSE(Tweens::IsTweening(go));
    EXPECT_EQ(Tweens::Complete("fade"), 2);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, PauseGotoRestartAndKeptCompletedTweens) {
    Tween t = Linear(10, 1).SetAutoKill(false).OnComplete(Record("complete"));
    Step(2);
    t.Pause();
    Step(5);
    EXPECT_NEAR(value, 2, 1e-4);
    // Goto writes the value at once, without a frame. From 0.75 s three more steps would reach
    // 1.05 s, so the value is also held at the end.
    t.Goto(0.75f);
    EXPECT_NEAR(value, 7.5f, 1e-4);
    EXPECT_FALSE(t.IsPlaying()) << "Goto without andPlay leaves it paused";
    t.Play();
    Step(3);
    EXPECT_EQ(value, 10.0f);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive()) << "auto-kill is off";
    t.Restart();
    EXPECT_EQ(value, 0.0f);
    Step(10);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"complete", "complete"}));
}

TEST_F(TweenTest, RelativeAndSpeedBased) {
    Tween rel = Linear(3, 1, 5).SetRelative();
    Step(10);
    EXPECT_EQ(value, 8.0f);
    float x = 2;
    // Speed-based tweens take the duration argument as units per second: (12 - 2) / 5 = 2 s, which
    // is the 1 + 19 steps run here.
    Tween fast = Tweens::To([&] { return x; }, [&](float v) { x = v; }, 12.0f, 5.0f).SetSpeedBased();
    Step(1);
    EXPECT_FLOAT_EQ(fast.Duration(), 2.0f) << "10 units at 5 per second";
    Step(19);
    EXPECT_EQ(x, 12.0f);
}

TEST_F(TweenTest, AlphaTweenLeavesTheOtherChannelsToOthers) {
    Color c{1, 0, 0, 1};
    // Both tweens write c. The alpha tween has to read the current colour on each frame and change
    // just its alpha; writing back a colour kept from the start would undo the green.
    Tweens::ToAlpha([&] { return c; }, [&](Color v) { c = v; }, 0.25f, 1.0f);
    Tweens::To([&] { return c.g; }, [&](float g) { c.g = g; }, 1.0f, 1.0f);
    Step(10);
    EXPECT_EQ(c, (Color{1, 1, 0, 0.25f}));
}

TEST_F(TweenTest, ShutdownKillsEverythingWithoutCallbacks) {
    int calls = 0;
    Tween t = Linear(1, 1).OnKill([&] { ++calls; }).OnComplete([&] { ++calls; });
    // Changed on purpose before the shutdown, to see the static default return to OutQuad.
    Tweens::defaultEase = Ease::InBounce;
    Step(2);
    Engine::Shutdown();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tweens::defaultEase, Ease::OutQuad) << "defaults go back with the engine";
}

struct EaseCase {
    Ease ease;
    float atHalf;
};
void PrintTo(const EaseCase& c, std::ostream* os) {
    *os << "ease " << static_cast<int>(c.ease);
}

// EaseValue is a plain function of ease and time, so no engine fixture is needed.
class TweenEaseTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(TweenEaseTest, StartsAtZeroPassesTheMidpointValueEndsAtOne) {
    const EaseCase& c = GetParam();
    EXPECT_EQ(EaseValue(c.ease, 0), 0.0f);
    EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.atHalf, 1e-5);
    EXPECT_EQ(EaseValue(c.ease, 1), 1.0f);
}

// Values at t = 0.5, such as InCubic 0.5^3 = 0.125, OutQuart 1 - 0.5^4 = 0.9375 and InSine 1 -
// cos(45 degrees) = 0.2929. An Out curve is its In curve mirrored, 1 - in(1 - t), so the Back pair
// and the Bounce pair each add up to 1. The InOut curves cross 0.5 at the middle.
INSTANTIATE_TEST_SUITE_P(
    Table, TweenEaseTest,
    ::testing::Values(EaseCase{Ease::Linear, 0.5f}, EaseCase{Ease::InQuad, 0.25f},
                      EaseCase{Ease::OutQuad, 0.75f}, EaseCase{Ease::InOutQuad, 0.5f},
                      EaseCase{Ease::InCubic, 0.125f}, EaseCase{Ease::OutQuart, 0.9375f},
                      EaseCase{Ease::InQuint, 0.03125f}, EaseCase{Ease::InSine, 0.29289322f},
                      EaseCase{Ease::InExpo, 0.03125f}, EaseCase{Ease::OutCirc, 0.8660254f},
                      // 2.70158 * 0.125 - 1.70158 * 0.25: dips below zero first
                      EaseCase{Ease::InBack, -0.0876975f}, EaseCase{Ease::OutBack, 1.0876975f},
                      EaseCase{Ease::OutBounce, 0.765625f}, EaseCase{Ease::InBounce, 0.234375f},
                      EaseCase{Ease::InOutBounce, 0.5f}, EaseCase{Ease::InOutElastic, 0.5f}));

TEST_F(TweenTest, DefaultAndCustomEases) {
    Tween byDefault = Tweens::To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f);
    Step(5);
    EXPECT_NEAR(value, 0.75f, 1e-4) << "OutQuad unless told otherwise";
    // Applies to y, made after it, giving 0.5^2 = 0.25. The function given to SetEase overrides
    // the default for z: 0.5^3 = 0.125.
    Tweens::defaultEase = Ease::InQuad;
    float y = 0;
    Tweens::To([&] { return y; }, [&](float v) { y = v; }, 1.0f, 1.0f);
    float z = 0;
    Tweens::To([&] { return z; }, [&](float v) { z = v; }, 1.0f, 1.0f).SetEase([](float t) {
        return t * t * t;
    });
    Step(5);
    EXPECT_NEAR(y, 0.25f, 1e-4);
    EXPECT_NEAR(z, 0.125f, 1e-4);
}

}  // namespace
