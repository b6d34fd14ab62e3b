#pragma once
// Dresses a skeletal figure in an outfit: each dressable slot's picture is swapped for the outfit's
// texture of that slot, written into a private skin so the shared figure data stays untouched. The
// figure is dressed in the equipped outfit when made, and again on every CHANGE_SKIN.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/world/Material.h"
#include "engine/world/Sprite.h"

namespace engine {
class SkeletonAnimator;
}

class RigAttachmentChange2 : public engine::MonoBehaviour {
    ENGINE_COMPONENT(RigAttachmentChange2)

public:
    static constexpr const char* kNoneTexture = "UI/Cloth/none";
    static constexpr const char* kFallbackTexture = "clothes/clothes000";
    static constexpr const char* kMissingTextureLog = "<color=yellow>不能发现图片 路径：[{0}]</color>";
    static constexpr const char* kNoAttachmentLog = "Not attachment found for slot: ";
    // A region this narrow is a placeholder: the outfit's picture brings its own size.
    static constexpr int kPlaceholderWidth = 16;
    static constexpr float kUnitsPerPixel = 0.01f;
    // Shader of a slot material made without a source material.
    static constexpr const char* kUnlitShader = "Skeleton/Unlit";

    static const std::vector<std::string> cloaths;
    static const std::vector<std::string> hairs;
    static const std::vector<std::string> shoes;
    static const std::vector<std::string> FogCloths;

    // Set in the template: the outfit is seen through smoke.
    bool IsFogChangeDress = false;
    engine::Ref<engine::SkeletonAnimator> skeleton;
    std::shared_ptr<engine::Skin> customSkin;
    std::shared_ptr<engine::Material> sourceMaterial;
    std::map<std::string, std::shared_ptr<engine::Material>> m_slotDict;
    std::map<std::pair<int, std::string>, std::string> m_AttachmentDict;
    std::shared_ptr<engine::Texture> TextureNone;

    void Fields(engine::FieldVisitor& f);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Outfit `bodyId` of the player data on every dressable slot; negative dresses nothing.
    void ChangeAttachmentSlot(int bodyId);
    void ChangeTexture(const std::string& slotName, std::shared_ptr<engine::Texture> texture);
    // Sprite i goes on slot i; a missing sprite puts the slot back. `sprites` is at least as long.
    void ChangeTexture(const std::vector<std::string>& slotNames,
                       const std::vector<std::shared_ptr<engine::Sprite>>& sprites);
    void ChangeSkin(engine::SkeletonAnimator* sk, const std::string& skinName, bool keepChanged,
                    bool cloneMeshesAsLinked);
    // A region covering the whole texture, on a page of its own drawn by a new material.
    std::shared_ptr<engine::AtlasRegion> CreateRegion(std::shared_ptr<engine::Texture> texture,
                                                      const std::shared_ptr<engine::Material>& source);
    static float InverseLerp(float a, float b, float value) { return (value - a) / (b - a); }

    static bool IsDressSlot(const std::string& slotName);
    static std::string TexturePath(const std::string& slotName, int bodyId, bool fog);

private:
    engine::Skeleton* RuntimeSkeleton();
    bool subscribed_ = false;
    // The private skin's entries as they were before this component replaced them.
    std::map<std::pair<int, std::string>, std::shared_ptr<engine::Attachment>> originals_;
};
