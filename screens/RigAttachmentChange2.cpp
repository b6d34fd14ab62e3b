/*
 * Turns an outfit number into one texture per dressable slot and writes each as a remapped
 * attachment into a private skin. Awake subscribes to CHANGE_SKIN and dresses the figure at once;
 * both ways lead through ChangeAttachmentSlot to ChangeTexture. There originals_ keeps the
 * replaced pieces, m_slotDict marks the changed slots and m_AttachmentDict the changed skin
 * entries. A null texture uses the first two to undo a change, and ChangeSkin uses the last to
 * carry changed pieces into another skin. Setting any other skin makes the next ChangeTexture
 * start a new private one.
 */
#include "screens/RigAttachmentChange2.h"

#include <algorithm>

#include "MiniFramework/MsgHandle.h"
#include "data/Define.h"
#include "data/UserData.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/data/StringFormat.h"
#include "engine/resources/FieldVisitor.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonAnimator.h"
#include "engine/skeleton/SkeletonAsset.h"
#include "engine/world/Texture2D.h"

using MiniFramework::GllobalDelegate;
using MiniFramework::MsgHandle;

// IsDressSlot searches all four lists, so a slot missing from them keeps its picture under every
// outfit.
const std::vector<std::string> RigAttachmentChange2::cloaths = {
    "arml01", "arml02", "armr01", "armr02", "body01", "body02", "body03", "body04", "body05",   "body06",
    "body07", "body08", "body09", "body10", "legl01", "legl02", "legl03", "legl04", "xianglian"};
const std::vector<std::string> RigAttachmentChange2::hairs = {"maozi", "maozihou"};
const std::vector<std::string> RigAttachmentChange2::shoes = {"shoel", "shoer"};
const std::vector<std::string> RigAttachmentChange2::FogCloths = {"handl", "handr", "head", "leg"};

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

std::shared_ptr<engine::Texture> LoadTexture(const std::string& path) {
    // Looked for first, so a missing outfit picture logs only the game's own line.
    if (!engine::Resources::Exists(path)) return nullptr;
    return engine::Resources::Load<engine::Texture2D>(path);
}

}  // namespace

void RigAttachmentChange2::Fields(engine::FieldVisitor& f) {
    f.Field("IsFogChangeDress", IsFogChangeDress);
}

bool RigAttachmentChange2::IsDressSlot(const std::string& slotName) {
    // The FogCloths names count whatever IsFogChangeDress says; that flag changes the texture path
    // alone.
    return Contains(cloaths, slotName) || Contains(hairs, slotName) || Contains(shoes, slotName) ||
           Contains(FogCloths, slotName);
}

std::string RigAttachmentChange2::TexturePath(const std::string& slotName, int bodyId, bool fog) {
    std::string format = fog ? "clothes/dajiayanwu/{0}/cloth" : "clothes/{0}/cloth";
    // Numbers below 10 get a leading zero: slot body01 with outfit 7 gives
    // clothes/body01/cloth07_body01, and slot leg with outfit 12 in fog gives
    // clothes/dajiayanwu/leg/cloth12_leg.
    format += bodyId < 10 ? "0{1}_{2}" : "{1}_{2}";
    return engine::Format(format, slotName, bodyId, slotName);
}

void RigAttachmentChange2::Awake() {
    skeleton = GetComponent<engine::SkeletonAnimator>();
    if (!skeleton)
        engine::Debug::LogError("RigAttachmentChange2: no SkeletonAnimator on " + gameObject()->name);
    MsgHandle::Instance().Add(Define::Msg::CHANGE_SKIN,
                              GllobalDelegate<int>(this, &RigAttachmentChange2::ChangeAttachmentSlot));
    subscribed_ = true;
    // The message reports later changes only, so the outfit already equipped is put on here. This
    // runs before Start, while TextureNone is still null.
    ChangeAttachmentSlot(UserData::Single().GetNewEquipDressIndex());
}

void RigAttachmentChange2::Start() {
    TextureNone = engine::Resources::Load<engine::Texture2D>(kNoneTexture);
}

void RigAttachmentChange2::OnDestroy() {
    // Awake may not have run, and then there is nothing to remove. The delegate is built from the
    // same object and method as the one added.
    if (subscribed_)
        MsgHandle::Instance().Remove(Define::Msg::CHANGE_SKIN,
                                     GllobalDelegate<int>(this, &RigAttachmentChange2::ChangeAttachmentSlot));
    subscribed_ = false;
}

engine::Skeleton* RigAttachmentChange2::RuntimeSkeleton() {
    return skeleton ? skeleton->GetSkeleton() : nullptr;
}

void RigAttachmentChange2::ChangeAttachmentSlot(int bodyId) {
    engine::Skeleton* sk = RuntimeSkeleton();
    if (!sk) return;
    // A negative number skips the dressing but not the update below, so the figure keeps what it
    // wears.
    if (bodyId >= 0) {
        // Names first: a change puts every slot back to its setup attachment.
        std::vector<std::string> names;
        for (const engine::Slot& slot : sk->slots) names.push_back(slot.Name());
        for (const std::string& name : names) {
            if (!IsDressSlot(name)) continue;
            const std::string path = TexturePath(name, bodyId, IsFogChangeDress);
            std::shared_ptr<engine::Texture> texture = LoadTexture(path);
            if (!texture) {
                engine::Debug::LogWarning(engine::Format(kMissingTextureLog, path));
                // The fallback may be missing too; ChangeTexture then gets null and treats the
                // slot as cleared.
                texture = LoadTexture(kFallbackTexture);
            }
            ChangeTexture(name, texture);
        }
    }
    // One update after the loop shows all the slots together. ChangeTexture does not do this
    // itself, so a direct caller gets no update from it.
    if (skeleton) skeleton->UpdateStep();
}

void RigAttachmentChange2::ChangeTexture(const std::string& slotName,
                                         std::shared_ptr<engine::Texture> texture) {
    engine::Skeleton* sk = RuntimeSkeleton();
    if (!sk) return;
    // Looked up once and kept: the first material of the first atlas, which CreateRegion copies
    // for each slot. If none is found it stays null and CreateRegion uses its own shader.
    if (!sourceMaterial) {
        std::shared_ptr<engine::SkeletonDataAsset> asset = skeleton->DataAsset();
        if (asset && !asset->atlasAssets.empty() && asset->atlasAssets.front() &&
            !asset->atlasAssets.front()->materials.empty())
            sourceMaterial = asset->atlasAssets.front()->materials.front();
    }
    // Another skin may have been set since the last change, by ChangeSkin for one. The saved
    // originals belong to the old private skin and would be wrong in the new one, so they are
    // dropped.
    if (!customSkin || sk->GetSkin() != customSkin) {
        customSkin = sk->MakePrivateSkin("RigAttachmentChange2");
        originals_.clear();
        sk->SetSkin(customSkin);
    }
    engine::Slot* slot = sk->FindSlot(slotName);
    if (!slot) return;
    const int index = slot->index;
    // A slot with an entry gets its own piece back and is done. One without goes on below with
    // TextureNone and is then recorded as changed, so the next null texture restores it.
    if (!texture) {
        auto own = m_slotDict.find(slotName);
        if (own != m_slotDict.end()) {
            m_slotDict.erase(own);
            const std::pair<int, std::string> key{index, slot->SetupAttachmentName()};
            m_AttachmentDict.erase(key);
            // The private skin holds the outfit's piece under the setup name; the figure's own piece
            // goes back there, or the setup pose would show the outfit again.
            if (auto original = originals_.find(key); original != originals_.end()) {
                customSkin->SetAttachment(index, key.second, original->second);
                originals_.erase(original);
            }
            sk->SetSlotToSetupPose(index);
            return;
        }
        // Before Start the empty picture is not loaded yet, and the slot keeps what it shows.
        if (!TextureNone) return;
        texture = TextureNone;
    }
    // Only the first entry the private skin lists for the slot is replaced; others under the same
    // slot stay.
    const std::vector<std::string> names = customSkin->FindNamesForSlot(index);
    std::shared_ptr<engine::Attachment> old =
        names.empty() ? nullptr : customSkin->GetAttachment(index, names.front());
    if (!old) {
        engine::Debug::LogWarning(kNoAttachmentLog + slotName);
        return;
    }
    std::shared_ptr<engine::AtlasRegion> region = CreateRegion(texture, sourceMaterial);
    std::shared_ptr<engine::Attachment> clone;
    if (old->Type() == engine::AttachmentType::Region) {
        // The test is strict: a region 16 wide takes the new picture's size, one of 17 keeps the
        // old. At 0.01 units per pixel, a picture 200 pixels wide comes to 2 units.
        const bool keepSize = old->region && old->region->width > kPlaceholderWidth;
        clone = old->GetRemappedClone(region, keepSize, kUnitsPerPixel);
    } else {
        // A mesh has its shape in its vertices, so the size is kept whatever the region's width.
        clone = old->GetRemappedClone(region, true, kUnitsPerPixel);
    }
    std::string name = names.front();
    // An unnamed entry needs a key for the skin: slot head gets head_a_1.
    if (name.empty()) name = slotName + "_a_1";
    // Saved on the first change only. On a second outfit the skin already holds the first outfit's
    // piece, and saving that would lose the figure's own.
    if (!originals_.count({index, name})) originals_[{index, name}] = customSkin->GetAttachment(index, name);
    customSkin->SetAttachment(index, name, clone);
    // Slots still point at the old attachments until they are set again from the skin. This resets
    // all slots, not just the changed one.
    sk->SetSlotsToSetupPose();
    m_slotDict[slotName] = clone->GetMaterial();
    m_AttachmentDict[{index, name}] = slotName;
}

void RigAttachmentChange2::ChangeTexture(const std::vector<std::string>& slotNames,
                                         const std::vector<std::shared_ptr<engine::Sprite>>& sprites) {
    // If the sprites run short, slots before the gap stay changed and the rest are skipped.
    for (size_t i = 0; i < slotNames.size(); ++i) {
        if (i >= sprites.size()) {
            engine::Debug::LogError("RigAttachmentChange2: fewer sprites than slots");
            return;
        }
        ChangeTexture(slotNames[i], sprites[i] ? sprites[i]->texture : nullptr);
    }
}

void RigAttachmentChange2::ChangeSkin(engine::SkeletonAnimator* sk, const std::string& skinName,
                                      bool keepChanged, bool cloneMeshesAsLinked) {
    // The argument counts only when no animator is held yet; otherwise the one from Awake is used.
    if (!skeleton) skeleton = sk;
    engine::Skeleton* runtime = RuntimeSkeleton();
    if (!runtime) return;
    std::shared_ptr<engine::Skin> skin = runtime->Data()->FindSkin(skinName);
    // An unknown name ends the call before anything changes, so the current skin stays on.
    if (!skin) {
        engine::Debug::LogError("RigAttachmentChange2: the figure has no skin " + skinName);
        return;
    }
    // Entries that ChangeTexture recorded are carried over under the same slot and name, replacing
    // what the named skin has there. This must come before SetSkin, while the current skin can
    // still be read.
    if (keepChanged && runtime->GetSkin()) {
        for (const auto& [key, attachment] : runtime->GetSkin()->Entries()) {
            if (!attachment || !m_AttachmentDict.count(key)) continue;
            // A mesh may be cloned onto the region it already has, at its old size; other pieces
            // are plainly copied.
            const bool linked = cloneMeshesAsLinked && attachment->Type() == engine::AttachmentType::Mesh;
            skin->SetAttachment(key.first, key.second,
                                linked
                                    ? attachment->GetRemappedClone(attachment->region, true, kUnitsPerPixel)
                                    : attachment->Copy());
        }
    }
    runtime->SetSkin(skin);
    runtime->SetSlotsToSetupPose();
}

std::shared_ptr<engine::AtlasRegion> RigAttachmentChange2::CreateRegion(
    std::shared_ptr<engine::Texture> texture, const std::shared_ptr<engine::Material>& source) {
    // Copying the source keeps its shader and settings while the shared material stays unchanged
    // by the new name and texture.
    auto material = source ? std::make_shared<engine::Material>(*source)
                           : std::make_shared<engine::Material>(engine::Shader::Find(kUnlitShader));
    const std::string textureName = texture ? texture->name : std::string();
    material->name = textureName + (material->shader ? material->shader->name : std::string());
    // The page is built from the material, so the texture has to be in place first. The region
    // then starts at 0, 0 and takes the page's full size before ComputeUvs.
    material->SetMainTexture(texture);
    auto region = std::make_shared<engine::AtlasRegion>();
    region->name = textureName;
    region->page = engine::Atlas::PageFromMaterial(material, textureName);
    region->x = region->y = 0;
    region->width = region->page->width;
    region->height = region->page->height;
    region->ComputeUvs();
    return region;
}
