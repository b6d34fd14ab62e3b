/*
 * Runs an animator controller through its state machine and checks which state is current after
 * parameters, triggers and Play calls. SetUp parses the controller from text and steps one frame
 * to enter the default state. Conditions are looked at while frames are stepped, so the tests set
 * a parameter first and step afterwards, whereas Play takes effect at once. The last test borrows
 * the fixture to step a particle system.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/world/Animator.h"
#include "engine/world/ParticleSystem.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// The mood parameter starts at 1, so the transition to sad, which wants a value below 0, stays
// closed until a test lowers it. The sad state plays the idle clip, so there are four states but
// three clips.
const char* kController = R"({
  "name": "Detective",
  "clips": [{"name": "idle", "length": 2.0}, {"name": "walk", "length": 1.0},
            {"name": "talk", "length": 0.5, "loop": false}],
  "parameters": [{"name": "walk", "type": "bool"}, {"name": "talk", "type": "trigger"},
                 {"name": "mood", "type": "int", "default": 1}],
  "layers": [{"name": "Base Layer", "defaultState": "idle",
    "states": [{"name": "idle"}, {"name": "walk"}, {"name": "talk"}, {"name": "sad", "clip": "idle"}],
    "transitions": [
      {"from": "idle", "to": "walk", "conditions": [{"param": "walk", "mode": "if"}]},
      {"from": "walk", "to": "idle", "conditions": [{"param": "walk", "mode": "ifnot"}]},
      {"from": "any", "to": "talk", "conditions": [{"param": "talk", "mode": "if"}], "duration": 0.1},
      {"from": "talk", "to": "idle", "hasExitTime": true, "exitTime": 1.0},
      {"from": "idle", "to": "sad", "conditions": [{"param": "mood", "mode": "less", "threshold": 0}]}
    ]}]
})";

class AnimatorTest : public enginetest::EngineTest {
protected:
    Animator* anim = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        anim = GameObject::New("role")->AddComponent<Animator>();
        anim->runtimeAnimatorController = AnimatorController::Parse(kController, "Detective");
        ASSERT_TRUE(anim->runtimeAnimatorController);
        Frames(1);
    }
    std::string State() const { return anim->GetCurrentAnimatorStateInfo(0).name; }
};

TEST_F(AnimatorTest, TransitionsFollowTheirConditions) {
    EXPECT_EQ(State(), "idle");
    EXPECT_EQ(anim->GetInteger("mood"), 1);
    anim->SetBool("walk", true);
    Frames(1);
    EXPECT_EQ(State(), "walk");
    anim->SetBool("walk", false);
    Frames(1);
    EXPECT_EQ(State(), "idle");
    // The transition to sad starts from idle, so the return to idle above has to come first.
    anim->SetInteger("mood", -1);
    Frames(1);
    EXPECT_EQ(State(), "sad");
}

TEST_F(AnimatorTest, ATriggerIsUsedOnceAndExitTimeReturns) {
    anim->SetTrigger("talk");
    Frames(1);
    EXPECT_EQ(State(), "talk");
    EXPECT_TRUE(anim->IsInTransition(0));
    EXPECT_FALSE(anim->GetBool("talk")) << "the transition used the trigger up";
    // An exit time of 1.0 means talk's full 0.5 s. The frame that took the trigger starts it at 0;
    // 14 more make 0.47 s, and the 2 below make 0.53 s.
    Frames(14);
    EXPECT_EQ(State(), "talk");
    EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).length, 0.5f);
    Frames(2);
    EXPECT_EQ(State(), "idle") << "back after the clip's length";
}

TEST_F(AnimatorTest, PlayJumpsAndUnknownNamesAreLogged) {
    anim->Play("walk", 0, 0.5f);
    EXPECT_EQ(State(), "walk");
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5);
    LogCapture log;
    anim->Play("dance");
    anim->SetBool("nothing", true);
    EXPECT_EQ(State(), "walk");
    // One is for the unknown state and one for the unknown parameter; neither call moves the
    // current state.
    EXPECT_EQ(log.Count(LogType::Warning), 2u);
    EXPECT_EQ(anim->runtimeAnimatorController->animationClips.size(), 3u);
    EXPECT_EQ(AnimatorController::Parse("{\"layers\": 3}", "bad"), nullptr);
    // A name of the wrong kind is refused like any other bad field, not thrown at the caller.
    EXPECT_EQ(AnimatorController::Parse("{\"name\": 7}", "bad"), nullptr);
}

TEST_F(AnimatorTest, ParticlesEmitForTheirDurationThenDie) {
    auto* ps = GameObject::New("fx")->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->duration = 1.0f;
    ps->rateOverTime = 30;
    ps->startLifetime = 0.5f;
    // Half a second at 30 a second gives about 15 particles. By 31 frames the 1 s duration is over
    // and emission has ended, and by 47 frames, 1.57 s, the last particle's 0.5 s of life has run
    // out too.
    Frames(15);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_GT(ps->ParticleCount(), 10);
    Frames(16);
    EXPECT_FALSE(ps->IsPlaying());
    Frames(16);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsStopped());
}

}  // namespace
