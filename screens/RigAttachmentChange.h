#pragma once
// The older outfit changer, for a figure drawn by a plain mesh renderer: it puts a new attachment
// straight on the slot instead of writing into a skin.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/world/Material.h"
#include "engine/world/Renderer.h"
#include "engine/world/Sprite.h"

class RigAttachmentChange : public engine::MonoBehaviour {
    ENGINE_COMPONENT(RigAttachmentChange)

public:
    static constexpr const char* kNoneTexture = "UI/Cloth/none";
    static constexpr const char* kSlotShader = "Sprites/Default";

    std::shared_ptr<engine::Skeleton> skeleton;
    engine::Ref<engine::Renderer> render;
    std::map<std::string, std::shared_ptr<engine::Material>> m_slotDict;
    std::shared_ptr<engine::Texture> TextureNone;

    void Fields(engine::FieldVisitor&) {}
    void Start() override;

    void ChangeTexture(std::shared_ptr<engine::Skeleton> sk, engine::Renderer* renderer,
                       const std::vector<std::string>& slotNames,
                       const std::vector<std::shared_ptr<engine::Sprite>>& sprites);
    void ChangeTexture(std::shared_ptr<engine::Skeleton> sk, engine::Renderer* renderer,
                       const std::string& slotName, std::shared_ptr<engine::Texture> texture);
    // Each returns the slot's new material, or null when the slot shows no attachment of its kind.
    std::shared_ptr<engine::Material> CreateRegionAttachmentByTexture(
        engine::Slot* slot, std::shared_ptr<engine::Texture> texture);
    std::shared_ptr<engine::Material> CreateMeshAttachmentByTexture(engine::Slot* slot,
                                                                    std::shared_ptr<engine::Texture> texture);
    std::shared_ptr<engine::AtlasRegion> CreateRegion(std::shared_ptr<engine::Texture> texture);
    void UpdateRenderQuene(int renderQueue);

private:
    std::shared_ptr<engine::Material> SlotMaterial(engine::Slot* slot,
                                                   const std::shared_ptr<engine::AtlasRegion>& region,
                                                   std::shared_ptr<engine::Texture> texture,
                                                   std::shared_ptr<engine::Attachment> attachment);
};
