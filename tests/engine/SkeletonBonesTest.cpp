/*
 * Checks that bone transforms are passed from parent to child, with numbers small enough to work
 * out by hand. Local values can be edited freely, but world values follow only after
 * UpdateWorldTransform.
 */
#include <gtest/gtest.h>

#include "engine/skeleton/Skeleton.h"

using namespace engine;

namespace {
// After the name and parent index come x, y, rotation, scaleX and scaleY. Parents stand before
// their children.
std::shared_ptr<SkeletonData> Chain() {
    auto data = std::make_shared<SkeletonData>();
    data->bones = {{"root", -1, 10, 0, 90, 2, 1}, {"arm", 0, 5, 0, 0, 1, 1}, {"hand", 1, 0, 3, -90, 1, 2}};
    return data;
}
}  // namespace

TEST(SkeletonBones, ChainWorldTransformsMatchHandWorkedNumbers) {
    Skeleton skeleton(Chain());
    skeleton.UpdateWorldTransform();
    struct Row {
        // The hand is at (0, 3) in the arm's space, whose matrix is (0, -1, 2, 0) at (10, 10): x
        // is 10 - 3 = 7 and y stays 10.
        float a, b, c, d, wx, wy;
    } expected[] = {{0, -1, 2, 0, 10, 0}, {0, -1, 2, 0, 10, 10}, {1, 0, 0, 4, 7, 10}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(skeleton.bones[i].data->name);
        const Bone& b = skeleton.bones[i];
        EXPECT_NEAR(b.a, expected[i].a, 1e-5);
        EXPECT_NEAR(b.b, expected[i].b, 1e-5);
        EXPECT_NEAR(b.c, expected[i].c, 1e-5);
        EXPECT_NEAR(b.d, expected[i].d, 1e-5);
        EXPECT_NEAR(b.worldX, expected[i].wx, 1e-5);
        EXPECT_NEAR(b.worldY, expected[i].wy, 1e-5);
    }
}

TEST(SkeletonBones, ChangedParentMovesChildrenOnNextUpdate) {
    Skeleton skeleton(Chain());
    skeleton.bones[0].rotation = 0;
    skeleton.bones[0].scaleX = 1;
    // The skeleton's own offset is added to the whole chain: 1 + 10 + 5 = 16, with y 3 from the
    // hand.
    skeleton.x = 1;
    skeleton.UpdateWorldTransform();
    EXPECT_NEAR(skeleton.bones[2].worldX, 16, 1e-5);
    EXPECT_NEAR(skeleton.bones[2].worldY, 3, 1e-5);
}
