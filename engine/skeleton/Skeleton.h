#pragma once
// A 2D skeletal figure: shared data (bones, slots, skins, animations) read from our own JSON, and the
// runtime skeleton posed from it.
//
// Skeleton JSON:
//   { "bones": [ { "name", "parent" (omit for the root), "x", "y", "rotation" (degrees),
//                  "scaleX", "scaleY" } ... ]                 parents before children
//     "slots": [ { "name", "bone", "attachment" (or null), "color": [r,g,b,a] } ... ]   draw order
//     "skins": { "default": { "<slot name>": { "<attachment name>": ATTACHMENT } }, "<skin>": ... }
//     "animations": { "<name>": { "bones": { "<bone>": { "rotate": [ {"time","value"} ],
//                                                        "translate": [ {"time","x","y"} ],
//                                                        "scale": [ {"time","x","y"} ] } },
//                                 "slots": { "<slot>": { "attachment": [ {"time","name"} ] } } } } }
//   ATTACHMENT: { "type": "region", "region", "x", "y", "rotation", "scaleX", "scaleY", "width", "height" }
//            (width and height in units, 100 region pixels to the unit when omitted)
//            or { "type": "mesh", "region", "vertices": [x,y,...], "uvs": [u,v,...] (0..1 in the region),
//                 "triangles": [i,...] }
// Key values are offsets from the setup pose: rotate and translate add to it, scale multiplies it.
// Region pixels count from the page's top left corner.
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture;
class Material;

struct AtlasPage {
    std::string name;
    std::shared_ptr<Texture> texture;
    std::shared_ptr<Material> material;
    int width = 0, height = 0;
};

struct AtlasRegion {
    std::string name;
    std::shared_ptr<AtlasPage> page;
    int x = 0, y = 0, width = 0, height = 0;
    // The uv rectangle the pixels imply on the page.
    float u = 0, v = 0, u2 = 1, v2 = 1;
    void ComputeUvs();
};

class Atlas {
public:
    // One page and one region covering a whole texture.
    static std::shared_ptr<Atlas> FromTexture(std::shared_ptr<Texture> texture, const std::string& name);
    static std::shared_ptr<AtlasPage> PageFromMaterial(std::shared_ptr<Material> material,
                                                       const std::string& name);
    std::vector<std::shared_ptr<AtlasPage>> pages;
    std::vector<std::shared_ptr<AtlasRegion>> regions;
    std::shared_ptr<AtlasRegion> FindRegion(const std::string& name) const;
};

enum class AttachmentType { Region, Mesh };

class Attachment {
public:
    virtual ~Attachment() = default;
    virtual AttachmentType Type() const = 0;
    virtual std::shared_ptr<Attachment> Copy() const = 0;
    // A copy drawing `region`; keeps its own size, or takes the region's pixel size times `scale`.
    virtual std::shared_ptr<Attachment> GetRemappedClone(std::shared_ptr<AtlasRegion> region,
                                                         bool useOriginalSize, float scale) const = 0;
    std::shared_ptr<Material> GetMaterial() const;
    std::string name;
    std::shared_ptr<AtlasRegion> region;
};

class RegionAttachment : public Attachment {
public:
    AttachmentType Type() const override { return AttachmentType::Region; }
    std::shared_ptr<Attachment> Copy() const override;
    std::shared_ptr<Attachment> GetRemappedClone(std::shared_ptr<AtlasRegion> region, bool useOriginalSize,
                                                 float scale) const override;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
};

class MeshAttachment : public Attachment {
public:
    AttachmentType Type() const override { return AttachmentType::Mesh; }
    std::shared_ptr<Attachment> Copy() const override;
    std::shared_ptr<Attachment> GetRemappedClone(std::shared_ptr<AtlasRegion> region, bool useOriginalSize,
                                                 float scale) const override;
    // Vertices and triangles are shared between linked copies.
    std::shared_ptr<const std::vector<float>> vertices;
    std::shared_ptr<const std::vector<int>> triangles;
    std::vector<float> regionUvs;  // 0..1 in the region
    std::vector<float> uvs;        // on the page
    float width = 0, height = 0;
    void UpdateUvs();
};

class Skin {
public:
    explicit Skin(std::string n) : name(std::move(n)) {}
    std::string name;
    void SetAttachment(int slotIndex, const std::string& name, std::shared_ptr<Attachment> attachment);
    std::shared_ptr<Attachment> GetAttachment(int slotIndex, const std::string& name) const;
    std::vector<std::string> FindNamesForSlot(int slotIndex) const;
    const std::map<std::pair<int, std::string>, std::shared_ptr<Attachment>>& Entries() const {
        return entries_;
    }
    // Adds the other skin's entries this one does not hold yet.
    void AddMissing(const Skin& other);

private:
    std::map<std::pair<int, std::string>, std::shared_ptr<Attachment>> entries_;
};

struct BoneData {
    std::string name;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment;  // empty: none
    Color color{1, 1, 1, 1};
};

struct Key {
    float time = 0, x = 0, y = 0;
};
struct AttachmentKey {
    float time = 0;
    std::string name;
};
struct BoneTimeline {
    int bone = 0;
    std::vector<Key> rotate, translate, scale;
};
struct SlotTimeline {
    int slot = 0;
    std::vector<AttachmentKey> attachment;
};

struct Animation {
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
};

class Skeleton;

struct SkeletonData {
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<std::shared_ptr<Skin>> skins;
    std::shared_ptr<Skin> defaultSkin;
    std::vector<Animation> animations;
    std::shared_ptr<Atlas> atlas;
    int FindBone(const std::string& name) const;
    int FindSlot(const std::string& name) const;
    std::shared_ptr<Skin> FindSkin(const std::string& name) const;
    const Animation* FindAnimation(const std::string& name) const;
};

// Reads skeleton JSON against an atlas; bad data is logged (after `origin`) and gives nothing.
std::shared_ptr<SkeletonData> ReadSkeletonJson(const std::string& text, std::shared_ptr<Atlas> atlas,
                                               const std::string& origin = "Skeleton data");

struct Bone {
    const BoneData* data = nullptr;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    // World transform: [a b; c d] and translation.
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
    void SetToSetupPose();
};

struct Slot {
    int index = 0;
    const SlotData* data = nullptr;
    std::shared_ptr<Attachment> attachment;
    std::shared_ptr<Material> material;  // a material of its own, else the attachment's
    Color color{1, 1, 1, 1};
    const std::string& Name() const { return data->name; }
    const std::string& SetupAttachmentName() const { return data->attachment; }
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<SkeletonData> data);
    const std::shared_ptr<SkeletonData>& Data() const { return data_; }
    std::vector<Bone> bones;
    std::vector<Slot> slots;
    float x = 0, y = 0;

    void UpdateWorldTransform();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    void SetSlotToSetupPose(int slotIndex);
    Slot* FindSlot(const std::string& name);
    Bone* FindBone(const std::string& name);

    const std::shared_ptr<Skin>& GetSkin() const { return skin_; }
    void SetSkin(std::shared_ptr<Skin> skin);
    // A private copy of the current skin (or the default) that also holds the default's entries.
    std::shared_ptr<Skin> MakePrivateSkin(const std::string& name) const;
    std::shared_ptr<Attachment> GetAttachment(int slotIndex, const std::string& name) const;
    void SetAttachment(const std::string& slotName, const std::string& attachmentName);

private:
    std::shared_ptr<SkeletonData> data_;
    std::shared_ptr<Skin> skin_;
};

// Animations on numbered layers; higher layers apply over lower ones.
class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<SkeletonData> data) : data_(std::move(data)) {}
    float defaultMix = 0;
    // Cross-fades from the layer's previous animation over `mix` seconds (defaultMix if negative), or,
    // if `normalisedMix`, over that fraction of the new animation's length.
    bool SetAnimation(int layer, const std::string& name, bool loop, float mix = -1,
                      bool normalisedMix = false);
    void ClearLayer(int layer);
    // A layer of weight w blends its pose over the layers below by w (0..1); its attachment keys show
    // from half weight up. Layers start at 1.
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;
    void Update(float dt);
    void Apply(Skeleton& skeleton) const;

    struct Track {
        const Animation* animation = nullptr;
        bool loop = false;
        float time = 0;
        float weight = 1;
        const Animation* previous = nullptr;
        bool previousLoop = false;
        float previousTime = 0;
        float mixTime = 0, mixDuration = 0;
        float MixWeight() const { return mixDuration <= 0 ? 1.f : std::min(1.f, mixTime / mixDuration); }
    };
    const Track* GetTrack(int layer) const;
    // The layer's track, made if missing, for a driver that sets it whole from its own clock.
    Track& DriveTrack(int layer) { return tracks_[layer]; }
    const std::shared_ptr<SkeletonData>& Data() const { return data_; }

private:
    std::shared_ptr<SkeletonData> data_;
    std::map<int, Track> tracks_;
};

}  // namespace engine
