/*
 * Changes the pictures of a bare skeleton's slots through RigAttachmentChange, which is handed the
 * skeleton and the renderer with each ChangeTexture call instead of finding them through an
 * animator. A change puts a new attachment with its own material in the slot and records that
 * material in m_slotDict. The record drives the rest: an empty texture undoes a recorded change,
 * and a render queue update reaches the recorded materials. The empty picture is there only once
 * the fallbacks are registered and a frame has run.
 */
#include "screens/RigAttachmentChange.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RigFigure.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/world/Texture2D.h"

namespace {

using rigtest::RigFixture;

class RigAttachmentChangeTest : public RigFixture {
protected:
    // The base SetUp must come first, as it registers the figure that is loaded here. If the load
    // fails, the fatal assertion also keeps the test body from running.
    void SetUp() override {
        RigFixture::SetUp();
        auto asset = engine::Resources::Load<engine::SkeletonDataAsset>(rigtest::kFigure);
        ASSERT_TRUE(asset);
        skeleton = std::make_shared<engine::Skeleton>(asset->data);
        engine::GameObject* go = engine::GameObject::New("mesh figure");
        renderer = go->AddComponent<engine::MeshRenderer>();
        renderer->sharedMaterial = std::make_shared<engine::Material>();
        // A marker value: the region test expects to find 3100 again on the slot's new material.
        renderer->sharedMaterial->renderQueue = 3100;
        rig = go->AddComponent<RigAttachmentChange>();
    }
    // Makes a plain texture outside Resources, so the tests know it by its name and not by a path.
    static std::shared_ptr<engine::Texture2D> Picture(const std::string& name, int w, int h) {
        const std::string png = rigtest::Png(w, h, {0.2f, 0.4f, 0.6f, 1});
        return engine::Texture2D::FromPNG(name, std::vector<uint8_t>(png.begin(), png.end()));
    }
    engine::Slot* SlotOf(const std::string& name) { return skeleton->FindSlot(name); }
    std::shared_ptr<engine::Skeleton> skeleton;
    engine::MeshRenderer* renderer = nullptr;
    RigAttachmentChange* rig = nullptr;
};

TEST_F(RigAttachmentChangeTest, ARegionSlotGetsANewPieceOfTheSameShapeDrawingTheTexture) {
    // A fresh skeleton shows the very attachment objects of the shared data, as the last check of
    // this test relies on. The change must therefore put a new piece in the slot and not edit this
    // one.
    auto old = std::dynamic_pointer_cast<engine::RegionAttachment>(SlotOf("body01")->attachment);
    ASSERT_NE(old, nullptr);
    rig->ChangeTexture(skeleton, renderer, "body01", Picture("coat", 20, 30));
    auto now = std::dynamic_pointer_cast<engine::RegionAttachment>(SlotOf("body01")->attachment);
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, old);
    EXPECT_EQ(now->name, old->name);
    // The attachment keeps its 1 x 1 units from the JSON, while the region below takes the
    // texture's 20 x 30 pixels; the two sizes are independent.
    EXPECT_FLOAT_EQ(now->width, old->width) << "the old size, whatever the texture's";
    EXPECT_FLOAT_EQ(now->height, old->height);
    EXPECT_FLOAT_EQ(now->y, old->y);
    ASSERT_TRUE(now->region);
    EXPECT_EQ(now->region->width, 20);
    EXPECT_EQ(now->region->height, 30);
    EXPECT_FLOAT_EQ(now->region->u, 0);
    EXPECT_FLOAT_EQ(now->region->u2, 1);
    std::shared_ptr<engine::Material> material = now->GetMaterial();
    ASSERT_TRUE(material);
    EXPECT_EQ(material->MainTexture()->name, "coat");
    EXPECT_EQ(material->shader->name, RigAttachmentChange::kSlotShader);
    EXPECT_EQ(material->renderQueue, 3100) << "drawn in the renderer's queue";
    EXPECT_EQ(rig->m_slotDict.at("body01"), material);
    EXPECT_EQ(skeleton->Data()->defaultSkin->GetAttachment(1, "coat"), old) << "the data is left alone";
}

TEST_F(RigAttachmentChangeTest, AMeshSlotKeepsItsGeometryWithTheTexturesCoordinates) {
    auto old = std::dynamic_pointer_cast<engine::MeshAttachment>(SlotOf("body02")->attachment);
    ASSERT_NE(old, nullptr);
    // Calls the mesh builder directly, without ChangeTexture. It swaps the slot's attachment
    // itself and hands back the new material.
    std::shared_ptr<engine::Material> material =
        rig->CreateMeshAttachmentByTexture(SlotOf("body02"), Picture("skirt", 16, 16));
    ASSERT_TRUE(material);
    auto now = std::dynamic_pointer_cast<engine::MeshAttachment>(SlotOf("body02")->attachment);
    ASSERT_NE(now, nullptr);
    // Compares the contents, so shared and copied geometry both pass.
    EXPECT_EQ(*now->vertices, *old->vertices);
    EXPECT_EQ(*now->triangles, *old->triangles);
    // With a region running from 0 to 1 both ways, mapping the mesh's coordinates into it leaves
    // them as they were.
    EXPECT_EQ(now->uvs, now->regionUvs) << "a whole texture: the region's coordinates are the page's";
    EXPECT_EQ(now->GetMaterial(), material);
    // Each builder answers nothing for a slot of the other kind or without a texture.
    EXPECT_EQ(rig->CreateRegionAttachmentByTexture(SlotOf("body02"), Picture("x", 4, 4)), nullptr);
    EXPECT_EQ(rig->CreateMeshAttachmentByTexture(SlotOf("body01"), Picture("x", 4, 4)), nullptr);
    EXPECT_EQ(rig->CreateRegionAttachmentByTexture(SlotOf("body01"), nullptr), nullptr);
    EXPECT_EQ(rig->CreateRegionAttachmentByTexture(SlotOf("shoel"), Picture("x", 4, 4)), nullptr);
}

TEST_F(RigAttachmentChangeTest, NoTextureUndoesAChangeAndOtherwiseShowsTheEmptyPicture) {
    const auto hat = SlotOf("maozi")->attachment;
    rig->ChangeTexture(skeleton, renderer, "maozi", Picture("cap", 8, 8));
    ASSERT_NE(SlotOf("maozi")->attachment, hat);
    rig->ChangeTexture(skeleton, renderer, "maozi", nullptr);
    // The original object itself is back, not a copy of it, and the record is gone, so the next
    // empty change no longer counts as an undo.
    EXPECT_EQ(SlotOf("maozi")->attachment, hat);
    EXPECT_EQ(rig->m_slotDict.count("maozi"), 0u);
    // Before Start there is no empty picture: nothing changes.
    rig->ChangeTexture(skeleton, renderer, "maozi", nullptr);
    EXPECT_EQ(SlotOf("maozi")->attachment, hat);
    // The fallbacks must be registered before the frame runs, because Start loads the empty
    // picture then.
    AddFallbacks();
    Frames(1);
    rig->ChangeTexture(skeleton, renderer, "maozi", nullptr);
    ASSERT_NE(SlotOf("maozi")->attachment, hat);
    // The hat had no recorded change left to undo, so this third empty call shows the empty
    // picture instead.
    EXPECT_EQ(SlotOf("maozi")->attachment->GetMaterial()->MainTexture(), rig->TextureNone);
    // Slots that are missing or show nothing are left alone.
    rig->ChangeTexture(skeleton, renderer, "shoel", Picture("boot", 4, 4));
    EXPECT_EQ(SlotOf("shoel")->attachment, nullptr);
    // A slot without an attachment has no shape to copy, so no material is recorded for it either.
    EXPECT_EQ(rig->m_slotDict.count("shoel"), 0u);
    rig->ChangeTexture(skeleton, renderer, "nosuchslot", Picture("boot", 4, 4));
}

TEST_F(RigAttachmentChangeTest, TheListFormAndTheRenderQueueReachEveryChangedSlot) {
    auto cap = engine::Sprite::Create(Picture("cap", 8, 8), {0, 0, 8, 8});
    auto coat = engine::Sprite::Create(Picture("coat", 8, 8), {0, 0, 8, 8});
    // Names and sprites are paired by position. The null one for body02 does nothing here: that
    // slot has no change to undo, and no frame has run to load the empty picture.
    rig->ChangeTexture(skeleton, renderer, {"maozi", "body01", "body02"}, {cap, coat, nullptr});
    EXPECT_EQ(SlotOf("maozi")->attachment->GetMaterial()->MainTexture()->name, "cap");
    EXPECT_EQ(SlotOf("body01")->attachment->GetMaterial()->MainTexture()->name, "coat");
    // Just maozi and body01 are recorded, so the loop at the end checks two materials.
    EXPECT_EQ(rig->m_slotDict.size(), 2u);
    // The new value differs from the 3100 the materials took when they were made, so the checks
    // below cannot pass on the old queue.
    rig->UpdateRenderQuene(2500);
    EXPECT_EQ(renderer->GetMaterial()->renderQueue, 2500);
    for (const auto& [slot, material] : rig->m_slotDict) EXPECT_EQ(material->renderQueue, 2500) << slot;
}

}  // namespace
