/*
 * Checks that an Animator on the same object takes over a SkeletonAnimator: its states, speeds,
 * fades and layer weights decide the pose. The controller only names clips, and the skeleton's own
 * animations of the same names supply the movement. The tests steer the Animator, let frames pass,
 * and read the arm's angle or the region shown by the hand slot. "raise" and "lower" turn the arm
 * by 90 degrees a second in opposite directions, so an angle tells which state plays and for how
 * long.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonAnimator.h"
#include "engine/world/Animator.h"
#include "support/EngineFixture.h"
#include "support/FigureFixture.h"

using namespace engine;
using namespace figuretest;

namespace {

// Raise turns the arm up over 1 s, Lower down; Nod plays "lower" once and goes back to Rest. The hands
// layer starts at weight 0 and keys the glove.
const char* kController = R"({
  "name": "Figure",
  "clips": [{"name": "still", "length": 1}, {"name": "raise", "length": 1}, {"name": "lower", "length": 1},
            {"name": "grip", "length": 1}, {"name": "shrug", "length": 1}],
  "layers": [
    {"name": "Base Layer", "defaultState": "Rest",
     "states": [{"name": "Rest", "clip": "still"}, {"name": "Raise", "clip": "raise"},
                {"name": "Lower", "clip": "lower"}, {"name": "Nod", "clip": "lower", "speed": 2},
                {"name": "Shrug", "clip": "shrug"}],
     "transitions": [{"from": "Nod", "to": "Rest", "hasExitTime": true, "exitTime": 1}]},
    {"name": "Hands", "weight": 0, "defaultState": "Grip", "states": [{"name": "Grip", "clip": "grip"}]}
  ]
})";

class SkeletonAnimatorBridgeTest : public enginetest::EngineTest {
protected:
    SkeletonAnimator* figure = nullptr;
    Animator* animator = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        AddFigureResources();
        Resources::AddBuiltIn("Fig/Controller", kController, ".json");
        GameObject* go = GameObject::New("Figure");
        figure = go->AddComponent<SkeletonAnimator>();
        figure->skeletonDataAsset = Resources::Load<SkeletonDataAsset>("Fig/Figure");
        figure->animationName = "raise";  // an Animator on the object plays instead
        animator = go->AddComponent<Animator>();
        animator->runtimeAnimatorController = Resources::Load<AnimatorController>("Fig/Controller");
        ASSERT_NE(animator->runtimeAnimatorController, nullptr);
        // One frame lets the default state take hold, so each test starts from Rest with the arm
        // at 0.
        Frames(1);
    }
    float Arm() const { return figure->GetSkeleton()->FindBone("arm")->rotation; }
    // The attachment and its region may both be null, and either case reads as "(none)". The slot
    // itself is taken to exist.
    std::string Hand() const {
        Slot* hand = figure->GetSkeleton()->FindSlot("hand");
        return hand->attachment && hand->attachment->region ? hand->attachment->region->name : "(none)";
    }
};

TEST_F(SkeletonAnimatorBridgeTest, TheAnimatorsStatesPoseTheFigure) {
    EXPECT_NEAR(Arm(), 0, 1e-3f) << "Rest plays, not the animator's own animation";
    struct Case {
        const char* name;
        std::function<void(Animator*)> act;
        int frames;  // of 1/30 s
        // The angle is 90 times the seconds played. Nod runs at speed 2, so 5 frames give 1/3 s
        // and -30, while 16 frames pass its 1 s end and lead back to Rest. With the animator at
        // speed 2, 6 frames give 0.4 s and 36. Zero frames for "Lower" means that Play must pose
        // the figure at once.
        float arm;
    } cases[] = {
        {"play", [](Animator* a) { a->Play("Raise"); }, 15, 45},
        {"play at a normalised time", [](Animator* a) { a->Play("Lower", 0, 0.5f); }, 0, -45},
        {"state speed", [](Animator* a) { a->Play("Nod"); }, 5, -30},
        {"exit time back to rest", [](Animator* a) { a->Play("Nod"); }, 16, 0},
        {"animator speed",
         [](Animator* a) {
             a->speed = 2;
             a->Play("Raise");
         },
         6, 36},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Put back on each pass, so a case that changes the speed cannot alter one placed after
        // it.
        animator->speed = 1;
        c.act(animator);
        Frames(c.frames);
        EXPECT_NEAR(Arm(), c.arm, 0.05f);
    }
}

TEST_F(SkeletonAnimatorBridgeTest, CrossFadesBlendTheTwoStatesOverTheSameTime) {
    // From Raise at 0.5 s (45), a half-second fade to Lower mixes Raise, still moving, into Lower.
    struct Case {
        const char* name;
        // Both calls ask for the same half second, as the states' clips are 1 s long and half of
        // that is 0.5 s.
        std::function<void(Animator*)> fade;
    } cases[] = {
        {"seconds", [](Animator* a) { a->CrossFade("Lower", 0.5f); }},
        {"normalised", [](Animator* a) { a->CrossFadeNormalized("Lower", 0.5f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The pass before ended in Lower, so Raise is started afresh to reach 45 again after 15
        // frames.
        animator->Play("Raise");
        Frames(15);
        ASSERT_NEAR(Arm(), 45, 0.05f);
        c.fade(animator);
        EXPECT_NEAR(Arm(), 45, 0.05f) << "the fade starts from the pose shown";
        Frames(8);
        EXPECT_TRUE(animator->IsInTransition(0));
        // With t = 0.267 s, Raise has moved on to 69, Lower is at -24 and the weight is 0.533,
        // which mixes to about 19.4. Freezing Raise at 45 would give a different angle.
        float t = 8 / 30.f, from = (0.5f + t) * 90, to = -t * 90, w = t / 0.5f;
        EXPECT_NEAR(Arm(), from + (to - from) * w, 0.05f);
        // These bring the total to 16 frames, or 0.533 s, just past the fade. Lower has been
        // running since the fade began, so it stands at -48 and not at its start.
        Frames(8);
        EXPECT_NEAR(Arm(), -16 / 30.f * 90, 0.05f) << "only Lower once the fade is over";
        EXPECT_FALSE(animator->IsInTransition(0));
    }
}

TEST_F(SkeletonAnimatorBridgeTest, AHalfWayFadeMixesBothPoses) {
    animator->Play("Raise");
    Frames(15);  // 45
    animator->CrossFade("Lower", 0.5f);
    // A quarter second exactly, through the Animator's own clock.
    animator->Advance(0.25f);
    // Raise at 0.75 s gives 67.5, Lower at 0.25 s gives -22.5: half of each.
    EXPECT_NEAR(Arm(), 22.5f, 0.05f);
}

TEST_F(SkeletonAnimatorBridgeTest, LayerWeightsComeFromTheAnimator) {
    Frames(3);
    EXPECT_EQ(Hand(), "hand") << "the hands layer starts at weight 0";
    // The new weight shows without a frame in between, so setting it has to pose the figure again.
    animator->SetLayerWeight(1, 1);
    EXPECT_EQ(Hand(), "glove");
    EXPECT_FLOAT_EQ(figure->GetState()->GetLayerWeight(1), 1);
    // The weight is handed to the skeleton's state unchanged, not rounded to on or off.
    animator->SetLayerWeight(1, 0.25f);
    EXPECT_FLOAT_EQ(figure->GetState()->GetLayerWeight(1), 0.25f);
}

TEST_F(SkeletonAnimatorBridgeTest, AClipTheSkeletonLacksIsReportedOnceAndLeavesTheSetupPose) {
    LogCapture log;
    // Moves the arm away from 0 first. Otherwise the final angle of 0 could not tell a return to
    // the setup pose from an arm that never moved.
    animator->Play("Raise");
    Frames(15);
    // The controller knows this clip but the skeleton has no animation for it. The state stays
    // active for ten frames, and the report may still appear only once.
    animator->Play("Shrug");
    Frames(10);
    EXPECT_NEAR(Arm(), 0, 1e-3f);
    int reports = 0;
    for (const auto& e : log.Entries())
        if (e.message.find("no animation shrug") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1);
}

TEST_F(SkeletonAnimatorBridgeTest, ADisabledAnimatorLeavesTheFigureMovingOnItsOwnClock) {
    animator->Play("Raise");
    Frames(5);
    // Five frames under the Animator bring the arm to 15, and ten more on the figure's own clock
    // add 30. A restart of the animation would give 30 in all.
    animator->SetEnabled(false);
    Frames(10);
    EXPECT_NEAR(Arm(), 45, 0.05f) << "Raise goes on from where the Animator left it";
}

}  // namespace
