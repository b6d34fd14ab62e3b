/*
 * Turns one JSON text into a figure's data and the atlas its attachments draw from. The registered
 * loader passes a file's bytes to ReadSkeletonAsset, which reads the optional "atlas" block first
 * because ReadSkeletonJson takes the finished atlas as an argument. The atlas helpers report bad
 * input by throwing, and ReadSkeletonAsset turns that into one log line and a null result, so a
 * half-built atlas never gets out.
 */
#include "engine/skeleton/SkeletonAsset.h"

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/data/Json.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/world/Material.h"
#include "engine/world/Texture2D.h"

namespace engine {
namespace {
using nlohmann::json;

// Carries text that already says which region or key is wrong; ReadSkeletonAsset adds the asset's
// own name when it logs.
struct BadAtlas : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An absent key, a value of another type and an empty text are all refused alike, so callers get a
// usable string or an exception.
std::string Text(const json& obj, const char* key, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_string() || it->get<std::string>().empty())
        throw BadAtlas(where + ": needs \"" + key + "\" as a text");
    return it->get<std::string>();
}

// A whole pixel count; absent gives the fallback.
int Pixels(const json& obj, const char* key, int fallback, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_number()) throw BadAtlas(where + ": \"" + key + "\" is not a number");
    double v = it->get<double>();
    // Checked while still a double, so 12.5, -1 or 2000000 is refused instead of being cut or
    // overflowing in the cast. The limit of 1048576 also keeps x + width far inside an int.
    if (!std::isfinite(v) || v != std::floor(v) || v < 0 || v > 1 << 20)
        throw BadAtlas(where + ": \"" + key + "\" is not a whole pixel count");
    return static_cast<int>(v);
}

std::shared_ptr<AtlasAsset> ReadAtlas(const json& a, const std::string& name) {
    if (!a.is_object()) throw BadAtlas("\"atlas\" is not an object");
    // The pages' material: a copy of the named one, else one on the sprite shader.
    std::shared_ptr<Material> base;
    // An explicit null counts the same as leaving the key out.
    if (auto m = a.find("material"); m != a.end() && !m->is_null()) {
        if (!m->is_string()) throw BadAtlas("atlas \"material\" is not a text");
        base = Resources::Load<Material>(m->get<std::string>());
        if (!base) throw BadAtlas("no material \"" + m->get<std::string>() + "\"");
    }
    auto regions = a.find("regions");
    if (regions == a.end() || !regions->is_array()) throw BadAtlas("atlas needs a \"regions\" list");

    auto out = std::make_shared<AtlasAsset>();
    out->atlas = std::make_shared<Atlas>();
    std::map<std::string, std::shared_ptr<AtlasPage>> pages;
    for (size_t i = 0; i < regions->size(); ++i) {
        const json& r = (*regions)[i];
        std::string where = "atlas region " + std::to_string(i);
        if (!r.is_object()) throw BadAtlas(where + ": not an object");
        auto region = std::make_shared<AtlasRegion>();
        region->name = Text(r, "name", where);
        where = "atlas region \"" + region->name + "\"";
        if (out->atlas->FindRegion(region->name)) throw BadAtlas(where + ": named twice");
        std::string texturePath = Text(r, "texture", where);
        std::string key = Resources::NormalizePath(texturePath);
        // A path not met before gets an empty slot here. As page is a reference into the map,
        // assigning it below fills that slot, and later regions with the same normalized path
        // share the page.
        auto& page = pages[key];
        if (!page) {
            auto texture = Resources::Load<Texture2D>(texturePath);
            if (!texture) throw BadAtlas(where + ": no texture \"" + texturePath + "\"");
            auto material = base ? std::make_shared<Material>(*base) : std::make_shared<Material>();
            material->name = name + "_" + texture->name;
            material->SetMainTexture(texture);
            page = Atlas::PageFromMaterial(material, texturePath);
            // Both lists grow together, which keeps materials[i] the material of pages[i].
            out->atlas->pages.push_back(page);
            out->materials.push_back(material);
        }
        region->page = page;
        region->x = Pixels(r, "x", 0, where);
        region->y = Pixels(r, "y", 0, where);
        // Without a width the region takes what is left to the right of x: 192 on a 256 pixel page
        // with x at 64. An x of 300 gives -44, which the check below refuses.
        region->width = Pixels(r, "width", page->width - region->x, where);
        region->height = Pixels(r, "height", page->height - region->y, where);
        if (region->width <= 0 || region->height <= 0 || region->x + region->width > page->width ||
            region->y + region->height > page->height)
            throw BadAtlas(where + ": lies outside its texture (" + std::to_string(page->width) + " x " +
                           std::to_string(page->height) + ")");
        region->ComputeUvs();
        out->atlas->regions.push_back(region);
    }
    return out;
}
}  // namespace

std::shared_ptr<SkeletonDataAsset> ReadSkeletonAsset(const std::string& text, const std::string& name,
                                                     const std::string& where) {
    json root;
    if (!engine::Json::Parse(text, root) || !root.is_object()) {
        Debug::LogError(where + " is not a JSON object");
        return nullptr;
    }
    auto asset = std::make_shared<SkeletonDataAsset>();
    asset->name = name;
    std::shared_ptr<Atlas> atlas = std::make_shared<Atlas>();
    // Without an "atlas" block the skeleton is still read, against an empty atlas.
    if (auto a = root.find("atlas"); a != root.end()) {
        try {
            auto atlasAsset = ReadAtlas(*a, name);
            atlas = atlasAsset->atlas;
            asset->atlasAssets.push_back(std::move(atlasAsset));
        } catch (const std::exception& e) {
            Debug::LogError(where + ": " + e.what());
            return nullptr;
        }
    }
    asset->data = ReadSkeletonJson(text, atlas, where);
    if (!asset->data) return nullptr;
    return asset;
}

void RegisterSkeletonAssetLoader() {
    Resources::RegisterLoader<SkeletonDataAsset>(
        {".skel.json", ".json"}, [](const ResourceFile& f) -> std::shared_ptr<SkeletonDataAsset> {
            std::string name = f.Name();
            // Turns "zhentan.skel" into "zhentan"; a name that is nothing but ".skel" stays, so
            // the result is not empty.
            if (name.size() > 5 && name.ends_with(".skel")) name.resize(name.size() - 5);
            return ReadSkeletonAsset(f.bytes, name, "Skeleton " + f.path);
        });
}

}  // namespace engine
