/*
 * Swaps the picture of single skeleton slots by building a new attachment, atlas region and
 * material around a texture and putting the attachment on the slot. ChangeTexture chooses the
 * region or the mesh builder by the attachment the slot shows now, and both finish in
 * SlotMaterial, which records the material in m_slotDict. That record decides what a null texture
 * does later and tells UpdateRenderQuene which materials to reach. The skeleton and renderer are
 * kept from the first call that brings them, so one component serves one figure.
 */
#include "screens/RigAttachmentChange.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/world/Texture2D.h"

void RigAttachmentChange::Start() {
    // Until this has run, a null texture leaves a slot without an m_slotDict entry as it is.
    TextureNone = engine::Resources::Load<engine::Texture2D>(kNoneTexture);
}

void RigAttachmentChange::ChangeTexture(std::shared_ptr<engine::Skeleton> sk, engine::Renderer* renderer,
                                        const std::vector<std::string>& slotNames,
                                        const std::vector<std::shared_ptr<engine::Sprite>>& sprites) {
    // A short sprite list shows only on reaching the gap: with three slots and two sprites, the
    // first two are changed before the error ends the call. A null sprite is passed on as a null
    // texture.
    for (size_t i = 0; i < slotNames.size(); ++i) {
        if (i >= sprites.size()) {
            engine::Debug::LogError("RigAttachmentChange: fewer sprites than slots");
            return;
        }
        ChangeTexture(sk, renderer, slotNames[i], sprites[i] ? sprites[i]->texture : nullptr);
    }
}

void RigAttachmentChange::ChangeTexture(std::shared_ptr<engine::Skeleton> sk, engine::Renderer* renderer,
                                        const std::string& slotName,
                                        std::shared_ptr<engine::Texture> texture) {
    // The first skeleton and renderer stay; a later call that passes others still works on the
    // first ones.
    if (!skeleton) skeleton = std::move(sk);
    if (!render) render = renderer;
    if (!skeleton) return;
    engine::Slot* slot = skeleton->FindSlot(slotName);
    if (!slot) return;
    // A slot with an entry goes back to its setup pose, while one without gets TextureNone. That
    // picture is recorded like any other, so clearing an unchanged slot shows TextureNone and
    // clearing it again restores the setup pose.
    if (!texture) {
        auto own = m_slotDict.find(slotName);
        if (own != m_slotDict.end()) {
            m_slotDict.erase(own);
            skeleton->SetSlotToSetupPose(slot->index);
            return;
        }
        if (!TextureNone) return;
        texture = TextureNone;
    }
    // The old entry goes before the attachment is checked, so a slot that turns out to have none,
    // or one of another kind, keeps no stale record. SlotMaterial enters the new one.
    m_slotDict.erase(slotName);
    if (!slot->attachment) return;
    if (slot->attachment->Type() == engine::AttachmentType::Region)
        CreateRegionAttachmentByTexture(slot, texture);
    else if (slot->attachment->Type() == engine::AttachmentType::Mesh)
        CreateMeshAttachmentByTexture(slot, texture);
}

std::shared_ptr<engine::Material> RigAttachmentChange::CreateRegionAttachmentByTexture(
    engine::Slot* slot, std::shared_ptr<engine::Texture> texture) {
    if (!slot || !texture) return nullptr;
    // The old attachment is only read. Its size, offset, rotation and scale carry over, so a
    // texture with other dimensions still fills the same rectangle.
    auto old = std::dynamic_pointer_cast<engine::RegionAttachment>(slot->attachment);
    if (!old) return nullptr;
    std::shared_ptr<engine::AtlasRegion> region = CreateRegion(texture);
    auto attachment = std::make_shared<engine::RegionAttachment>();
    attachment->name = old->name;
    attachment->region = region;
    attachment->width = old->width;
    attachment->height = old->height;
    attachment->x = old->x;
    attachment->y = old->y;
    attachment->rotation = old->rotation;
    attachment->scaleX = old->scaleX;
    attachment->scaleY = old->scaleY;
    return SlotMaterial(slot, region, std::move(texture), attachment);
}

std::shared_ptr<engine::Material> RigAttachmentChange::CreateMeshAttachmentByTexture(
    engine::Slot* slot, std::shared_ptr<engine::Texture> texture) {
    if (!slot || !texture) return nullptr;
    auto old = std::dynamic_pointer_cast<engine::MeshAttachment>(slot->attachment);
    if (!old) return nullptr;
    std::shared_ptr<engine::AtlasRegion> region = CreateRegion(texture);
    auto attachment = std::make_shared<engine::MeshAttachment>();
    attachment->name = old->name;
    attachment->region = region;
    attachment->vertices = old->vertices;
    attachment->triangles = old->triangles;
    attachment->regionUvs = old->regionUvs;
    attachment->width = old->width;
    attachment->height = old->height;
    // Comes after region and regionUvs are set, since the mesh's texture coordinates are worked
    // out from them.
    attachment->UpdateUvs();
    return SlotMaterial(slot, region, std::move(texture), attachment);
}

std::shared_ptr<engine::Material> RigAttachmentChange::SlotMaterial(
    engine::Slot* slot, const std::shared_ptr<engine::AtlasRegion>& region,
    std::shared_ptr<engine::Texture> texture, std::shared_ptr<engine::Attachment> attachment) {
    auto material = std::make_shared<engine::Material>(engine::Shader::Find(kSlotShader));
    // The name is read before the next line moves the texture away.
    material->name = texture->name;
    material->SetMainTexture(std::move(texture));
    // The new material takes the figure's queue, to be drawn in order with the rest of it; without
    // a renderer it keeps its default.
    if (render && render->sharedMaterial) material->renderQueue = render->sharedMaterial->renderQueue;
    // CreateRegion makes a fresh page for each call, so this material reaches no other slot.
    region->page->material = material;
    slot->attachment = std::move(attachment);
    m_slotDict[slot->Name()] = material;
    return material;
}

// The region spans the whole texture: one of 128 by 64 pixels gives a page and a region of 128 by
// 64. The sizes must be set before ComputeUvs. A null texture gives an unnamed page with its
// default size.
std::shared_ptr<engine::AtlasRegion> RigAttachmentChange::CreateRegion(
    std::shared_ptr<engine::Texture> texture) {
    auto page = std::make_shared<engine::AtlasPage>();
    page->name = texture ? texture->name : std::string();
    if (texture) {
        page->width = texture->Width();
        page->height = texture->Height();
    }
    page->texture = texture;
    auto region = std::make_shared<engine::AtlasRegion>();
    region->name = page->name;
    region->page = page;
    region->width = page->width;
    region->height = page->height;
    region->ComputeUvs();
    return region;
}

void RigAttachmentChange::UpdateRenderQuene(int renderQueue) {
    if (auto* own = GetComponent<engine::MeshRenderer>())
        if (std::shared_ptr<engine::Material> material = own->GetMaterial())
            material->renderQueue = renderQueue;
    // Slot materials are objects of their own, so the change to the renderer's material above does
    // not reach them.
    for (auto& [slot, material] : m_slotDict)
        if (material) material->renderQueue = renderQueue;
}
