#pragma once
// The named sprites cut from one texture, as its sidecar file lists them (see
// engine/resources/AssetLoaders.h):
//
//     auto atlas = Resources::Load<SpriteAtlas>("Room/props");   // Room/props.png + Room/props.sprite.json
//     std::shared_ptr<Sprite> door = atlas->GetSprite("door");
#include <memory>
#include <string>
#include <vector>

#include "engine/world/Sprite.h"

namespace engine {

class SpriteAtlas {
public:
    std::string name;
    std::shared_ptr<Texture2D> texture;
    // In the order the sidecar lists them.
    std::vector<std::shared_ptr<Sprite>> sprites;

    // Null when the atlas has no sprite of that name.
    std::shared_ptr<Sprite> GetSprite(const std::string& spriteName) const {
        for (const auto& s : sprites)
            if (s->name == spriteName) return s;
        return nullptr;
    }
    int SpriteCount() const { return static_cast<int>(sprites.size()); }
};

}  // namespace engine
