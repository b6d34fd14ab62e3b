/*
 * Runs Sequence objects frame by frame and compares the tweened floats and a list of callback
 * names with values worked out by hand. A test builds tweens over its own locals, places them on a
 * sequence's timeline, steps time in quarter seconds and checks where each item stands. Callbacks
 * append to one shared list, so a single comparison covers both which ran and in what order. The
 * tweens hold references to the locals, so frames should run only while those are in scope.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

constexpr float kSeqDt = 0.25f;  // exact in binary, so sampled times fall on item edges

class TweenSequenceTest : public enginetest::EngineTest {
protected:
    static void Step(int frames = 1) { Frames(frames, kSeqDt); }
    // The start value is not passed in; the tween reads it from v through the getter. Linear
    // easing keeps the expected numbers plain: 0 to 1 over 1 s is 0.25 after one step.
    Tween Lin(float& v, float duration, float to = 1) {
        return Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, to, duration).SetEase(Ease::Linear);
    }
    std::vector<std::string> calls;
    auto Record(std::string what) {
        return [this, what] { calls.push_back(what); };
    }
};

TEST_F(TweenSequenceTest, AppendJoinInsertIntervalAndCallbacksKeepTheirTimes) {
    float a = 0, b = 0, c = 0, d = 0;
    Sequence s = Tweens::Sequence()
                     .Append(Lin(a, 1))        // 0 .. 1
                     .Append(Lin(b, 1))        // 1 .. 2
                     .Join(Lin(c, 0.5f))       // 1 .. 1.5
                     .Insert(0.5f, Lin(d, 1))  // 0.5 .. 1.5
                     .AppendInterval(0.5f)     // to 2.5
                     .AppendCallback(Record("end"))
                     .InsertCallback(0.25f, Record("early"))
                     .OnComplete(Record("complete"));
    // 1 s of a, 1 s of b and the 0.5 s interval. Join and Insert both place tweens that end at
    // 1.5, before b does, so neither adds length.
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    Step(1);
    EXPECT_EQ(a, 0.25f);
    EXPECT_EQ(calls, std::vector<std::string>{"early"});
    Step(1);
    EXPECT_EQ(a, 0.5f);
    EXPECT_EQ(d, 0.0f);
    Step(2);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(d, 0.5f);
    EXPECT_EQ(b, 0.0f);
    Step(1);
    EXPECT_EQ(b, 0.25f);
    EXPECT_EQ(c, 0.5f);
    EXPECT_EQ(d, 0.75f);
    Step(1);
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(d, 1.0f);
    Step(2);
    EXPECT_EQ(b, 1.0f);
    Step(1);
    EXPECT_EQ(calls, std::vector<std::string>{"early"}) << "the interval is still running";
    EXPECT_TRUE(s.IsActive());
    Step(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "end", "complete"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, PrependPushesEverythingLater) {
    float a = 0, b = 0;
    // A prepended item takes time 0 and moves the existing ones by its own length: b pushes a to
    // 0.5, then the interval pushes b to 0.5 and a to 1. The callback has no length and moves
    // nothing.
    Tweens::Sequence()
        .Append(Lin(a, 1))
        .Prepend(Lin(b, 0.5f))
        .PrependInterval(0.5f)
        .PrependCallback(Record("first"));
    // interval 0 .. 0.5, b 0.5 .. 1, a 1 .. 2
    Step(2);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    EXPECT_EQ(b, 0.0f);
    Step(1);
    EXPECT_EQ(b, 0.5f);
    Step(1);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(a, 0.0f);
    Step(2);
    EXPECT_EQ(a, 0.5f);
}

TEST_F(TweenSequenceTest, RestartLoopsRewindAndRefireCallbacks) {
    float x = 0;
    Sequence s = Tweens::Sequence().Append(Lin(x, 1)).AppendCallback(Record("cb")).SetLoops(2);
    Step(4);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(calls.size(), 1u);
    Step(1);
    EXPECT_EQ(x, 0.25f) << "the second loop starts from the rewound start";
    Step(3);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, YoyoLoopsPlayBackwards) {
    float x = 0;
    // The loops run forward, back, forward, so playback crosses the callback's place at 0.5, 1.5
    // and 2.5 s, and the two forward passes count.
    Tweens::Sequence().Append(Lin(x, 1)).InsertCallback(0.5f, Record("mid")).SetLoops(3, LoopType::Yoyo);
    Step(4);
    EXPECT_EQ(x, 1.0f);
    Step(1);
    EXPECT_EQ(x, 0.75f);
    Step(3);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(calls.size(), 1u) << "callbacks fire on the way forward only";
    Step(4);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(TweenSequenceTest, NestedTweensBelongToTheSequence) {
    LogCapture log;
    float a = 0, b = 0;
    Tween inner = Lin(a, 1);
    Sequence s = Tweens::Sequence().Append(inner);
    EXPECT_TRUE(inner.IsNested());
    inner.Kill();
    EXPECT_TRUE(inner.IsActive()) << "a nested tween's own controls are ignored";
    EXPECT_TRUE(log.Contains(LogType::Warning, "sequence"));
    s.Pause();
    Step(2);
    EXPECT_EQ(a, 0.0f) << "it does not run on its own";
    s.Play();
    Step(1);
    EXPECT_EQ(a, 0.25f);
    Tween late = Lin(b, 1);
    s.Append(late);
    EXPECT_FALSE(late.IsNested()) << "a started sequence takes no more";
    // This step starts late, so the refusal below comes from the tween's state and not from the
    // sequence, which is new.
    Step(1);
    Tweens::Sequence().Append(late);
    EXPECT_FALSE(late.IsNested()) << "nor does any sequence take a started tween";
    EXPECT_EQ(Tweens::TotalActiveTweens(), 3) << "s, late and the empty sequence; inner is s's";
}

TEST_F(TweenSequenceTest, KillCompletingJumpsToTheEnd) {
    float a = 0, b = 0;
    Sequence s = Tweens::Sequence()
                     .Append(Lin(a, 1).OnComplete(Record("a")))
                     .Append(Lin(b, 1, 5))
                     .AppendCallback(Record("end"))
                     .OnComplete(Record("complete"))
                     .OnKill(Record("kill"));
    Step(1);
    // Only 0.25 s has passed and b has not begun, yet it lands on 5. The nested tween completes
    // first, then come the sequence's callback, its OnComplete and its OnKill.
    s.Kill(true);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 5.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "end", "complete", "kill"}));
}

TEST_F(TweenSequenceTest, TweensInASequenceStartWhereTheOneBeforeEnded) {
    Transform* t = GameObject::New("o")->transform();
    Tweens::Sequence()
        .Append(DOMoveX(t, 5, 1).SetEase(Ease::Linear))
        .Append(DOMoveX(t, 10, 1).SetEase(Ease::Linear))
        .Append(Tweens::Sequence().Append(DOMoveY(t, 2, 1).SetEase(Ease::Linear)));
    // Time 1.5: the second move takes its start when its turn comes, so it runs from 5 to 10 and
    // stands at 7.5. With x kept from when it was made, 0, this would be 5.
    Step(6);
    EXPECT_FLOAT_EQ(t->Position().x, 7.5f);
    Step(2);
    EXPECT_EQ(t->Position().x, 10.0f);
    Step(2);
    EXPECT_FLOAT_EQ(t->Position().y, 1.0f) << "a nested sequence runs in its slot";
}

class Mover : public MonoBehaviour {
public:
    float x = 0;
};

TEST_F(TweenSequenceTest, NestedTweenOfADestroyedTargetDropsOutAndTheSequenceGoesOn) {
    auto* go = GameObject::New("mover");
    auto* mover = go->AddComponent<Mover>();
    float after = 0;
    int moverCalls = 0;
    // SetTarget ties the first tween to mover. Its getter and setter hold a raw pointer, so the
    // sequence has to drop it before calling them once the component is destroyed.
    Sequence s =
        Tweens::Sequence()
            .Append(Tweens::To([mover] { return mover->x; }, [mover](float v) { mover->x = v; }, 1.0f, 1.0f)
                        .SetTarget(mover)
                        .OnComplete([&] { ++moverCalls; }))
            .Append(Lin(after, 1))
            .AppendCallback(Record("end"));
    Step(2);
    Object::DestroyImmediate(go);
    Step(6);
    EXPECT_EQ(moverCalls, 0);
    EXPECT_EQ(after, 1.0f);
    EXPECT_EQ(calls, std::vector<std::string>{"end"});
    EXPECT_FALSE(s.IsActive());
}

}  // namespace
