/*
 * Reads skeleton JSON through ReadSkeletonJson against an atlas with one region. The first test
 * takes a whole figure and follows its data into a Skeleton and an AnimationState; the second runs
 * a table of malformed texts that must each yield null instead of partial data.
 */
#include <gtest/gtest.h>

#include "engine/skeleton/Skeleton.h"
#include "engine/world/Texture2D.h"

using namespace engine;

namespace {
std::shared_ptr<Atlas> TestAtlas() {
    return Atlas::FromTexture(std::make_shared<Texture2D>(8, 8), "coat");
}

// The mesh "patch" takes the atlas region "coat" through its "region" key; the attachment "coat"
// has no such key and is matched by its own name.
const char* kGood = R"({
  "bones": [ {"name": "root"}, {"name": "body", "parent": "root", "y": 4, "rotation": 10} ],
  "slots": [ {"name": "coat", "bone": "body", "attachment": "coat", "color": [1, 0.5, 0.5, 1]} ],
  "skins": { "default": { "coat": { "coat": {"type": "region", "width": 4},
                                    "patch": {"type": "mesh", "region": "coat", "vertices": [0,0, 1,0, 0,1],
                                              "uvs": [0,0, 1,0, 0,1], "triangles": [0,1,2]} } } },
  "animations": { "wave": { "bones": { "body": { "rotate": [ {"time": 0, "value": 0}, {"time": 1.5, "value": 5} ] } },
                            "slots": { "coat": { "attachment": [ {"time": 1, "name": "patch"} ] } } } }
})";
}  // namespace

TEST(SkeletonJson, ReadsFigure) {
    auto data = ReadSkeletonJson(kGood, TestAtlas());
    ASSERT_TRUE(data);
    ASSERT_EQ(data->bones.size(), 2u);
    EXPECT_EQ(data->bones[1].parent, 0);
    EXPECT_FLOAT_EQ(data->bones[1].rotation, 10);
    EXPECT_FLOAT_EQ(data->slots[0].color.g, 0.5f);
    auto patch = std::dynamic_pointer_cast<MeshAttachment>(data->defaultSkin->GetAttachment(0, "patch"));
    ASSERT_TRUE(patch);
    EXPECT_EQ(*patch->triangles, (std::vector<int>{0, 1, 2}));
    ASSERT_TRUE(data->FindAnimation("wave"));
    // The duration is the latest key time across the tracks: the rotate track ends at 1.5, the
    // attachment track at 1.
    EXPECT_FLOAT_EQ(data->FindAnimation("wave")->duration, 1.5f);
    Skeleton skeleton(data);
    EXPECT_EQ(skeleton.FindSlot("coat")->attachment->name, "coat");
    AnimationState state(data);
    state.SetAnimation(0, "wave", false);
    // Update moves the time on and Apply then writes the pose to the skeleton. Time 1 lands
    // exactly on the attachment key, which must already count as reached and swap "coat" for
    // "patch".
    state.Update(1);
    state.Apply(skeleton);
    EXPECT_EQ(skeleton.FindSlot("coat")->attachment, patch);
}

// A parent must stand earlier in the list, so a "b" after its child fails just like a "b" that is
// absent. The mesh case has one vertex, so index 3 is out of range. Key times 1 then 0 run
// backwards.
TEST(SkeletonJson, BadDataGivesNothing) {
    struct Case {
        const char* label;
        const char* json;
    } cases[] = {
        {"not json", "{"},
        {"unknown parent", R"({"bones": [{"name": "a", "parent": "b"}]})"},
        {"child before parent", R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})"},
        {"slot on missing bone", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "x"}]})"},
        {"missing region",
         R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "skins": {"default": {"s": {"hat": {"type": "region"}}}}})"},
        {"bad number", R"({"bones": [{"name": "a", "x": "ten"}]})"},
        {"bad triangle",
         R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "skins": {"default": {"s": {"coat": {"type": "mesh", "vertices": [0,0], "uvs": [0,0], "triangles": [0,0,3]}}}}})"},
        {"keys out of order",
         R"({"bones": [{"name": "a"}], "animations": {"w": {"bones": {"a": {"rotate": [{"time": 1}, {"time": 0}]}}}}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ReadSkeletonJson(c.json, TestAtlas()), nullptr);
    }
}
