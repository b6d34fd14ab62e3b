#pragma once
// The cross-fade sprite material: a sprite renderer whose material's shader is "Sprites/CrossFade" draws
// its sprite's shape filled with "_SourceTex" at "_Value" 0, "_TargetTex" at 1 and a blend between. SDL
// has no shaders, so the blend is made on the CPU and kept until a texture or the value moves on.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/world/Material.h"
#include "engine/world/Texture2D.h"

namespace engine {

inline constexpr const char* kCrossFadeShader = "Sprites/CrossFade";

bool IsCrossFadeMaterial(const Material* m);

// Blends source into target by value (0..1, clamped), in premultiplied alpha so a clear pixel brings in
// no colour of its own. The result has the source's size (the target's without a source; the other one
// is stretched over it); false when there are no pixels on either side.
bool CrossFadePixels(const Texture* source, const Texture* target, float value, Texture2D& out);

// One blended texture per material, made again when its value or one of its textures changes.
class CrossFadeCache {
public:
    // The texture to draw for a cross-fade material; null when it has nothing to draw.
    std::shared_ptr<Texture2D> Get(const std::shared_ptr<Material>& material, uint64_t frame);
    // Forgets the blends of gone materials and of those not drawn for a while.
    void Sweep(uint64_t frame);
    void Clear() { entries_.clear(); }
    size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<Material> material;
        std::weak_ptr<Texture> source, target;
        uint64_t sourceRevision = 0, targetRevision = 0;
        float value = -1;
        std::shared_ptr<Texture2D> blended;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<const Material*, Entry> entries_;
};

}  // namespace engine
