/*
 * Turns resource files into engine assets, with one loader per asset type. RegisterAssetLoaders
 * hands these functions to Resources, which passes a loader the opened ResourceFile and gets back
 * a shared asset, or null when the file is no use as that type. Sprites and atlases do not decode
 * the PNG themselves but load its Texture2D through Resources and add what ReadSidecar finds;
 * materials fetch their textures the same way. Optional sprite settings go through Member and
 * Number, which log a bad value and keep the default, so a small mistake costs one setting and not
 * the asset.
 */
#include "engine/resources/AssetLoaders.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"
#include "engine/data/Json.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Text.h"
#include "engine/world/Animator.h"
#include "engine/world/Material.h"
#include "engine/world/Sprite.h"
#include "engine/world/SpriteAtlas.h"
#include "engine/world/Texture2D.h"

namespace engine {

// From engine/skeleton/SkeletonAsset.h, whose class Atlas would clash with the sprite atlas reader here.
void RegisterSkeletonAssetLoader();

namespace {
namespace fs = std::filesystem;
using JsonValue = nlohmann::ordered_json;

std::vector<uint8_t> Bytes(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

// "Room/door.mat" names the asset "door": the index keeps a double extension's first part in the path.
std::string AssetName(const ResourceFile& f, const char* suffix) {
    std::string name = f.Name();
    std::string s = suffix;
    // The name must be strictly longer than the suffix, so a bare ".mat" is kept and no name ends
    // up empty; "door.mat" with ".mat" becomes "door".
    if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0)
        name.erase(name.size() - s.size());
    return name;
}

// Writes count floats from out onwards, so callers pass the first field of a struct whose floats
// lie next to each other, such as &rect.x for x, y, width and height. Everything is checked before
// the first write: a false result leaves out untouched, which lets ReadMaterial try again with
// another count.
bool ReadFloats(const JsonValue& v, size_t count, float* out) {
    if (!v.is_array() || v.size() != count) return false;
    for (const auto& n : v)
        if (!n.is_number()) return false;
    for (size_t i = 0; i < count; ++i) out[i] = v[i].get<float>();
    return true;
}

// An optional member of a record; logged when it has the wrong form, and then the default stays.
template <class T>
void Member(const JsonValue& node, const char* key, size_t count, T& out, const std::string& where) {
    auto it = node.find(key);
    if (it == node.end()) return;
    T scratch = out;
    if (ReadFloats(*it, count, &scratch.x))
        out = scratch;
    else
        Debug::LogWarning(where + ": '" + key + "' should be a list of " + std::to_string(count) +
                          " numbers");
}

// Whole and fractional numbers both pass. For 0, a negative value or a string, out keeps what the
// caller put there, so it must hold the default beforehand.
void Number(const JsonValue& node, const char* key, float& out, const std::string& where) {
    auto it = node.find(key);
    if (it == node.end()) return;
    if (it->is_number() && it->get<float>() > 0)
        out = it->get<float>();
    else
        Debug::LogWarning(where + ": '" + key + "' should be a number above 0");
}

// The sidecar of a PNG: beside it on disk, or an in-memory resource of the same path plus ".sprite".
std::optional<JsonValue> ReadSidecar(const ResourceFile& png) {
    // Resources is asked first, so for Room/wall a resource Room/wall.sprite with .json wins over
    // the file beside the PNG.
    std::optional<ResourceFile> file = Resources::Open(png.path + ".sprite", {".json"});
    std::string bytes, where;
    if (file) {
        bytes = std::move(file->bytes);
        where = file->filePath.empty() ? png.path + ".sprite" : file->filePath;
    } else if (!png.filePath.empty()) {
        fs::path side =
            fs::path(png.filePath).parent_path() / (fs::path(png.filePath).stem().string() + ".sprite.json");
        std::error_code ec;
        // The error_code overload reports trouble as false instead of throwing. A PNG without a
        // sidecar is normal, so nothing is logged.
        if (!fs::is_regular_file(side, ec)) return std::nullopt;
        std::ifstream in(side, std::ios::binary);
        std::ostringstream buffer;
        buffer << in.rdbuf();
        if (!in) {
            Debug::LogWarning("Sprite " + png.path + ": could not read " + side.string());
            return std::nullopt;
        }
        bytes = buffer.str();
        where = side.string();
    } else {
        return std::nullopt;
    }
    JsonValue root;
    // An unusable sidecar ends up like a missing one: callers see nullopt and go on with their
    // defaults.
    if (!engine::Json::Parse(bytes, root) || !root.is_object()) {
        Debug::LogWarning("Sprite " + png.path + ": " + where + " is not a JSON object; the defaults stand");
        return std::nullopt;
    }
    return root;
}

// The bytes in f are not used; f only gives the path and name under which texture and sidecar are
// found. The defaults are set first, and each valid sidecar member overwrites its own.
std::shared_ptr<Sprite> WholeSprite(const ResourceFile& f) {
    auto texture = Resources::Load<Texture2D>(f.path);
    if (!texture) return nullptr;
    Vector2 pivot{0.5f, 0.5f};
    float ppu = 100;
    Vector4 border;
    if (std::optional<JsonValue> side = ReadSidecar(f)) {
        std::string where = "Sprite " + f.path;
        Member(*side, "pivot", 2, pivot, where);
        Number(*side, "pixelsPerUnit", ppu, where);
        Member(*side, "border", 4, border, where);
    }
    auto sprite = Sprite::Create(
        texture, Rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
        pivot, ppu, border);
    if (sprite) sprite->name = f.Name();
    return sprite;
}

// A missing texture is the only case that gives null. Without a sidecar or a usable "sprites" list
// the atlas still comes back with its texture, so callers must expect a named sprite to be absent.
std::shared_ptr<SpriteAtlas> Atlas(const ResourceFile& f) {
    auto texture = Resources::Load<Texture2D>(f.path);
    if (!texture) return nullptr;
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->name = f.Name();
    atlas->texture = texture;
    std::optional<JsonValue> side = ReadSidecar(f);
    if (!side) return atlas;
    std::string where = "Sprite atlas " + f.path;
    float ppu = 100;
    Number(*side, "pixelsPerUnit", ppu, where);
    auto list = side->find("sprites");
    if (list == side->end()) return atlas;
    if (!list->is_array()) {
        Debug::LogWarning(where + ": 'sprites' should be a list");
        return atlas;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const JsonValue& s = (*list)[i];
        std::string item = where + ", sprite " + std::to_string(i);
        // The contains test must come before s["name"]: on a const JSON object, operator[] with a
        // missing key is undefined behaviour.
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
            Debug::LogWarning(item + ": needs a \"name\"; it is left out");
            continue;
        }
        std::string name = s["name"].get<std::string>();
        Rect rect;
        if (!s.contains("rect") || !ReadFloats(s["rect"], 4, &rect.x)) {
            Debug::LogWarning(item + " (" + name +
                              "): needs \"rect\": [x, y, width, height]; it is left out");
            continue;
        }
        if (atlas->GetSprite(name)) {
            Debug::LogWarning(item + ": a second sprite named " + name + " is left out");
            continue;
        }
        Vector2 pivot{0.5f, 0.5f};
        Vector4 border;
        // Starts from the sheet's value: with 50 at the top and none in the entry the sprite gets
        // 50, while an entry's own 200 applies to that sprite alone.
        float itemPpu = ppu;
        Member(s, "pivot", 2, pivot, item);
        Member(s, "border", 4, border, item);
        Number(s, "pixelsPerUnit", itemPpu, item);
        auto sprite =
            Sprite::Create(texture, rect, pivot, itemPpu, border);  // logs a rect outside the texture
        if (!sprite) continue;
        sprite->name = name;
        atlas->sprites.push_back(std::move(sprite));
    }
    return atlas;
}

// Text that is not a JSON object and a missing shader name are fatal; a bad value further on costs
// just its own property.
std::shared_ptr<Material> ReadMaterial(const ResourceFile& f) {
    std::string where = "Material " + f.path;
    JsonValue root;
    if (!engine::Json::Parse(f.bytes, root) || !root.is_object()) {
        Debug::LogError(where + " is not a JSON object");
        return nullptr;
    }
    auto shader = root.find("shader");
    if (shader == root.end() || !shader->is_string()) {
        Debug::LogError(where + " names no \"shader\"; it is not a material");
        return nullptr;
    }
    auto m = std::make_shared<Material>(Shader::Find(shader->get<std::string>()));
    m->name = AssetName(f, ".mat");
    if (auto q = root.find("renderQueue"); q != root.end()) {
        // A queue written as 3000.0 is parsed as a floating-point number and refused here.
        if (q->is_number_integer())
            m->renderQueue = q->get<int>();
        else
            Debug::LogWarning(where + ": renderQueue should be a whole number");
    }
    // Walks one optional section and calls fn for each property. When fn returns false, that
    // property is logged with its value and left out, and the loop goes on with the next.
    auto each = [&](const char* key, auto fn) {
        auto it = root.find(key);
        if (it == root.end()) return;
        if (!it->is_object()) {
            Debug::LogWarning(where + ": '" + key + "' should be an object of properties");
            return;
        }
        for (auto p = it->begin(); p != it->end(); ++p)
            if (!fn(p.key(), p.value()))
                Debug::LogWarning(where + ": the " + key + " property " + p.key() + " is left out (" +
                                  p.value().dump() + ")");
    };
    each("floats", [&](const std::string& name, const JsonValue& v) {
        if (!v.is_number()) return false;
        m->SetFloat(name, v.get<float>());
        return true;
    });
    each("colors", [&](const std::string& name, const JsonValue& v) {
        Color c;
        if (!ReadFloats(v, 4, &c.r)) {
            // Three numbers are a colour without alpha: [1, 0.5, 0.5] becomes opaque. The second
            // read fills only r, g and b, so the alpha set here stays.
            c.a = 1;
            if (!ReadFloats(v, 3, &c.r)) return false;
        }
        m->SetColor(name, c);
        return true;
    });
    each("vectors", [&](const std::string& name, const JsonValue& v) {
        Vector4 vec;
        if (!ReadFloats(v, 4, &vec.x)) return false;
        m->SetVector(name, vec);
        return true;
    });
    each("textures", [&](const std::string& name, const JsonValue& v) {
        if (!v.is_string()) return false;
        auto texture = Resources::Load<Texture2D>(v.get<std::string>());  // logs a missing one
        if (!texture) return false;
        m->SetTexture(name, texture);
        return true;
    });
    return m;
}

}  // namespace

// Several types share .png or .json, so the extension alone does not tell them apart. The material
// and controller loaders therefore look for "shader" or "layers" in the content.
void RegisterAssetLoaders() {
    Resources::RegisterLoader<Texture2D>(
        {".png"}, [](const ResourceFile& f) { return Texture2D::FromPNG(f.Name(), Bytes(f.bytes), true); });
    Resources::RegisterLoader<Sprite>({".png"}, WholeSprite);
    Resources::RegisterLoader<SpriteAtlas>({".png"}, Atlas);
    Resources::RegisterLoader<AudioClip>({".wav", ".ogg"},
                                         [](const ResourceFile& f) -> std::shared_ptr<AudioClip> {
                                             auto clip = AudioClip::FromBytes(f.Name(), Bytes(f.bytes));
                                             // A clip the backend could never play is no clip to hand out.
                                             if (!clip || clip->LoadState() != AudioDataLoadState::Loaded)
                                                 return nullptr;
                                             return clip;
                                         });
    Resources::RegisterLoader<Font>({".ttf", ".otf"}, [](const ResourceFile& f) -> std::shared_ptr<Font> {
        if (f.filePath.empty()) {
            Debug::LogError("Font " + f.path + ": fonts are opened from files, and this one is in memory");
            return nullptr;
        }
        // Only the path is kept, not the bytes, so the file must still be there when the font is
        // opened later.
        auto font = std::make_shared<Font>();
        font->name = f.Name();
        font->path = f.filePath;
        return font;
    });
    Resources::RegisterLoader<Material>({".mat.json", ".json"}, ReadMaterial);
    Resources::RegisterLoader<AnimatorController>(
        {".controller.json", ".json"}, [](const ResourceFile& f) -> std::shared_ptr<AnimatorController> {
            // Other JSON files share the extension; a controller is known by its layers.
            JsonValue root;
            // Only a well-formed object without layers stops here; broken JSON or another kind of
            // value goes on to AnimatorController::Parse, whose answer is returned.
            if (engine::Json::Parse(f.bytes, root) && root.is_object() && !root.contains("layers")) {
                Debug::LogError("Animator controller " + f.path +
                                " has no \"layers\"; it is not a controller");
                return nullptr;
            }
            return AnimatorController::Parse(f.bytes, AssetName(f, ".controller"));
        });
    RegisterSkeletonAssetLoader();
}

}  // namespace engine
