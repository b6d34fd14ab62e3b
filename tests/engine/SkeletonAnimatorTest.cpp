/*
 * Checks SkeletonAnimator as a component: playing by frames or by hand, layer weights, loading
 * from a template, bad assets and world bounds. Its skeleton and state become available on first
 * request, even before a frame has passed, so the fields that choose asset and skin must be set
 * before that. After that the tests advance it with Frames or UpdateStep and read the arm's
 * rotation, the hand slot's region or the bounds. Tests that loop over cases destroy each object
 * before making the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonAnimator.h"
#include "support/EngineFixture.h"
#include "support/FigureFixture.h"

using namespace engine;
using namespace figuretest;

namespace {

// Reads the figure in its Awake, which may run before the animator has seen a frame.
class FigureReader : public MonoBehaviour {
    ENGINE_COMPONENT(FigureReader)
    std::string handRegion;
    // Each link may be null, from the component down to the region, and any gap gives "(none)".
    // Asking for the skeleton here makes the animator load it if it has not done so yet.
    void Awake() override {
        auto* figure = GetComponent<SkeletonAnimator>();
        Skeleton* s = figure ? figure->GetSkeleton() : nullptr;
        Slot* hand = s ? s->FindSlot("hand") : nullptr;
        handRegion =
            hand && hand->attachment && hand->attachment->region ? hand->attachment->region->name : "(none)";
    }
};

class SkeletonAnimatorTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AddFigureResources();
    }
    // The fields are filled in after AddComponent, so the load has to come later than creation. A
    // caller can still change a field such as initialSkinName, provided that it does so before the
    // first GetSkeleton or frame.
    static SkeletonAnimator* MakeFigure(const std::string& animation = "", float timeScale = 1) {
        auto* figure = GameObject::New("Figure")->AddComponent<SkeletonAnimator>();
        figure->skeletonDataAsset = Resources::Load<SkeletonDataAsset>("Fig/Figure");
        figure->animationName = animation;
        figure->timeScale = timeScale;
        return figure;
    }
    static float ArmRotation(SkeletonAnimator* figure) {
        return figure->GetSkeleton()->FindBone("arm")->rotation;
    }
    // The hand slot's attachment region, which says what it shows.
    static std::string HandRegion(SkeletonAnimator* figure) {
        Slot* hand = figure->GetSkeleton()->FindSlot("hand");
        return hand->attachment && hand->attachment->region ? hand->attachment->region->name : "(none)";
    }
};

TEST_F(SkeletonAnimatorTest, PlaysItsAnimationAsFramesStep) {
    struct Case {
        const char* name;
        float timeScale;       // the animator's
        float worldTimeScale;  // the game's
        int frames;            // of 1/30 s
        // The loop takes 1 s for 90 degrees, and both time scales multiply the time played. 45
        // frames are 1.5 s, which wraps to 0.5 s and 45; 10 frames at double speed are 0.667 s and
        // 60; 30 frames at half game speed are 0.5 s and 45.
        float rotation;
    } cases[] = {
        {"half way", 1, 1, 15, 45},
        {"looping past the end", 1, 1, 45, 45},
        {"animator twice as fast", 2, 1, 10, 60},
        {"game at half speed", 1, 0.5f, 30, 45},
        {"animator stopped", 0, 1, 20, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set on every pass, so the half-speed case does not slow the one after it.
        Time::SetTimeScale(c.worldTimeScale);
        auto* figure = MakeFigure("raise", c.timeScale);
        Frames(c.frames);
        EXPECT_NEAR(ArmRotation(figure), c.rotation, 0.05f);
        // The world transform follows the pose: the hand's bone carries (1, 0) to (cos r, 1 + sin r).
        const Bone* arm = figure->GetSkeleton()->FindBone("arm");
        float r = c.rotation * 3.14159265f / 180;
        // The first matrix column plus the translation is where the point (1, 0) lands. For 45
        // degrees that is about (0.707, 1.707), as the arm's bone sits at (0, 1).
        EXPECT_NEAR(arm->a + arm->worldX, std::cos(r), 1e-3f);
        EXPECT_NEAR(arm->c + arm->worldY, 1 + std::sin(r), 1e-3f);
        GameObject::DestroyImmediate(figure->gameObject());
    }
}

TEST_F(SkeletonAnimatorTest, UpdateStepAdvancesByItsDelta) {
    auto* figure = MakeFigure("raise");
    // No frame passes in this test, so the angle comes from the given delta alone: 0.25 s at 90
    // degrees a second.
    figure->UpdateStep(0.25f);
    EXPECT_NEAR(ArmRotation(figure), 22.5f, 1e-3f);
    figure->UpdateStep();
    EXPECT_NEAR(ArmRotation(figure), 22.5f, 1e-3f) << "no delta: posed again, not moved";
}

TEST_F(SkeletonAnimatorTest, LayerWeightBlendsOverTheLayersBelow) {
    // At 0.5 s the base layer turns the arm to 45 and the upper one to -45.
    struct Case {
        float weight;
        // The mix is 45 * (1 - w) - 45 * w. For w = 0.25 that is 33.75 - 11.25 = 22.5, and for 0.5
        // the two cancel out.
        float rotation;
        const char* hand;  // the upper layer also keys the hand to the glove
    } cases[] = {{0, 45, "hand"}, {0.25f, 22.5f, "hand"}, {0.5f, 0, "glove"}, {1, -45, "glove"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weight);
        auto* figure = MakeFigure();
        AnimationState* state = figure->GetState();
        ASSERT_TRUE(state->SetAnimation(0, "raise", true));
        ASSERT_TRUE(state->SetAnimation(1, "lower", true));
        // The grip has a layer of its own with the same weight as the arm's. An attachment cannot
        // be half shown, so it switches: at 0.25 the hand remains, and at 0.5 the glove has taken
        // its place.
        ASSERT_TRUE(state->SetAnimation(2, "grip", true));
        state->SetLayerWeight(1, c.weight);
        state->SetLayerWeight(2, c.weight);
        EXPECT_FLOAT_EQ(state->GetLayerWeight(1), c.weight);
        figure->UpdateStep(0.5f);
        EXPECT_NEAR(ArmRotation(figure), c.rotation, 1e-3f);
        EXPECT_EQ(HandRegion(figure), c.hand);
        GameObject::DestroyImmediate(figure->gameObject());
    }
}

TEST_F(SkeletonAnimatorTest, LoadsFromATemplateInTimeForAnotherComponentsAwake) {
    // The template names its components by string, so the type must be registered before the
    // template is instantiated.
    ComponentRegistry::Register<FigureReader>();
    // The reader is listed ahead of the animator, so its Awake may come first and has to find a
    // loaded figure. The "gloved" skin makes the result tell whether the fields were applied
    // before that load.
    Resources::AddBuiltIn("Fig/Prefab", R"({"name": "Nora", "components": [
        {"type": "FigureReader"},
        {"type": "SkeletonAnimator", "fields": {"skeletonDataAsset": {"asset": "Fig/Figure"},
            "initialSkinName": "gloved", "animationName": "raise", "timeScale": 2,
            "color": [1, 0.5, 0.5, 1], "sortingOrder": 4}}]})",
                          ".json");
    GameObject* go = InstantiatePath("Fig/Prefab");
    ASSERT_NE(go, nullptr);
    // This was recorded during InstantiatePath, as no frame has passed yet.
    EXPECT_EQ(go->GetComponent<FigureReader>()->handRegion, "glove") << "loaded with its initial skin";
    auto* figure = go->GetComponent<SkeletonAnimator>();
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->sortingOrder, 4);
    EXPECT_EQ(figure->color, Color(1, 0.5f, 0.5f, 1));
    Frames(10);
    EXPECT_NEAR(ArmRotation(figure), 60, 0.05f) << "two thirds of a second at twice the speed";
}

TEST_F(SkeletonAnimatorTest, AMissingOrBadAssetIsLoggedOnceAndDrawsNothing) {
    struct Case {
        const char* name;
        const char* fields;
    } cases[] = {
        {"missing", R"({"skeletonDataAsset": {"asset": "Fig/Nothing"}, "animationName": "raise"})"},
        {"none given", R"({"animationName": "raise"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The object is called "Broken" in both cases, because the count below looks for that name
        // in the log.
        Resources::AddBuiltIn("Fig/Broken",
                              std::string(R"({"name": "Broken", "components": [
            {"type": "SkeletonAnimator", "fields": )") +
                                  c.fields + "}]}",
                              ".json");
        // Made inside the loop and ahead of instantiation, so each case counts its own reports,
        // including those logged while loading.
        LogCapture log;
        GameObject* go = InstantiatePath("Fig/Broken");
        ASSERT_NE(go, nullptr);
        auto* figure = go->GetComponent<SkeletonAnimator>();
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->GetSkeleton(), nullptr);
        EXPECT_EQ(figure->GetState(), nullptr);
        EXPECT_EQ(figure->DataAsset(), nullptr);
        // The getters, five frames, a manual step and the bounds request each give the failed load
        // a chance to be reported again. One report in total means that the failure is remembered.
        Frames(5);
        figure->UpdateStep(0.1f);
        EXPECT_EQ(figure->GetBounds().Size(), Vector3::Zero());
        int reports = 0;
        for (const auto& e : log.Entries())
            if (e.message.find("SkeletonAnimator on Broken") != std::string::npos) ++reports;
        EXPECT_EQ(reports, 1);
        GameObject::DestroyImmediate(go);
    }
}

TEST_F(SkeletonAnimatorTest, AnUnknownSkinIsLoggedAndTheDefaultShows) {
    auto* figure = MakeFigure();
    figure->initialSkinName = "tuxedo";
    // The skin is looked up during the GetSkeleton call below, so the capture has to be open
    // before it.
    LogCapture log;
    ASSERT_NE(figure->GetSkeleton(), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "no skin \"tuxedo\""));
    EXPECT_EQ(HandRegion(figure), "hand");
}

TEST_F(SkeletonAnimatorTest, BoundsHoldThePosedAttachmentsInTheWorld) {
    auto* figure = MakeFigure();
    // Starting the animation does not pose anything, so the first bounds are still those of the
    // setup pose. It does not loop, so at exactly 1 s it holds 90 instead of wrapping to the
    // start.
    ASSERT_TRUE(figure->GetState()->SetAnimation(0, "raise", false));
    figure->transform()->SetPosition({10, 20, 0});
    figure->transform()->SetLocalScale({2, 2, 1});
    // Setup pose: the patch reaches x -1.5, the hand x 1.5 and y 1.25; the feet stand at y 0.
    Bounds b = figure->GetBounds();
    // Local sizes are doubled by the scale and then moved by the position: 1.5 becomes 3 on either
    // side of x 10, and the top at 1.25 becomes 2.5 above y 20.
    EXPECT_NEAR(b.Min().x, 10 - 3, 1e-3f);
    EXPECT_NEAR(b.Max().x, 10 + 3, 1e-3f);
    EXPECT_NEAR(b.Min().y, 20, 1e-3f);
    EXPECT_NEAR(b.Max().y, 20 + 2.5f, 1e-3f);
    // The raised hand stands over the arm: its top at 1 + 1.5 units.
    figure->UpdateStep(1.0f);
    // The bounds are a value taken at one moment, so they are fetched again after the pose
    // changes. The top is now 2.5 * 2 = 5 above y 20, and the body's half unit gives the right
    // edge at 11.
    b = figure->GetBounds();
    EXPECT_NEAR(b.Max().y, 20 + 5, 1e-3f);
    EXPECT_NEAR(b.Max().x, 10 + 1, 1e-3f) << "the body is now the right-most part";
}

}  // namespace
