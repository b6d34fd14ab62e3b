/*
 * Checks how attachments are found through skins and how an attachment is moved to another atlas
 * region. A lookup takes a slot index and a name, and tries the skeleton's current skin before the
 * default skin of the shared SkeletonData. A private skin is a merged copy that can be edited
 * without changing that data. The last test needs no skeleton and remaps mesh and region
 * attachments directly.
 */
#include <gtest/gtest.h>

#include "engine/skeleton/Skeleton.h"
#include "engine/world/Texture2D.h"

using namespace engine;

namespace {
std::shared_ptr<Attachment> Region(const std::string& name) {
    auto a = std::make_shared<RegionAttachment>();
    a->name = name;
    return a;
}

// hat and redHat carry the same name, so the tests compare pointers to tell which skin answered.
// Slot 0 is "body" and slot 1 is "hat"; the red skin fills slot 1 alone, which leaves slot 0 to
// the fallback.
struct Fixture {
    std::shared_ptr<SkeletonData> data = std::make_shared<SkeletonData>();
    std::shared_ptr<Attachment> body = Region("body"), hat = Region("hat"), redHat = Region("hat");
    Fixture() {
        data->bones = {{"root"}};
        data->slots = {{"body", 0, "body"}, {"hat", 0, "hat"}};
        data->defaultSkin = std::make_shared<Skin>("default");
        data->defaultSkin->SetAttachment(0, "body", body);
        data->defaultSkin->SetAttachment(1, "hat", hat);
        auto red = std::make_shared<Skin>("red");
        red->SetAttachment(1, "hat", redHat);
        data->skins = {data->defaultSkin, red};
    }
};
}  // namespace

TEST(SkeletonSkin, LookupFallsBackToDefaultSkin) {
    Fixture f;
    Skeleton skeleton(f.data);
    EXPECT_EQ(skeleton.FindSlot("hat")->attachment, f.hat);
    skeleton.SetSkin(f.data->FindSkin("red"));
    EXPECT_EQ(skeleton.GetAttachment(1, "hat"), f.redHat);
    EXPECT_EQ(skeleton.GetAttachment(0, "body"), f.body);
    // SetSkin also refreshes what the slot shows: the hat changed without a SetAttachment or
    // setup-pose call.
    EXPECT_EQ(skeleton.FindSlot("hat")->attachment, f.redHat);
    EXPECT_EQ(skeleton.GetAttachment(1, "missing"), nullptr);
    EXPECT_EQ(f.data->FindSkin("blue"), nullptr);
}

TEST(SkeletonSkin, PrivateCopyHoldsDefaultEntriesAndLeavesDataAlone) {
    Fixture f;
    Skeleton skeleton(f.data);
    skeleton.SetSkin(f.data->FindSkin("red"));
    auto mine = skeleton.MakePrivateSkin("mine");
    EXPECT_EQ(mine->GetAttachment(1, "hat"), f.redHat);  // the current skin wins over the default
    EXPECT_EQ(mine->GetAttachment(0, "body"), f.body);   // shared, not copied
    auto coat = Region("coat");
    mine->SetAttachment(0, "coat", coat);
    // Replaces the entry under the same slot and name in this skin alone. It adds no new one, so
    // the count below is body, coat and hat, 3.
    mine->SetAttachment(0, "body", Region("body"));
    EXPECT_EQ(f.data->defaultSkin->GetAttachment(0, "coat"), nullptr);
    EXPECT_EQ(f.data->defaultSkin->GetAttachment(0, "body"), f.body);
    EXPECT_EQ(mine->FindNamesForSlot(0), (std::vector<std::string>{"body", "coat"}));
    EXPECT_EQ(mine->Entries().size(), 3u);
    skeleton.SetSkin(mine);
    skeleton.SetAttachment("body", "coat");
    EXPECT_EQ(skeleton.FindSlot("body")->attachment, coat);
    // Going back to the setup pose looks up the slot's own attachment name, "body", again, which
    // drops the "coat" set above.
    skeleton.SetSlotToSetupPose(0);
    EXPECT_EQ(skeleton.FindSlot("body")->attachment->name, "body");
}

TEST(SkeletonAttachment, RemappedCloneDrawsNewRegion) {
    auto atlas = Atlas::FromTexture(std::make_shared<Texture2D>(100, 50), "outfit");
    ASSERT_EQ(atlas->regions.size(), 1u);
    EXPECT_FLOAT_EQ(atlas->regions[0]->u2, 1);
    auto page = atlas->pages[0];
    auto region = std::make_shared<AtlasRegion>();
    region->page = page;
    region->x = 50;
    region->width = 50;
    region->height = 25;
    // Needs the page and rectangle set first. The region starts at x 50 of 100 and is 50 wide, so
    // u runs from 0.5 to 1; 25 of 50 rows cover half of v, here also 0.5 to 1.
    region->ComputeUvs();

    auto mesh = std::make_shared<MeshAttachment>();
    mesh->region = atlas->regions[0];
    mesh->vertices = std::make_shared<const std::vector<float>>(std::vector<float>{0, 0, 1, 1});
    mesh->triangles = std::make_shared<const std::vector<int>>();
    mesh->regionUvs = {0, 0, 1, 1};
    mesh->width = 7;
    mesh->height = 9;
    auto rect = std::make_shared<RegionAttachment>();
    rect->region = atlas->regions[0];
    rect->width = 7;
    rect->height = 9;

    // With keepSize the clone stays 7 by 9. Without it the size is the region's times the scale
    // argument 2, so 50 by 25 becomes 100 by 50.
    struct Case {
        std::shared_ptr<Attachment> source;
        bool keepSize;
        float w, h;
    } cases[] = {{mesh, true, 7, 9}, {mesh, false, 100, 50}, {rect, true, 7, 9}, {rect, false, 100, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.source == mesh ? "mesh" : "region") << " keep " << c.keepSize);
        auto clone = c.source->GetRemappedClone(region, c.keepSize, 2);
        EXPECT_EQ(clone->region, region);
        EXPECT_EQ(clone->GetMaterial(), page->material);
        if (auto m = std::dynamic_pointer_cast<MeshAttachment>(clone)) {
            EXPECT_EQ(m->vertices, mesh->vertices);  // linked
            EXPECT_EQ(m->uvs, (std::vector<float>{0.5f, 0.5f, 1, 1}));
            EXPECT_FLOAT_EQ(m->width, c.w);
            EXPECT_FLOAT_EQ(m->height, c.h);
        } else {
            auto r = std::dynamic_pointer_cast<RegionAttachment>(clone);
            ASSERT_TRUE(r);
            EXPECT_FLOAT_EQ(r->width, c.w);
            EXPECT_FLOAT_EQ(r->height, c.h);
        }
    }
    auto copy = std::dynamic_pointer_cast<MeshAttachment>(mesh->Copy());
    // Copy duplicates the vertex list, unlike the remapped clone, so the pointers differ while the
    // values agree.
    EXPECT_NE(copy->vertices, mesh->vertices);
    EXPECT_EQ(*copy->vertices, *mesh->vertices);
    EXPECT_EQ(mesh->region, atlas->regions[0]);  // the source is untouched
}
