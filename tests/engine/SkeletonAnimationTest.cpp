/*
 * Checks how AnimationState turns elapsed time into a bone angle: sampling between keys, looping,
 * cross-fading and layering. Update moves the clock, and Apply then writes the pose into the
 * Skeleton, so an angle is read only after Apply. One root bone is enough, since its rotation
 * shows the result directly.
 */
#include <gtest/gtest.h>

#include "engine/skeleton/Skeleton.h"

using namespace engine;

namespace {
// The keys are pairs of time and angle: "still" holds 0, "turned" holds 90 for 2 s, and "sweep"
// goes from 0 to 90 in 1 s.
std::shared_ptr<SkeletonData> Data() {
    auto data = std::make_shared<SkeletonData>();
    data->bones = {{"root", -1, 0, 0, 0}};
    Animation still{"still", 1, {{0, {{0, 0}, {1, 0}}, {}, {}}}, {}};
    Animation turned{"turned", 2, {{0, {{0, 90}, {2, 90}}, {}, {}}}, {}};
    Animation sweep{"sweep", 1, {{0, {{0, 0}, {1, 90}}, {}, {}}}, {}};
    data->animations = {still, turned, sweep};
    return data;
}
}  // namespace

TEST(SkeletonAnimation, CrossFadeWeightsOverMix) {
    struct Case {
        const char* label;
        // Both cases mean the same fade, 0.4 s, since 0.2 of the 2 s clip is 0.4 s. One row of
        // expected angles therefore serves both.
        float mix;
        bool normalised;
    } cases[] = {{"seconds", 0.4f, false}, {"fraction of the new length", 0.2f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto data = Data();
        Skeleton skeleton(data);
        AnimationState state(data);
        ASSERT_TRUE(state.SetAnimation(0, "still", true));
        state.Update(0.5f);
        ASSERT_TRUE(state.SetAnimation(0, "turned", false, c.mix, c.normalised));
        // Each 0.1 s step adds a quarter of the fade, and as both clips hold still the angle is
        // just the weight times 90. The fifth value shows that the weight stops at 1.
        const float expected[] = {22.5f, 45, 67.5f, 90, 90};
        for (float e : expected) {
            state.Update(0.1f);
            state.Apply(skeleton);
            EXPECT_NEAR(skeleton.bones[0].rotation, e, 1e-3);
        }
    }
}

TEST(SkeletonAnimation, SamplesLinearlyLoopsAndLayersOver) {
    auto data = Data();
    Skeleton skeleton(data);
    AnimationState state(data);
    state.SetAnimation(0, "sweep", true);
    struct Step {
        // The clock reaches 0.25, 0.75 and 1.25 s, and the last wraps to 0.25 in the 1 s loop,
        // giving 22.5 again.
        float dt, rotation;
    } steps[] = {{0.25f, 22.5f}, {0.5f, 67.5f}, {0.5f, 22.5f}};
    for (const auto& s : steps) {
        state.Update(s.dt);
        state.Apply(skeleton);
        EXPECT_NEAR(skeleton.bones[0].rotation, s.rotation, 1e-3);
    }
    state.SetAnimation(1, "turned", false);  // first on its layer: no fade
    state.Apply(skeleton);
    EXPECT_NEAR(skeleton.bones[0].rotation, 90, 1e-3);
    // An unknown name is refused and leaves the track as it was, still on "sweep".
    EXPECT_FALSE(state.SetAnimation(0, "missing", true));
    EXPECT_EQ(state.GetTrack(0)->animation->name, "sweep");
}
