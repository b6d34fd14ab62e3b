/*
 * Checks which picture an Animator puts on the SpriteRenderer beside it while clips with frame
 * lists loop, end, fade and stack in layers. SetUp registers the images and the controller as
 * built-in resources, builds one actor and steps a frame. The tests then start a state, step
 * frames of 1/30 s and compare the name of the sprite shown. The frame counts stay clear of the
 * moments where a picture changes, so rounding cannot decide a result.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/world/Animator.h"
#include "engine/world/Renderer.h"
#include "engine/world/Texture2D.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Walk: three frames of 0.3 s, looping. Wave: two frames of 0.3 s, held. Blink: its first frame is
// missing. The arms layer starts at weight 0.
const char* kController = R"({
  "name": "Hero",
  "clips": [
    {"name": "Idle", "length": 1.0},
    {"name": "Walk", "length": 0.9, "frames": ["Art/Walk_0", "Art/Walk_1", "Art/Walk_2"]},
    {"name": "Wave", "length": 0.6, "loop": false, "frames": ["Art/Wave_0", "Art/Wave_1"]},
    {"name": "Blink", "length": 1.0, "frames": ["Art/Missing", "Art/Walk_2"]},
    {"name": "Point", "length": 1.0, "frames": ["Art/Point_0"]}
  ],
  "parameters": [{"name": "wave", "type": "trigger"}],
  "layers": [
    {"name": "Base Layer", "defaultState": "Idle",
     "states": [{"name": "Idle"}, {"name": "Walk"}, {"name": "Wave"}, {"name": "Blink"}],
     "transitions": [{"from": "any", "to": "Wave", "duration": 0.25,
                      "conditions": [{"param": "wave", "mode": "if"}]}]},
    {"name": "Arms", "weight": 0, "defaultState": "Rest",
     "states": [{"name": "Rest", "clip": "Idle"}, {"name": "Point"}]}
  ]
})";

// The pixels do not matter, because the tests tell pictures apart by sprite name.
std::string Png(int w, int h) {
    Texture2D t(w, h);
    std::vector<uint8_t> png = t.EncodeToPNG();
    return std::string(png.begin(), png.end());
}

class AnimatorFramesTest : public enginetest::EngineTest {
protected:
    SpriteRenderer* renderer = nullptr;
    Animator* anim = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        // Art/Missing is not among these paths, so Blink's first frame has nothing to load.
        for (const char* path : {"Art/Still", "Art/Walk_0", "Art/Walk_1", "Art/Walk_2", "Art/Wave_0",
                                 "Art/Wave_1", "Art/Point_0"})
            Resources::AddBuiltIn(path, Png(4, 4), ".png");
        Resources::AddBuiltIn("Anim/Hero", kController, ".json");
        anim = AddActor("hero");
        renderer = anim->GetComponent<SpriteRenderer>();
        Frames(1);
    }
    // The renderer gets its Still sprite before the animator exists, so states without frames have
    // a starting picture to return to.
    static Animator* AddActor(const std::string& name) {
        GameObject* go = GameObject::New(name);
        go->AddComponent<SpriteRenderer>()->sprite = Resources::Load<Sprite>("Art/Still");
        auto* a = go->AddComponent<Animator>();
        a->runtimeAnimatorController = Resources::Load<AnimatorController>("Anim/Hero");
        return a;
    }
    // A sprite is named by the last part of its path, so Art/Walk_0 reads Walk_0. A renderer
    // without a sprite gives a readable word instead.
    static std::string Shown(const SpriteRenderer* r) { return r->sprite ? r->sprite->name : "(none)"; }
    std::string Shown() const { return Shown(renderer); }
};

TEST_F(AnimatorFramesTest, FramesAdvanceOverTheLengthLoopingOrHeld) {
    ASSERT_NE(anim->runtimeAnimatorController, nullptr);
    struct Case {
        const char* state;
        float speed;
        int frames;  // of 1/30 s after Play
        const char* shown;
    };
    // Walk changes picture every 0.3 s: 8 frames are 0.27 s and still Walk_0, 10 are 0.33 s and
    // Walk_1, 28 are 0.93 s, which wraps to 0.03 s. At speed 2, 5 frames count as 0.33 s. Wave
    // does not loop, so 40 frames, 1.33 s, stay on its last picture.
    const Case cases[] = {
        {"Walk", 1, 0, "Walk_0"},  // shown by Play itself
        {"Walk", 1, 8, "Walk_0"},  {"Walk", 1, 10, "Walk_1"}, {"Walk", 1, 20, "Walk_2"},
        {"Walk", 1, 28, "Walk_0"},  // looped
        {"Walk", 2, 5, "Walk_1"},  {"Walk", 2, 11, "Walk_2"}, {"Walk", 0, 40, "Walk_0"},
        {"Wave", 1, 0, "Wave_0"},  {"Wave", 1, 10, "Wave_1"}, {"Wave", 1, 40, "Wave_1"},  // held past the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " speed " + std::to_string(c.speed) + " after " +
                     std::to_string(c.frames) + " frames");
        anim->speed = c.speed;
        // Idle has no frames, so this puts Still back, and a picture left by the case before
        // cannot pass for this one's.
        anim->Play("Idle");
        anim->Play(c.state);
        Frames(c.frames);
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(AnimatorFramesTest, AStateWithoutFramesShowsThePictureTheRendererStartedWith) {
    EXPECT_EQ(Shown(), "Still") << "the default state has no frames";
    // The start is a fraction of the clip: 0.5 of 0.9 s is 0.45 s, inside the second picture's 0.3
    // to 0.6 s.
    anim->Play("Walk", 0, 0.5f);
    EXPECT_EQ(Shown(), "Walk_1");
    anim->Play("Idle");
    EXPECT_EQ(Shown(), "Still");
    anim->Play("Walk");
    Frames(12);
    anim->Rebind();
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Idle");
    EXPECT_EQ(Shown(), "Still") << "rebinding goes back to the default state's picture at once";

    // A second actor whose renderer starts with another picture keeps its own.
    Animator* other = AddActor("other");
    auto* otherRenderer = other->GetComponent<SpriteRenderer>();
    // Set after the Animator was added but before it first plays or steps, and still expected back
    // below, so adding the component must not fix the starting picture.
    otherRenderer->sprite = Resources::Load<Sprite>("Art/Point_0");
    other->Play("Wave");
    Frames(2);
    other->Play("Idle");
    EXPECT_EQ(Shown(otherRenderer), "Point_0");
}

TEST_F(AnimatorFramesTest, TheTopWeightedLayerWithFramesShows) {
    anim->Play("Walk");
    anim->Play("Point", 1);
    EXPECT_EQ(Shown(), "Walk_0") << "the arms layer weighs nothing yet";
    anim->SetLayerWeight(1, 0.5f);
    EXPECT_EQ(Shown(), "Point_0");
    // The base layer keeps running while covered: after 0.33 s Walk has reached Walk_1, which the
    // checks below uncover through the top layer's state and then its weight.
    Frames(10);
    EXPECT_EQ(Shown(), "Point_0");
    anim->Play("Rest", 1);
    EXPECT_EQ(Shown(), "Walk_1") << "a top state without frames leaves the base layer's picture";
    anim->Play("Point", 1);
    anim->SetLayerWeight(1, 0);
    EXPECT_EQ(Shown(), "Walk_1");
}

TEST_F(AnimatorFramesTest, AMissingFrameIsLoggedOnceAndSkipped) {
    LogCapture log;
    anim->Play("Blink");
    EXPECT_EQ(Shown(), "Still") << "the missing first frame leaves the picture as it was";
    // Blink's two pictures last 0.5 s each, so 18 frames, 0.6 s, reach the second. The 15 below
    // make 1.1 s, which loops to 0.1 s and the missing picture.
    Frames(18);
    EXPECT_EQ(Shown(), "Walk_2");
    Frames(15);
    EXPECT_EQ(Shown(), "Walk_2") << "looped onto the missing frame again";
    Animator* other = AddActor("other");
    other->Play("Blink");
    Frames(2);

    size_t mentions = 0;
    for (const LogEntry& e : log.Entries())
        if (e.message.find("Art/Missing") != std::string::npos) ++mentions;
    EXPECT_EQ(mentions, 1u) << "once for the controller, however many actors use it";
    EXPECT_TRUE(log.Contains(LogType::Warning, "Blink"));

    // A frame list that is not a list of paths is logged and the clip shows none.
    log.Clear();
    auto bad = AnimatorController::Parse(
        R"({"clips": [{"name": "Walk", "frames": "Art/Walk_0"}, {"name": "Run", "frames": [1]}],
            "layers": [{"states": [{"name": "Walk"}]}]})",
        "Bad");
    ASSERT_NE(bad, nullptr);
    EXPECT_TRUE(bad->FindClip("Walk")->frames.empty());
    EXPECT_TRUE(bad->FindClip("Run")->frames.empty());
    EXPECT_EQ(log.Count(LogType::Warning), 2u);
}

// The midpoint of 0.25 s is 0.125 s, between 3 frames (0.1 s) and 4 (0.133 s). The trigger case
// needs one frame more, because its first update takes the transition without advancing the fade.
TEST_F(AnimatorFramesTest, AFadeSwitchesThePictureAtItsMidpoint) {
    struct Case {
        const char* name;
        std::function<void(Animator*)> start;
        int framesBefore;   // the old picture still shows after these
        const char* after;  // shown one frame later
    };
    // Fades of 0.25 s from Idle: a triggered transition is taken in the next update, CrossFade at once.
    const Case cases[] = {
        {"trigger", [](Animator* a) { a->SetTrigger("wave"); }, 4, "Wave_0"},
        {"cross-fade", [](Animator* a) { a->CrossFade("Walk", 0.25f); }, 3, "Walk_0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This also drops the fade that the case before left unfinished at 0.133 of 0.25 s.
        anim->Play("Idle");
        c.start(anim);
        Frames(c.framesBefore);
        EXPECT_TRUE(anim->IsInTransition(0));
        EXPECT_EQ(Shown(), "Still");
        Frames(1);
        EXPECT_EQ(Shown(), c.after);
    }
}

}  // namespace
