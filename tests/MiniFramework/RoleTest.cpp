// Actors driven by role nodes: moves by time and by speed, animation switches, mirroring, speech,
// sounds, hiding, and the mark and revive.
#include "MiniFramework/Role.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MiniFramework/CameraController.h"
#include "MiniFramework/MiniFrameworkComponents.h"
#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/TalkView.h"
#include "MiniFramework/UIManager.h"
#include "data/Common.h"
#include "data/Voice.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/world/Animator.h"
#include "engine/world/Camera.h"
#include "engine/world/ParticleSystem.h"
#include "engine/world/Renderer.h"
#include "native/VQSound2D.h"
#include "support/EngineFixture.h"
#include "support/WavBytes.h"

using engine::Vector3;
using MiniFramework::MoveDriveType;
using MiniFramework::Role;
using MiniFramework::RoleAction;
using DestroyType = MiniFramework::RoleAction::DestroyType;

namespace {

// Two layers, each with its own switch.
const char* kController = R"({
  "name": "Detective",
  "clips": [{"name": "idle"}, {"name": "walk"}, {"name": "talk"}],
  "parameters": [{"name": "walk", "type": "bool"}, {"name": "talk", "type": "bool"}],
  "layers": [
    {"name": "Base Layer", "defaultState": "idle", "weight": 0,
     "states": [{"name": "idle"}, {"name": "walk"}],
     "transitions": [{"from": "idle", "to": "walk", "conditions": [{"param": "walk", "mode": "if"}]},
                     {"from": "walk", "to": "idle", "conditions": [{"param": "walk", "mode": "ifnot"}]}]},
    {"name": "Talk", "defaultState": "idle", "weight": 0,
     "states": [{"name": "idle"}, {"name": "talk"}],
     "transitions": [{"from": "idle", "to": "talk", "conditions": [{"param": "talk", "mode": "if"}]}]}]
})";

// Compares each axis separately. The small default suits final positions, while checks in the
// middle of a move pass a larger tolerance because they depend on frame timing.
bool Near(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance &&
           std::abs(a.z - b.z) <= tolerance;
}

// A sound manager with silent clips, a story camera and the framework's screens. The build's own
// language stays: the player's language is read once per process.
class RoleTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The sound state is static and outlives a test, so it is cleared before the new sound
        // manager is created and again in TearDown.
        ResetSound();
        VQSound2D::isLoadFromResources = true;
        engine::GameObject::New("_ZRLibraryEngine_")->AddComponent<VQSound2D>();
        MiniFramework::MsgHandle::SetInstance(std::make_shared<MiniFramework::MsgHandle>());
        RegisterMiniFrameworkComponents();
        for (const char* clip : {"Audio/run", "Audio/right"})
            engine::Resources::AddBuiltIn(clip, enginetest::SilentWav(30), ".wav");
        engine::GameObject* cameraObject = engine::GameObject::New("StoryCamera");
        // The camera looks at x = 0. The test about looping sounds relies on this when it places
        // its actor far to the left.
        cameraObject->AddComponent<engine::Camera>()->orthographicSize = 5;
        cameraObject->transform()->SetLocalPosition({0, 0, -50});
        cameraObject->AddComponent<MiniFramework::CameraController>();
        // The actor registry is static too. An actor left over from an earlier test would be found
        // first under the same name.
        Role::ClearAll();
    }
    void TearDown() override {
        Role::ClearAll();
        ResetSound();
        EngineTest::TearDown();
    }
    static void ResetSound() {
        VQSound2D::ResetStatics();
        Common::ResetSoundStatics();
        Voice::ResetStatics();
    }

    static Role* Actor(const std::string& name, Vector3 pos = {}, bool animated = false) {
        engine::GameObject* go = engine::GameObject::New(name);
        // Position and animator are in place before Role is added, because Role takes its start
        // values from the object as it finds it. ResetAll later brings the actor back to this
        // position.
        go->transform()->SetLocalPosition(pos);
        if (animated) {
            auto* animator = go->AddComponent<engine::Animator>();
            animator->runtimeAnimatorController = engine::AnimatorController::Parse(kController, name);
        }
        return go->AddComponent<Role>();
    }
    static RoleAction Node(const std::string& key, std::vector<int> act = {}) {
        RoleAction node;
        node.k = key;
        node.act = std::move(act);
        return node;
    }
    Role::FollowUps Record() {
        // Adds one entry each time follow-ups run, so the number of entries shows how often that
        // happened and their order shows which step ended first. The callback holds the fixture
        // pointer and must not outlive the test.
        return [this](const std::vector<int>& ids) { ran.push_back(ids); };
    }

    std::vector<std::vector<int>> ran;
};

TEST_F(RoleTest, MovesTakeTheirTimeOrTheirSpeedThenRunTheFollowUpsOnce) {
    struct Case {
        const char* name;
        MoveDriveType mode;
        float de, mde, d;
        const char* s;
        const char* target;
        Vector3 end;
        // Includes both waits, de and mde, so the pure moving time is this value less their sum.
        float seconds;  // from the node to the end of the move
    };
    // Targets read "x:y" and z stays at 3. A speed of "3:4" has length 5, so 10 units take 2
    // seconds, and the d of 99 in that row has no effect. In the last row 3 units at speed 2 take
    // 1.5 seconds, which with two waits of 0.5 makes 2.5.
    const Case cases[] = {
        {"time", MoveDriveType::TIME_POSITION, 0, 0, 2, "", "4:2", {4, 2, 3}, 2},
        {"time, target without y keeps y", MoveDriveType::TIME_POSITION, 0, 0, 1, "", "-4", {-4, 0, 3}, 1},
        {"time, no target stays put",
         MoveDriveType::TIME_POSITION,
         0.5f,
         0.5f,
         1.5f,
         "",
         "",
         {0, 0, 3},
         2.5f},
        {"speed 3:4 over 10 units", MoveDriveType::SPEED_POSITION, 0, 0, 99, "3:4", "10", {10, 0, 3}, 2},
        {"speed after waits", MoveDriveType::SPEED_POSITION, 0.5f, 0.5f, 0, "2", "0:3", {0, 3, 3}, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A name finds the first actor registered under it, so the registry is emptied before the
        // next "Cat" is made.
        Role::ClearAll();
        ran.clear();
        Role* role = Actor("Cat", {0, 0, 3});
        RoleAction node = Node("Cat", {4, 5});
        node.moveDriveType = c.mode;
        node.de = c.de;
        node.mde = c.mde;
        node.d = c.d;
        node.s = c.s;
        node.TargetPos = c.target;
        Role::ActiveAction(node, Record());

        // Halfway through the move (a few frames of start-up aside), halfway there.
        const float waits = c.de + c.mde;
        // For the first row this is 1 second, when the actor should be near (2, 1, 3), the
        // midpoint of (0, 0, 3) and (4, 2, 3).
        Seconds(waits + (c.seconds - waits) / 2);
        Vector3 half = (c.end + Vector3{0, 0, 3}) * 0.5f;
        EXPECT_TRUE(Near(role->transform()->LocalPosition(), half, 0.5f));
        // Stops 0.2 seconds before the expected end, and the next wait goes 0.2 seconds past it.
        // The first row is therefore checked at 1.8 and at 2.2 seconds.
        Seconds((c.seconds - waits) / 2 - 0.2f);
        EXPECT_TRUE(ran.empty()) << "not before the move ends";
        Seconds(0.4f);
        EXPECT_TRUE(Near(role->transform()->LocalPosition(), c.end));
        EXPECT_EQ(ran, (std::vector<std::vector<int>>{{4, 5}}));
        // One more second would reveal follow-ups that run a second time.
        Seconds(1);
        EXPECT_EQ(ran.size(), 1u);
        engine::Object::DestroyImmediate(role->gameObject());
    }
}

TEST_F(RoleTest, AZeroSpeedEndsTheMoveAtOnce) {
    // An empty speed and "0:0" both come to zero. Dividing the 4 units of distance by it would
    // give a move without an end, so the actor has to land on its target at once and still run its
    // follow-ups.
    for (const char* s : {"", "0:0"}) {
        SCOPED_TRACE(s);
        Role::ClearAll();
        ran.clear();
        Role* role = Actor("Cat", {1, 1, 0});
        RoleAction node = Node("Cat", {9});
        node.moveDriveType = MoveDriveType::SPEED_POSITION;
        node.s = s;
        node.TargetPos = "5:1";
        engine::LogCapture log;
        Role::ActiveAction(node, Record());
        Frames(3);
        EXPECT_EQ(log.Count(engine::LogType::Warning), 0u) << "no endless or invalid tween";
        EXPECT_TRUE(Near(role->transform()->LocalPosition(), {5, 1, 0}));
        EXPECT_EQ(ran, (std::vector<std::vector<int>>{{9}}));
        engine::Object::DestroyImmediate(role->gameObject());
    }
}

// A later step of the same actor takes over its values; the earlier move either completes with its own
// follow-ups or is killed and runs none.
TEST_F(RoleTest, EachStepRunsOnlyItsOwnFollowUps) {
    Role* role = Actor("Cat");
    RoleAction first = Node("Cat", {1});
    first.d = 1;
    first.TargetPos = "5";
    Role::ActiveAction(first, Record());
    Seconds(0.5f);
    RoleAction delayed = Node("Cat", {2});
    // The second step is given at 0.5 seconds and waits 1 second, so it starts moving at 1.5,
    // after the first move has ended at 1.0.
    delayed.mde = 1;  // its move starts after the first one has ended
    delayed.d = 1;
    delayed.TargetPos = "-5";
    Role::ActiveAction(delayed, Record());
    // Now at about 1.2 seconds, the first move is over and the second is still waiting. The next
    // wait leads to 2.7, past the second move's end at 2.5.
    Seconds(0.7f);
    EXPECT_EQ(ran, (std::vector<std::vector<int>>{{1}})) << "the first move ends with its own follow-ups";
    Seconds(1.5f);
    EXPECT_EQ(ran, (std::vector<std::vector<int>>{{1}, {2}}));
    EXPECT_TRUE(Near(role->transform()->LocalPosition(), {-5, 0, 0}));

    ran.clear();
    RoleAction killed = Node("Cat", {3});
    killed.d = 2;
    killed.TargetPos = "5";
    Role::ActiveAction(killed, Record());
    Seconds(0.5f);
    // This step has no wait, so it takes over the position while the earlier move is still running
    // and kills it.
    RoleAction later = Node("Cat", {4});
    later.d = 1;
    later.TargetPos = "0";
    Role::ActiveAction(later, Record());
    // Long enough to pass the moment when the killed move would have ended, so a late run of its
    // follow-ups would be seen.
    Seconds(3);
    EXPECT_EQ(ran, (std::vector<std::vector<int>>{{4}})) << "a killed move runs no follow-ups";
    EXPECT_TRUE(Near(role->transform()->LocalPosition(), {0, 0, 0}));
}

TEST_F(RoleTest, NodesFindTheFirstActorOfANameAndUnknownKeysDoNothing) {
    Role* first = Actor("Cat");
    Role* second = Actor("Cat", {7, 0, 0});
    EXPECT_EQ(Role::GetRoleByLogicKey("Cat"), first);
    EXPECT_TRUE(second->isAddToDic) << "only the registered actor clears its flag";

    engine::LogCapture log;
    RoleAction node = Node("Dog", {1});
    Role::ActiveAction(node, Record());
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "not find the key:Dog"));
    Seconds(1);
    EXPECT_TRUE(ran.empty());

    // A destroyed actor reads as absent rather than crashing the node.
    engine::Object::DestroyImmediate(first->gameObject());
    // The second cat still exists, but it never entered the registry and does not take the place
    // of the destroyed one.
    Role* found = nullptr;
    EXPECT_FALSE(Role::TryGet(Node("Cat"), found));
}

TEST_F(RoleTest, AHiddenActorIsShownOffStageForAFrameAndThenPlays) {
    engine::GameObject* go = engine::GameObject::New("Ghost");
    go->transform()->SetLocalPosition({1, 2, 0});
    {
        // Holds back Awake until the scope closes, so isActive is already false when Role starts
        // up. Without it the actor would start as a visible one.
        engine::World::DeferAwake defer;
        go->AddComponent<Role>()->isActive = false;
    }
    EXPECT_FALSE(go->ActiveSelf());
    ASSERT_NE(Role::GetRoleByLogicKey("Ghost"), nullptr) << "hidden actors are registered all the same";

    RoleAction node = Node("Ghost", {1});
    node.TargetPos = "3:2";
    node.d = 0.5f;
    Role::ActiveAction(node, Record());
    EXPECT_TRUE(go->ActiveSelf());
    // The actor is active at once but kept out of view for its first frame. It then returns to its
    // own place (1, 2), and the move starts from there, not from the off-stage position.
    EXPECT_TRUE(Near(go->transform()->LocalPosition(), Role::kOffStage));
    Frames(1);
    EXPECT_TRUE(Near(go->transform()->LocalPosition(), {1, 2, 0}));
    Seconds(1);
    EXPECT_TRUE(Near(go->transform()->LocalPosition(), {3, 2, 0}));
    EXPECT_EQ(ran.size(), 1u);
}

TEST_F(RoleTest, StepsSwitchAnimationsAndLayersAndMirrorFromTheInitialScale) {
    Role* role = Actor("Cat", {}, true);
    role->transform()->SetLocalScale({2, 3, 1});
    // The scale was changed after Role had been created, so the start scale is set by hand to
    // match it. Mirroring works from this value.
    role->initScale = {2, 3, 1};
    auto* animator = role->GetComponent<engine::Animator>();
    EXPECT_EQ(role->curAni, "default");
    // The controller gives both layers a weight of 0, so the 1 seen here was set by Role.
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1) << "the default layer is weighted at start";

    struct Case {
        const char* an;
        int al;
        bool re;
        bool walk, talk;
        float weight0, weight1;
        float scaleX;
    };
    // The rows run one after another on the same actor. "talk" must switch "walk" off and move the
    // weight to layer 1, and "NONE" clears both switches and both weights. The mirrored x is -2,
    // taken from the start scale, so mirroring again gives -2 and not 2, and a step without
    // mirroring returns to 2.
    const Case cases[] = {
        {"walk", 0, true, true, false, 1, 0, -2},
        {"talk", 1, true, false, true, 0, 1, -2},  // mirrored twice stays mirrored
        {"NONE", 0, false, false, false, 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.an);
        RoleAction node = Node("Cat");
        node.an = c.an;
        node.al = c.al;
        node.re = c.re;
        Role::ActiveAction(node);
        Frames(2);
        EXPECT_EQ(animator->GetBool("walk"), c.walk);
        EXPECT_EQ(animator->GetBool("talk"), c.talk);
        EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), c.weight0);
        EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), c.weight1);
        EXPECT_FLOAT_EQ(role->transform()->LocalScale().x, c.scaleX);
        EXPECT_FLOAT_EQ(role->transform()->LocalScale().y, 3);
    }
}

TEST_F(RoleTest, ATipOpensTheBubbleOnTheActor) {
    Role* role = Actor("Cat", {1, -2, 0});
    RoleAction node = Node("Cat");
    // The leading "$" is not part of what is shown: the bubble's text reads "Meow".
    node.tip = "$Meow";
    node.TipDuration = 1;
    node.TipFlip = true;
    Role::ActiveAction(node);
    Frames(3);
    TalkView* bubble = UIManager::GetWindow<TalkView>();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->follow.Get(), role->transform());
    EXPECT_TRUE(bubble->TipFlip);
    EXPECT_EQ(bubble->tip->text(), "Meow");
}

TEST_F(RoleTest, LoopingSoundsStopWithTheStepAndTheRestWithADefaultEnd) {
    Role* role = Actor("Cat");
    RoleAction looping = Node("Cat");
    looping.au = "run";
    // There is no target, so the actor stays where it is. The duration keeps the step open for 1
    // second, and the looping sound lasts as long.
    looping.d = 1;
    Role::ActiveAction(looping);
    Frames(2);
    ASSERT_EQ(role->loopSounds.size(), 1u);
    const int loopId = role->loopSounds[0];
    EXPECT_TRUE(Common::IsPlaySoundEffect(loopId));

    role->PlayAudio("no-such-sound");
    EXPECT_TRUE(role->unloopSounds.empty()) << "a name without a row plays nothing";

    // The part after the colon is a delay in seconds. The sound is still absent after 0.3 seconds
    // and present after 0.7.
    role->PlayAudio("right:0.5");
    Seconds(0.3f);
    EXPECT_TRUE(role->unloopSounds.empty()) << "waits its delay";
    Seconds(0.4f);
    ASSERT_EQ(role->unloopSounds.size(), 1u);
    const int oneId = role->unloopSounds[0];
    // About 1.2 seconds have passed since the looping step began. Its end stops "run" but leaves
    // "right" playing, because that sound does not belong to the loop list.
    Seconds(0.5f);  // the move has ended
    EXPECT_FALSE(Common::IsPlaySoundEffect(loopId)) << "a looping sound lasts until its step completes";
    EXPECT_TRUE(Common::IsPlaySoundEffect(oneId));

    RoleAction ending = Node("Cat");
    ending.d = 0.2f;
    // A default end also stops the sounds that do not loop, and then deactivates the actor's
    // object.
    ending.dey = DestroyType::DEFAULT;
    Role::ActiveAction(ending);
    Seconds(0.5f);
    EXPECT_FALSE(Common::IsPlaySoundEffect(oneId));
    EXPECT_FALSE(role->gameObject()->ActiveSelf()) << "a default end hides the actor";
}

TEST_F(RoleTest, LoopingSoundsStopWhenTheActorFallsBehindTheCamera) {
    Role* role = Actor("Cat", {-21, 0, 0});
    role->PlayAudio("run");
    // The sound does start, even though the actor is already too far left of the camera. It is the
    // update in the next frame that stops it and empties the list.
    ASSERT_EQ(role->loopSounds.size(), 1u);
    const int loopId = role->loopSounds[0];
    Frames(1);
    EXPECT_TRUE(role->loopSounds.empty());
    EXPECT_FALSE(Common::IsPlaySoundEffect(loopId));
}

// Starts every test with an animated actor at (1, 1) that is in the "walk" state with sorting
// order 4. Disturb then changes all of this, so that a revive has something to put back.
class RoleMarkTest : public RoleTest {
protected:
    void SetUp() override {
        RoleTest::SetUp();
        role = Actor("Cat", {1, 1, 0}, true);
        renderer = role->gameObject()->AddComponent<engine::SpriteRenderer>();
        animator = role->GetComponent<engine::Animator>();
        RoleAction walk = Node("Cat");
        walk.an = "walk";
        walk.Layer = 4;
        Role::ActiveAction(walk);
        // The switch set by the step needs a few frames to carry the animator from "idle" to
        // "walk". The check below stops the test early if that state was not reached, since the
        // marks depend on it.
        Frames(3);
        ASSERT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "walk");
    }
    // Changes everything a revive puts back.
    void Disturb() {
        // Changes the animation, the weighted layer, the mirroring, the sorting order and the
        // position in one step, and its default end hides the actor as well.
        RoleAction node = Node("Cat");
        node.an = "talk";
        node.al = 1;
        node.re = true;
        node.Layer = 9;
        node.TargetPos = "6:6";
        node.d = 0.1f;
        node.dey = DestroyType::DEFAULT;
        Role::ActiveAction(node);
        Seconds(0.5f);
        ASSERT_FALSE(role->gameObject()->ActiveSelf());
        // Made active again because the tests go on to play a state on its animator.
        role->gameObject()->SetActive(true);
    }

    Role* role = nullptr;
    engine::SpriteRenderer* renderer = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(RoleMarkTest, ARevivePutsBackPlaceScaleOrderVisibilityAndTheListedState) {
    // Lists the animation states that may be recorded for each actor. "walk" is the current state
    // and is in the list, so the mark keeps it.
    const Role::StateNameMap states{{"Cat", {"talk", "walk"}}};
    role->Mark(&states);
    ASSERT_TRUE(role->markItem.has_value());
    EXPECT_EQ(role->markItem->state, "walk");
    // meshLayer holds the sorting order of the sprite, while layer is the animator layer that was
    // in use.
    EXPECT_EQ(role->markItem->meshLayer, 4);
    EXPECT_EQ(role->markItem->layer, 0);
    EXPECT_TRUE(role->markItem->isActive);

    Disturb();
    // Leaves "walk" on purpose. Finding the actor in "walk" after the revive then shows that the
    // recorded state was played and had not merely survived.
    animator->Play("idle", 0);
    role->ResetToMark();
    EXPECT_TRUE(Near(role->transform()->LocalPosition(), {1, 1, 0}));
    EXPECT_FLOAT_EQ(role->transform()->LocalScale().x, 1);
    EXPECT_EQ(renderer->sortingOrder, 4);
    EXPECT_TRUE(role->gameObject()->ActiveSelf());
    EXPECT_FALSE(animator->GetBool("talk"));
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "walk");
    // After 0.2 seconds layer 1 still has its full weight, and at 0.4 seconds it is 0, with layer
    // 0 at 1 throughout. A restored actor therefore has both layers weighted for a short while.
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1) << "the other layers fade out only after 0.3 s";
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1);
}

TEST_F(RoleMarkTest, AStateNotListedIsNotRecordedAndAMissingEntryIsLogged) {
    const Role::StateNameMap unlisted{{"Cat", {"talk"}}};
    const Role::StateNameMap other{{"Dog", {"walk"}}};
    // The first map has an entry for "Cat" that lacks "walk", and the second has no entry for
    // "Cat" at all. Both leave the state empty, but only the second is an error.
    for (const Role::StateNameMap* states : {&unlisted, &other}) {
        engine::LogCapture log;
        role->Mark(states);
        ASSERT_TRUE(role->markItem.has_value());
        EXPECT_EQ(role->markItem->state, "");
        // Compares the logging with which map is in use, so it demands the error for the second
        // map and its absence for the first.
        EXPECT_EQ(log.Contains(engine::LogType::Error, "不能配置中发现动画状态信息，key：Cat"),
                  states == &other);
    }
    Disturb();
    animator->Play("idle", 0);
    role->ResetToMark();
    EXPECT_TRUE(Near(role->transform()->LocalPosition(), {1, 1, 0}));
    EXPECT_EQ(renderer->sortingOrder, 4);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "idle") << "no state to restore";
}

TEST_F(RoleTest, WithoutAMarkAReviveChangesNothingAndAResetRestoresTheStart) {
    Role* role = Actor("Cat", {2, 0, 0});
    auto* particles = role->gameObject()->AddComponent<engine::ParticleSystem>();
    // The particle system is added after Role, so Role has to pick up this rate later than its own
    // creation. It must do so before a particle end sets the rate to 0.
    particles->rateOverTime = 12;
    RoleAction node = Node("Cat");
    node.TargetPos = "8";
    node.d = 0.2f;
    node.re = true;
    node.dey = DestroyType::PARTICLE;
    Role::ActiveAction(node);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(particles->rateOverTime, 0) << "a particle end stops emission";

    // Without a mark there is nothing to go back to, so the actor stays at the end of its move.
    role->ResetToMark();
    EXPECT_TRUE(Near(role->transform()->LocalPosition(), {8, 0, 0}));

    // Works on all registered actors and needs no mark. It restores the start position, the
    // unmirrored scale and the emission rate of 12.
    Role::ResetAll();
    EXPECT_TRUE(Near(role->transform()->LocalPosition(), {2, 0, 0}));
    EXPECT_FLOAT_EQ(role->transform()->LocalScale().x, 1);
    EXPECT_FLOAT_EQ(particles->rateOverTime, 12);
    EXPECT_TRUE(role->gameObject()->ActiveSelf());
}

}  // namespace

namespace {

// Two looping pictures, two child objects that do not loop, and a mosaic reveal, advanced by
// "CustomAction" steps.
class RoleCustomActionTest : public RoleTest {
protected:
    void SetUp() override {
        RoleTest::SetUp();
        for (const char* name : {"open", "shut"}) {
            auto picture = std::make_shared<engine::Sprite>();
            picture->name = name;
            pictures.push_back(picture);
        }
        engine::GameObject* go = engine::GameObject::New("Door");
        for (const char* name : {"Lamp", "Key"}) {
            engine::GameObject* child = engine::GameObject::New(name);
            child->transform()->SetParent(go->transform());
            children.push_back(child);
        }
        // The step test expects "Key" to appear only when the first custom step moves on from
        // "Lamp".
        children[1]->SetActive(false);  // as authored: only the first object shows
        {
            // Awake must wait until the lists and flags are filled in, because the first picture
            // is chosen when the components start up. Role is added in the same scope, so it also
            // finds EventAction complete.
            engine::World::DeferAwake defer;
            renderer = go->AddComponent<engine::SpriteRenderer>();
            events = go->AddComponent<MiniFramework::EventAction>();
            events->imgList = pictures;
            // Applies to the pictures alone. The child objects do not start again and stop at the
            // last one.
            events->isImgLoop = true;
            for (engine::GameObject* child : children) events->trsList.push_back(child->transform());
            events->isMosaic = true;
            role = go->AddComponent<Role>();
        }
    }
    // Plays one step that moves pictures and objects on by one. The two frames it runs count
    // towards the reveal timing in the test below.
    void Custom() {
        RoleAction node = Node("Door");
        node.an = "CustomAction";
        Role::ActiveAction(node);
        Frames(2);
    }
    std::string Picture() const { return renderer->sprite ? renderer->sprite->name : ""; }
    bool Shown(int child) const { return children[static_cast<size_t>(child)]->ActiveSelf(); }
    // Reads the value from the renderer's material, so the tests see what is drawn and not just
    // the component's own counter.
    float Slider() const { return renderer->GetMaterial()->GetFloat(MiniFramework::EventAction::kSlider); }

    std::vector<std::shared_ptr<engine::Sprite>> pictures;
    std::vector<engine::GameObject*> children;
    engine::SpriteRenderer* renderer = nullptr;
    MiniFramework::EventAction* events = nullptr;
    Role* role = nullptr;
};

TEST_F(RoleCustomActionTest, StepsAdvanceThePicturesAndAReviveShowsTheMarkedOnes) {
    EXPECT_EQ(Picture(), "open") << "the first entries show at creation";
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(Shown(1));

    Custom();
    EXPECT_EQ(Picture(), "shut");
    EXPECT_FALSE(Shown(0));
    EXPECT_TRUE(Shown(1));
    // The index is one ahead of what is visible. "shut" is showing while the index is already back
    // at 0, so the next step shows "open".
    EXPECT_EQ(events->imgIndex, 0) << "the looping pictures started again";
    // With the two frames from Custom this makes 25, about half of the reveal. The 30 frames after
    // it lead well past the end, where the value stays at 1.
    Frames(23);
    EXPECT_NEAR(Slider(), 0.5f, 0.03f);
    Frames(30);
    EXPECT_FLOAT_EQ(Slider(), 1);

    // No state list is needed here: the mark still records the picture and the object that are
    // showing, "shut" and "Key".
    role->Mark(nullptr);
    Custom();
    EXPECT_EQ(Picture(), "open");
    EXPECT_TRUE(Shown(1)) << "the objects do not loop: the last one stays";
    EXPECT_FLOAT_EQ(Slider(), 1) << "the reveal runs once";

    role->ResetToMark();
    EXPECT_EQ(Picture(), "shut") << "the picture shown when marked";
    EXPECT_TRUE(Shown(1));
    // The slider stood at 1 when the mark was made, yet a revive sets it to 0. The reveal is
    // rewound, unlike the picture, which returns to its marked value.
    EXPECT_FLOAT_EQ(Slider(), 0);

    // Goes past the mark to the state at creation, with "open" and "Lamp" showing and the reveal
    // value at 0.
    Role::ResetAll();
    EXPECT_EQ(Picture(), "open");
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(Shown(1));
    EXPECT_FLOAT_EQ(events->mosaicVal, 0);
}

TEST_F(RoleTest, ACustomActionWithoutPicturesIsLogged) {
    // The actor has no EventAction, so the step finds nothing to advance and reports an error. The
    // return value is not needed because the node finds the actor by name.
    Actor("Cat");
    engine::LogCapture log;
    RoleAction node = Node("Cat");
    node.an = "CustomAction";
    Role::ActiveAction(node);
    Frames(2);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "CustomAction"));
}

}  // namespace
