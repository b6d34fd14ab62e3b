/*
 * Runs coroutines on a test component and checks which step ran, in which order and in which
 * frame. Each routine writes labels into its Host, and the tests move time with Frames or Seconds
 * and then compare the label list. The fixture builds a fresh host for each test once the base
 * setup has run. The waits in seconds are counted in frames of 1/30 s, so one second is 30 frames
 * at time scale 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Host : public MonoBehaviour {
public:
    std::vector<std::string> steps;
    // The at() call throws on a step that never happened, so a missing label fails the test
    // instead of reading past the end.
    int64_t frameAt(size_t i) const { return frames.at(i); }
    std::vector<int64_t> frames;
    // Pushes to both vectors together, so index i in steps and in frames is the same event. A push
    // to one alone would shift every later frameAt.
    void Mark(const std::string& s) {
        steps.push_back(s);
        frames.push_back(Time::FrameCount());
    }
};

// Two waits cut the body into three parts: one runs inside StartCoroutine, the others in the next
// two frames. The body returns right after "f2", so the routine is over in that same frame.
Routine Frames3(Host* h) {
    h->Mark("start");
    co_await NextFrame{};
    h->Mark("f1");
    co_await NextFrame{};
    h->Mark("f2");
}

Routine Scaled(Host* h, float s) {
    co_await WaitForSeconds{s};
    h->Mark("scaled");
}

Routine Real(Host* h, float s) {
    co_await WaitForSecondsRealtime{s};
    h->Mark("real");
}

Routine Child(Host* h) {
    h->Mark("child-in");
    co_await NextFrame{};
    h->Mark("child-out");
}

Routine Parent(Host* h) {
    h->Mark("parent-in");
    co_await Child(h);
    h->Mark("parent-out");
}

Routine Throws(Host* h) {
    // This wait moves the throw out of the StartCoroutine call and into a later frame, where the
    // caller is no longer on the stack to catch it.
    co_await NextFrame{};
    h->Mark("before-throw");
    throw std::runtime_error("routine broke");
}

// Has no exit of its own, so it ends only when something outside stops it. It marks before
// waiting, which means one tick at the start and one for each frame after.
Routine Forever(Host* h) {
    for (;;) {
        h->Mark("tick");
        co_await NextFrame{};
    }
}

class RoutineTest : public enginetest::EngineTest {
protected:
    Host* host = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        host = GameObject::New("host")->AddComponent<Host>();
    }
};

TEST_F(RoutineTest, RunsAtOnceThenOneStepPerFrame) {
    Frames(1);
    int64_t f0 = Time::FrameCount();
    auto h = host->StartCoroutine(Frames3(host));
    EXPECT_EQ(host->steps, std::vector<std::string>{"start"}) << "runs up to its first wait inside the call";
    EXPECT_TRUE(h.IsRunning());
    Frames(2);
    EXPECT_EQ(host->steps, (std::vector<std::string>{"start", "f1", "f2"}));
    EXPECT_EQ(host->frameAt(1), f0 + 1);
    EXPECT_EQ(host->frameAt(2), f0 + 2);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, ScaledSecondsStandStillAtTimeScaleZeroRealSecondsDoNot) {
    host->StartCoroutine(Scaled(host, 1.0f));
    host->StartCoroutine(Real(host, 1.0f));
    // Set after both routines have begun waiting, so the scale is seen to act on waits already
    // under way. Two real seconds then pass while scaled time gains nothing, which leaves the
    // scaled wait its whole second, 30 frames, to run.
    Time::SetTimeScale(0);
    Seconds(2);
    EXPECT_EQ(host->steps, std::vector<std::string>{"real"});
    Time::SetTimeScale(1);
    Frames(29);
    EXPECT_EQ(host->steps.size(), 1u) << "29 frames of 1/30 s are short of a second";
    Frames(1);
    EXPECT_EQ(host->steps, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(RoutineTest, TimeScaleStretchesScaledWaits) {
    Time::SetTimeScale(0.5f);
    host->StartCoroutine(Scaled(host, 1.0f));
    // At scale 0.5 a frame adds 1/60 s of scaled time, so a one-second wait needs 60 frames and is
    // still short at 59.
    Frames(59);
    EXPECT_TRUE(host->steps.empty());
    Frames(1);
    EXPECT_EQ(host->steps, std::vector<std::string>{"scaled"});
}

TEST_F(RoutineTest, AwaitingARoutineRunsItAndResumesWhenItEnds) {
    // The child starts inside the same call, and its end resumes the parent without a further
    // frame. That is why a single frame yields both "child-out" and "parent-out".
    host->StartCoroutine(Parent(host));
    EXPECT_EQ(host->steps, (std::vector<std::string>{"parent-in", "child-in"}));
    Frames(1);
    EXPECT_EQ(host->steps, (std::vector<std::string>{"parent-in", "child-in", "child-out", "parent-out"}));
}

TEST_F(RoutineTest, PredicatesAndEndOfFrame) {
    bool flag = false;
    // The lambda captures nothing and takes its data as parameters, because parameters are copied
    // into the coroutine and outlive the call, while captures would stay in the lambda object.
    auto r = [](Host* h, bool* f) -> Routine {
        co_await WaitUntil{[f] { return *f; }};
        h->Mark("until");
        co_await WaitForEndOfFrame{};
        h->Mark("eof");
    };
    host->StartCoroutine(r(host, &flag));
    Frames(3);
    EXPECT_TRUE(host->steps.empty());
    flag = true;
    Frames(1);
    EXPECT_EQ(host->steps, (std::vector<std::string>{"until", "eof"}));
    EXPECT_EQ(host->frameAt(0), host->frameAt(1)) << "end of frame is the same frame";
}

TEST_F(RoutineTest, RoutinesEndWithTheirComponentOrItsObjectsDeactivation) {
    auto a = host->StartCoroutine(Forever(host));
    Frames(2);
    // Counted rather than written out: one tick at the start and one in each of two frames gives
    // 3. Any later growth means the stopped routine ran again.
    size_t ticks = host->steps.size();
    host->gameObject()->SetActive(false);
    EXPECT_FALSE(a.IsRunning());
    host->gameObject()->SetActive(true);
    Frames(2);
    EXPECT_EQ(host->steps.size(), ticks) << "reactivation does not bring a routine back";

    auto b = host->StartCoroutine(Forever(host));
    // The host must not be used after this, so the remaining checks go through the handle and the
    // global count. That count also covers the first routine.
    Object::Destroy(host);
    Frames(1);
    EXPECT_FALSE(b.IsRunning());
    EXPECT_EQ(Routines::RunningCount(), 0u);
}

TEST_F(RoutineTest, StopAndFailuresEndOnlyThatRoutine) {
    auto forever = host->StartCoroutine(Forever(host));
    // Opened before the failing routine starts, so its error cannot slip past.
    LogCapture log;
    host->StartCoroutine(Throws(host));
    Frames(2);
    EXPECT_TRUE(log.Contains(LogType::Error, "routine broke"));
    EXPECT_TRUE(forever.IsRunning());
    host->StopCoroutine(forever);
    EXPECT_FALSE(forever.IsRunning());
    size_t n = host->steps.size();
    Frames(2);
    EXPECT_EQ(host->steps.size(), n);
}

TEST_F(RoutineTest, ARoutineMayDestroyItsOwnObject) {
    auto r = [](Host* h) -> Routine {
        co_await NextFrame{};
        // The routine destroys its owner while it is itself running, and goes on to the next wait.
        // Nothing past this line touches h, and the failure below is reached only if the routine
        // is resumed.
        Object::DestroyImmediate(h->gameObject());
        co_await NextFrame{};
        ADD_FAILURE() << "should have ended with its owner";
    };
    host->StartCoroutine(r(host));
    Frames(3);
    EXPECT_EQ(Routines::RunningCount(), 0u);
}

TEST_F(RoutineTest, InactiveObjectsCannotStartRoutines) {
    host->gameObject()->SetActive(false);
    LogCapture log;
    // Forever marks a tick before its first wait, so an empty step list shows that the body was
    // never entered.
    auto h = host->StartCoroutine(Forever(host));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(host->steps.empty());
    EXPECT_TRUE(log.Contains(LogType::Error, "inactive"));
}

}  // namespace

namespace {

// Predicates that own what they capture are freed once. They are named before the co_await, as
// Routine.h asks: this compiler destroys a capturing lambda written inside a co_await twice.
TEST_F(RoutineTest, PredicatesOwningTheirCapturesAreFreedOnce) {
    auto flag = std::make_shared<bool>(false);
    // The shared pointer is taken by value, so the coroutine holds its own reference, and each
    // predicate adds one more. All of them have to go when the routine ends.
    auto r = [](Host* h, std::shared_ptr<bool> f) -> Routine {
        // Negated because WaitWhile waits as long as the predicate is true: flag false gives true
        // and holds the routine, flag true lets it pass.
        auto notYet = [f] { return !*f; };
        co_await WaitWhile{notYet};
        h->Mark("while");
        auto set = [f] { return *f; };
        co_await WaitUntil{set};
        h->Mark("until");
    };
    host->StartCoroutine(r(host, flag));
    Frames(2);
    *flag = true;
    Frames(3);
    EXPECT_EQ(host->steps, (std::vector<std::string>{"while", "until"}));
    EXPECT_EQ(flag.use_count(), 1) << "the routine's copies are gone";
}

}  // namespace
