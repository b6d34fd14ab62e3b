/*
 * Dresses the small in-memory figure through RigAttachmentChange2 and reads back what its slots
 * draw. A test first registers the outfit pictures it wants as built-in resources, then makes the
 * figure, which tries to put on outfit 1 while it is being made, so pictures added later miss that
 * first dressing. Changes then come from a CHANGE_SKIN message or from direct calls, and the
 * result is read from the material of the slot's attachment. The component's m_slotDict and
 * m_AttachmentDict record which slots are changed, and this decides what an empty change does. The
 * empty picture is loaded by Start, so tests that need it run a frame first.
 */
#include "screens/RigAttachmentChange2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MiniFramework/MsgHandle.h"
#include "RigFigure.h"
#include "data/Define.h"
#include "data/UserData.h"
#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"

namespace {

using MiniFramework::MsgHandle;
using rigtest::RigFixture;

class RigAttachmentChange2Test : public RigFixture {
protected:
    static RigAttachmentChange2* Rig(engine::GameObject* go) {
        return go->GetComponent<RigAttachmentChange2>();
    }
    static engine::Skeleton* Sk(engine::GameObject* go) {
        return go->GetComponent<engine::SkeletonAnimator>()->GetSkeleton();
    }
    // Returns the slot's current attachment object, so that comparing two results tells a kept
    // piece from a rebuilt one even when both draw the same picture. The slot must exist, as the
    // lookup is dereferenced unchecked.
    static std::shared_ptr<engine::Attachment> Showing(engine::GameObject* go, const std::string& slot) {
        return Sk(go)->FindSlot(slot)->attachment;
    }
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold for bytes outside ASCII.
    static std::string Lower(std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }
    // The expected path goes through the same lowering as ShowsPath, so a difference in case
    // between the registered and the reported path does not fail a comparison.
    static std::string PathOf(const std::string& slot, int bodyId, bool fog = false) {
        return Lower(RigAttachmentChange2::TexturePath(slot, bodyId, fog));
    }
    static std::string ShowsPath(engine::GameObject* go, const std::string& slot) {
        return Lower(Shows(go, slot));
    }
};

// Numbers below ten are padded to two digits, so 3 gives cloth03 while 12 stays cloth12, and the
// fog flag puts one more folder after clothes. The strings are compared without lowering, so the
// case counts here.
TEST_F(RigAttachmentChange2Test, OutfitNumbersMakeThePathsOfTheTable) {
    struct Case {
        int bodyId;
        bool fog;
        const char* path;
    };
    for (const Case& c :
         {Case{3, false, "clothes/body01/cloth03_body01"}, Case{9, false, "clothes/body01/cloth09_body01"},
          Case{0, false, "clothes/body01/cloth00_body01"}, Case{10, false, "clothes/body01/cloth10_body01"},
          Case{12, false, "clothes/body01/cloth12_body01"},
          Case{5, true, "clothes/dajiayanwu/body01/cloth05_body01"},
          Case{19, true, "clothes/dajiayanwu/body01/cloth19_body01"}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(RigAttachmentChange2::TexturePath("body01", c.bodyId, c.fog), c.path);
    }
}

TEST_F(RigAttachmentChange2Test, ChangeSkinRetexturesExactlyTheDressableSlotsOfTheFigure) {
    AddFallbacks();
    AddOutfit(1);
    for (int outfit : {5, 12}) {
        SCOPED_TRACE(outfit);
        // The pictures must be registered before the message is sent, or the slots would fall back
        // to the plain patch.
        AddOutfit(outfit);
        engine::GameObject* go = Figure();
        EXPECT_EQ(ShowsPath(go, "body01"), PathOf("body01", 1)) << "dressed in the equipped outfit when made";
        const auto face = Showing(go, "face");
        Frames(1);
        MsgHandle::Instance().Dispatcher(Define::Msg::CHANGE_SKIN, outfit);
        for (const std::string& slot : rigtest::kDressed)
            EXPECT_EQ(ShowsPath(go, slot), PathOf(slot, outfit)) << slot;
        // Compares the attachment object itself, so a rebuilt face with the same picture would
        // fail too.
        EXPECT_EQ(Showing(go, "face"), face) << "a slot of no list keeps its picture";
        EXPECT_EQ(Showing(go, "shoel"), nullptr);
        // The figure's shared data keeps its own pictures.
        auto data = go->GetComponent<engine::SkeletonAnimator>()->DataAsset()->data;
        // Slot indexes count from zero in the order of the figure's JSON: body02 is 0 and body01
        // is 1, so this is the coat in the default skin.
        EXPECT_EQ(Lower(engine::Resources::PathOf(
                      data->defaultSkin->GetAttachment(1, "coat")->GetMaterial()->MainTexture().get())),
                  "rigtest/parts");
        // Removed at once, so that the next round's message meets just the new figure.
        engine::Object::DestroyImmediate(go);
    }
}

TEST_F(RigAttachmentChange2Test, TheFogFigureTakesTheSmokeFolder) {
    AddFallbacks();
    AddOutfit(4);
    // Outfit 4 exists in both folders. A dresser that ignored the flag would therefore find the
    // plain picture, and the path below would show it.
    AddOutfit(4, rigtest::kDressed, true);
    engine::GameObject* go = Figure();
    Rig(go)->IsFogChangeDress = true;
    Rig(go)->ChangeAttachmentSlot(4);
    EXPECT_EQ(ShowsPath(go, "maozi"), PathOf("maozi", 4, true));
}

TEST_F(RigAttachmentChange2Test, AMissingPictureFallsBackToThePlainPatchThenToTheEmptyOne) {
    engine::LogCapture log;
    // Three of the four dressable slots get a picture, so the missing hat can be told apart from
    // an outfit that is missing altogether.
    AddOutfit(7, {"body02", "body01", "xianglian"});  // no hat picture
    engine::GameObject* go = Figure();               // outfit 1 has no pictures at all here
    const auto setupHat = Showing(go, "maozi");
    EXPECT_EQ(ShowsPath(go, "maozi"), "rigtest/parts") << "before Start no empty picture is loaded";

    // Without the plain patch or the empty picture the hat stays as drawn.
    Rig(go)->ChangeAttachmentSlot(7);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning,
                             "<color=yellow>不能发现图片 路径：[clothes/maozi/cloth07_maozi]</color>"));
    EXPECT_EQ(Showing(go, "maozi"), setupHat);
    // The missing hat does not stop the rest of the outfit from being put on.
    EXPECT_EQ(ShowsPath(go, "body01"), PathOf("body01", 7));

    // The same outfit is put on again after the patch is registered: the hat is looked up afresh,
    // and the earlier miss is not remembered.
    AddFallbacks();
    Rig(go)->ChangeAttachmentSlot(7);
    EXPECT_EQ(ShowsPath(go, "maozi"), "clothes/clothes000");
}

TEST_F(RigAttachmentChange2Test,
       WithNoPictureAChangedSlotReturnsToTheFigureAndAnUnchangedOneShowsTheEmptyPicture) {
    AddFallbacks();
    AddOutfit(1);
    engine::GameObject* go = Figure();
    Frames(1);
    RigAttachmentChange2* rig = Rig(go);
    ASSERT_TRUE(rig->TextureNone);
    // body01 was dressed in outfit 1: no picture puts the figure's own coat back.
    ASSERT_EQ(rig->m_slotDict.count("body01"), 1u);
    rig->ChangeTexture("body01", nullptr);
    EXPECT_EQ(ShowsPath(go, "body01"), "rigtest/parts");
    EXPECT_EQ(rig->m_slotDict.count("body01"), 0u);
    // The key is the slot index with the attachment name, so {1, "coat"} is the coat of body01.
    // Both records must go, or the next empty change would still count the slot as changed.
    EXPECT_EQ(rig->m_AttachmentDict.count({1, "coat"}), 0u);
    // Once back, a second empty change shows the empty picture.
    rig->ChangeTexture("body01", nullptr);
    EXPECT_EQ(ShowsPath(go, "body01"), "ui/cloth/none");

    // The list form: a missing sprite counts as no picture.
    auto red = engine::Texture2D::FromPNG("red", [] {
        const std::string png = rigtest::Png(20, 20, {1, 0, 0, 1});
        return std::vector<uint8_t>(png.begin(), png.end());
    }());
    auto sprite = engine::Sprite::Create(red, {0, 0, 20, 20});
    // Names and sprites are paired by position: maozi takes the red sprite and xianglian the null
    // one.
    rig->ChangeTexture(std::vector<std::string>{"maozi", "xianglian"},
                       std::vector<std::shared_ptr<engine::Sprite>>{sprite, nullptr});
    EXPECT_EQ(Shows(go, "maozi"), "red");
    EXPECT_EQ(ShowsPath(go, "xianglian"), "rigtest/parts")
        << "dressed in outfit 1 before, back to the figure";
}

TEST_F(RigAttachmentChange2Test, NegativeOutfitChangesNoSlotButStillUpdatesTheFigure) {
    AddFallbacks();
    AddOutfit(1);
    engine::GameObject* go = Figure();
    Frames(1);
    const auto coat = Showing(go, "body01");
    engine::Skeleton* sk = Sk(go);
    sk->x = 3;  // moved but not yet posed
    // The skeleton's x is already 3 here, but the bone still has its old world position. It is
    // read after the move so that a later difference can come just from an update, and no frame
    // runs in between.
    const float before = sk->FindBone("torso")->worldX;
    MsgHandle::Instance().Dispatcher(Define::Msg::CHANGE_SKIN, -1);
    EXPECT_EQ(Showing(go, "body01"), coat);
    EXPECT_NE(sk->FindBone("torso")->worldX, before) << "the update step ran";
}

TEST_F(RigAttachmentChange2Test, APlaceholderTakesThePicturesSizeAndAWiderRegionKeepsItsOwn) {
    AddFallbacks();
    AddOutfit(1);
    AddOutfit(6);
    engine::GameObject* go = Figure();
    // Taken while outfit 1 is on, to compare its geometry with that of the mesh built for outfit
    // 6.
    auto skirt = std::dynamic_pointer_cast<engine::MeshAttachment>(Showing(go, "body02"));
    Rig(go)->ChangeAttachmentSlot(6);
    auto pendant = std::dynamic_pointer_cast<engine::RegionAttachment>(Showing(go, "xianglian"));
    ASSERT_NE(pendant, nullptr);
    // The 8 px setup pendant was dressed in outfit 1's 24 x 10 picture, which is then no placeholder.
    EXPECT_FLOAT_EQ(pendant->width, 0.24f);
    EXPECT_FLOAT_EQ(pendant->height, 0.10f);
    auto coat = std::dynamic_pointer_cast<engine::RegionAttachment>(Showing(go, "body01"));
    ASSERT_NE(coat, nullptr);
    // The coat is 1 unit wide in the figure's JSON. Sizing it by the picture at 0.01 units a
    // pixel, as the pendant is, would give 20 x 0.01 = 0.2.
    EXPECT_FLOAT_EQ(coat->width, 1.0f) << "the 32 px coat keeps its size; the 20 px picture is stretched";
    EXPECT_FLOAT_EQ(coat->height, 1.0f);
    EXPECT_FLOAT_EQ(coat->y, 0.5f);
    auto dressedSkirt = std::dynamic_pointer_cast<engine::MeshAttachment>(Showing(go, "body02"));
    ASSERT_NE(dressedSkirt, nullptr);
    ASSERT_NE(skirt, nullptr);
    // Compares the pointers and not the numbers, so a copy of the vertices would fail.
    EXPECT_EQ(dressedSkirt->vertices, skirt->vertices) << "a linked mesh shares its geometry";
    EXPECT_EQ(ShowsPath(go, "body02"), PathOf("body02", 6));
}

// The pendant starts as an 8 px region of 0.08 x 0.08 units. Its first real picture is 24 x 10 px,
// and at 0.01 units a pixel that makes 0.24 x 0.10.
TEST_F(RigAttachmentChange2Test, APlaceholderPendantIsSizedByItsPictureOnTheFirstDressing) {
    engine::GameObject* go = Figure();  // outfit 1 has no pictures here: the figure keeps its look
    auto pendant = std::dynamic_pointer_cast<engine::RegionAttachment>(Showing(go, "xianglian"));
    ASSERT_NE(pendant, nullptr);
    EXPECT_EQ(ShowsPath(go, "xianglian"), "rigtest/parts");
    AddOutfit(8);
    Rig(go)->ChangeAttachmentSlot(8);
    // Fetched again because dressing puts a new attachment in the slot; the old pointer would
    // still show the setup size.
    pendant = std::dynamic_pointer_cast<engine::RegionAttachment>(Showing(go, "xianglian"));
    EXPECT_FLOAT_EQ(pendant->width, 0.24f);
    EXPECT_FLOAT_EQ(pendant->height, 0.10f);
}

TEST_F(RigAttachmentChange2Test, DressingTwiceBuildsNewPiecesWithTheSamePicture) {
    AddFallbacks();
    AddOutfit(1);
    AddOutfit(2);
    engine::GameObject* go = Figure();
    RigAttachmentChange2* rig = Rig(go);
    rig->ChangeAttachmentSlot(2);
    const auto first = Showing(go, "body01");
    // Holding the first piece and material keeps them alive, so the new ones cannot reuse their
    // addresses and the inequality checks below mean something.
    const auto firstMaterial = rig->m_slotDict.at("body01");
    rig->ChangeAttachmentSlot(2);
    EXPECT_NE(Showing(go, "body01"), first);
    EXPECT_NE(rig->m_slotDict.at("body01"), firstMaterial);
    // The record must follow the material that is really drawn, not the one from the first
    // dressing.
    EXPECT_EQ(rig->m_slotDict.at("body01"), Showing(go, "body01")->GetMaterial());
    EXPECT_EQ(Showing(go, "body01")->GetMaterial()->MainTexture(), firstMaterial->MainTexture());
    EXPECT_EQ(rig->m_AttachmentDict.at({1, "coat"}), "body01");
}

TEST_F(RigAttachmentChange2Test, ASlotWithNoAttachmentWarnsAndAnUnknownSlotIsSkipped) {
    AddFallbacks();
    AddOutfit(1, {"shoel"});
    // The capture starts before the figure is made, because the warning comes from the dressing
    // done while it is made.
    engine::LogCapture log;
    engine::GameObject* go = Figure();
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Not attachment found for slot: shoel"));
    EXPECT_EQ(Showing(go, "shoel"), nullptr);
    // Clears the warnings of the first dressing, so the zero count below speaks for the unknown
    // slot alone.
    log.Clear();
    Rig(go)->ChangeTexture("nosuchslot", Rig(go)->TextureNone);
    EXPECT_EQ(log.Entries().size(), 0u);
}

TEST_F(RigAttachmentChange2Test, NewMaterialsCopyTheFiguresMaterial) {
    AddFallbacks();
    AddOutfit(1);
    engine::GameObject* go = Figure();
    RigAttachmentChange2* rig = Rig(go);
    ASSERT_TRUE(rig->sourceMaterial);
    // A mark set on the source before outfit 3 is put on. Finding it on the hat's new material
    // shows that the values are copied at dressing time, not just the shader.
    rig->sourceMaterial->SetFloat("_Glow", 0.5f);
    AddOutfit(3);
    rig->ChangeAttachmentSlot(3);
    const auto material = rig->m_slotDict.at("maozi");
    EXPECT_FLOAT_EQ(material->GetFloat("_Glow"), 0.5f);
    EXPECT_EQ(material->shader, rig->sourceMaterial->shader);
    // The name is the picture's file name followed directly by the shader's name, with no
    // separator.
    EXPECT_EQ(material->name, "cloth03_maozi" + rig->sourceMaterial->shader->name);
    // Without a source the runtime's own shader draws it.
    auto region = rig->CreateRegion(material->MainTexture(), nullptr);
    EXPECT_EQ(region->page->material->shader->name, RigAttachmentChange2::kUnlitShader);
    // The region's width is in texture pixels, 20 for this picture, not in the figure's units. Its
    // u2 of 1 means it spans the whole texture.
    EXPECT_EQ(region->width, 20);
    EXPECT_FLOAT_EQ(region->u2, 1);
}

TEST_F(RigAttachmentChange2Test, ChangeSkinSwitchesSkinsAndCanKeepTheOutfit) {
    AddFallbacks();
    AddOutfit(1);
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        engine::GameObject* go = Figure();
        RigAttachmentChange2* rig = Rig(go);
        auto* animator = go->GetComponent<engine::SkeletonAnimator>();
        rig->ChangeSkin(animator, "fancy", keep, true);
        EXPECT_EQ(Sk(go)->GetSkin()->name, "fancy");
        // The coats of both skins are cut from the same parts page, so the path tells dressed from
        // undressed but not one skin from the other; the skin name above does that.
        if (keep)
            EXPECT_EQ(ShowsPath(go, "body01"), PathOf("body01", 1));
        else
            EXPECT_EQ(ShowsPath(go, "body01"), "rigtest/parts");
        engine::LogCapture log;
        rig->ChangeSkin(animator, "nosuch", keep, true);
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "nosuch"));
        // An unknown skin name is logged as an error and leaves the current skin on.
        EXPECT_EQ(Sk(go)->GetSkin()->name, "fancy");
        // A dressing after a skin change dresses a private copy of the new skin.
        AddOutfit(2);
        rig->ChangeAttachmentSlot(2);
        EXPECT_NE(Sk(go)->GetSkin()->name, "fancy");
        EXPECT_EQ(ShowsPath(go, "body01"), PathOf("body01", 2));
        engine::Object::DestroyImmediate(go);
    }
}

}  // namespace
