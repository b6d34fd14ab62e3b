#include "base/JsonAssetLoader.h"

#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"

std::optional<std::string> JsonAssetLoader::LoadText(const std::string& name) {
    // Looking for an optional asset is not a failure: ask before loading, which logs what it misses.
    if (!engine::Resources::Exists(name)) return std::nullopt;
    std::shared_ptr<engine::TextAsset> asset = engine::Resources::Load<engine::TextAsset>(name);
    if (!asset) return std::nullopt;
    return asset->Text();
}
