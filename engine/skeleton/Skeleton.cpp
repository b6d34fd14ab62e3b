/*
 * Takes a 2D bone skeleton from JSON to a posed frame. ReadSkeletonJson checks the text against an
 * atlas and builds a SkeletonData, which skeletons share and point into, so its bone and slot
 * lists must not change while a Skeleton uses them. AnimationState advances its tracks in Update,
 * and Apply then writes local bone values and slot attachments. UpdateWorldTransform has to follow
 * to turn those locals into world matrices. Attachments are looked up by slot index and name, in
 * the set skin first and then in the default one.
 */
#include "engine/skeleton/Skeleton.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/data/Json.h"
#include "engine/world/Material.h"
#include "engine/world/Texture2D.h"

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;
constexpr float kUnitsPerPixel = 0.01f;  // a hundred region pixels make a unit
}  // namespace

// Turns the pixel rectangle into page uvs. On a 100x200 page, a region at (10, 20) of 30x40 gets u
// 0.1, u2 0.4, v 1 - 60/200 = 0.7 and v2 1 - 20/200 = 0.9. Without a page, or with an unsized one,
// the uvs stay as they were, which also avoids dividing by zero.
void AtlasRegion::ComputeUvs() {
    if (!page || page->width <= 0 || page->height <= 0) return;
    u = static_cast<float>(x) / page->width;
    u2 = static_cast<float>(x + width) / page->width;
    // Pixels count from the top; uvs from the bottom, as the textures store rows.
    v = 1.f - static_cast<float>(y + height) / page->height;
    v2 = 1.f - static_cast<float>(y) / page->height;
}

// Builds an atlas of one page and one region that covers the whole texture, both called `name`, so
// FindRegion(name) finds it.
std::shared_ptr<Atlas> Atlas::FromTexture(std::shared_ptr<Texture> texture, const std::string& name) {
    auto atlas = std::make_shared<Atlas>();
    auto page = std::make_shared<AtlasPage>();
    page->name = name;
    if (texture) {
        page->width = texture->Width();
        page->height = texture->Height();
    }
    page->material = std::make_shared<Material>();
    page->material->name = name;
    page->material->SetMainTexture(texture);
    // Moved only now, because the size and the material above still needed the pointer.
    page->texture = std::move(texture);
    auto region = std::make_shared<AtlasRegion>();
    region->name = name;
    region->page = page;
    region->width = page->width;
    region->height = page->height;
    region->ComputeUvs();
    atlas->pages.push_back(page);
    atlas->regions.push_back(region);
    return atlas;
}

// The page takes its size from the material's main texture. Without one the size is not set here,
// and regions on the page cannot count on ComputeUvs.
std::shared_ptr<AtlasPage> Atlas::PageFromMaterial(std::shared_ptr<Material> material,
                                                   const std::string& name) {
    auto page = std::make_shared<AtlasPage>();
    page->name = name;
    if (material) {
        page->texture = material->MainTexture();
        if (page->texture) {
            page->width = page->texture->Width();
            page->height = page->texture->Height();
        }
    }
    page->material = std::move(material);
    return page;
}

std::shared_ptr<AtlasRegion> Atlas::FindRegion(const std::string& name) const {
    for (const auto& r : regions)
        if (r->name == name) return r;
    return nullptr;
}

// Null when the attachment has no region or the region no page, so callers must check.
std::shared_ptr<Material> Attachment::GetMaterial() const {
    return region && region->page ? region->page->material : nullptr;
}

// The copy has its own placement and size but shares the region object.
std::shared_ptr<Attachment> RegionAttachment::Copy() const {
    return std::make_shared<RegionAttachment>(*this);
}

// With useOriginalSize the clone keeps this attachment's size; otherwise the size follows the new
// region's pixels, so 200 pixels at scale 0.01 make 2 units. A null region gives a plain copy on
// the old region.
std::shared_ptr<Attachment> RegionAttachment::GetRemappedClone(std::shared_ptr<AtlasRegion> newRegion,
                                                               bool useOriginalSize, float scale) const {
    auto copy = std::make_shared<RegionAttachment>(*this);
    if (!newRegion) return copy;
    if (!useOriginalSize) {
        copy->width = newRegion->width * scale;
        copy->height = newRegion->height * scale;
    }
    copy->region = std::move(newRegion);
    return copy;
}

// Maps uvs given as fractions of the region to uvs on the page: with u 0.1 and u2 0.4, a fraction
// of 0.5 becomes 0.1 + 0.5 * 0.3 = 0.25. Without a region the fractions are used as they are. The
// result is stored, so this must run again whenever the region or its uvs change.
void MeshAttachment::UpdateUvs() {
    uvs.resize(regionUvs.size());
    float u = region ? region->u : 0, v = region ? region->v : 0;
    float du = region ? region->u2 - u : 1, dv = region ? region->v2 - v : 1;
    for (size_t i = 0; i + 1 < regionUvs.size(); i += 2) {
        uvs[i] = u + regionUvs[i] * du;
        uvs[i + 1] = v + regionUvs[i + 1] * dv;
    }
}

std::shared_ptr<Attachment> MeshAttachment::Copy() const {
    auto copy = std::make_shared<MeshAttachment>(*this);
    // A plain copy owns its geometry.
    if (vertices) copy->vertices = std::make_shared<const std::vector<float>>(*vertices);
    // Skipped when null, so a mesh without geometry can be copied too.
    if (triangles) copy->triangles = std::make_shared<const std::vector<int>>(*triangles);
    return copy;
}

// Unlike Copy, this shares vertices and triangles with the source. That works because both lists
// are const: a change means replacing the pointer, which leaves the other mesh alone.
std::shared_ptr<Attachment> MeshAttachment::GetRemappedClone(std::shared_ptr<AtlasRegion> newRegion,
                                                             bool useOriginalSize, float scale) const {
    auto copy = std::make_shared<MeshAttachment>(*this);  // linked: geometry shared
    if (!newRegion) return copy;
    if (!useOriginalSize) {
        copy->width = newRegion->width * scale;
        copy->height = newRegion->height * scale;
    }
    copy->region = std::move(newRegion);
    // The copied uvs still point into the old region until this runs, so it must come after the
    // region is set.
    copy->UpdateUvs();
    return copy;
}

// A null attachment removes the entry instead of storing null, so that a lookup through
// Skeleton::GetAttachment falls through to the default skin.
void Skin::SetAttachment(int slotIndex, const std::string& n, std::shared_ptr<Attachment> attachment) {
    if (attachment)
        entries_[{slotIndex, n}] = std::move(attachment);
    else
        entries_.erase({slotIndex, n});
}

std::shared_ptr<Attachment> Skin::GetAttachment(int slotIndex, const std::string& n) const {
    auto it = entries_.find({slotIndex, n});
    return it == entries_.end() ? nullptr : it->second;
}

// Relies on the entries being sorted by slot and then by name: an empty name sorts before any
// other, so lower_bound lands on the slot's first entry and the loop stops at the next slot.
std::vector<std::string> Skin::FindNamesForSlot(int slotIndex) const {
    std::vector<std::string> names;
    for (auto it = entries_.lower_bound({slotIndex, std::string()});
         it != entries_.end() && it->first.first == slotIndex; ++it)
        names.push_back(it->first.second);
    return names;
}

void Skin::AddMissing(const Skin& other) {
    // emplace leaves an existing entry alone, so when several skins are added the first one wins.
    // The attachments themselves are shared, not copied.
    for (const auto& [key, att] : other.entries_) entries_.emplace(key, att);
}

// A linear search. The index also fits Skeleton::bones, which is built in the same order; -1 means
// not found.
int SkeletonData::FindBone(const std::string& n) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == n) return static_cast<int>(i);
    return -1;
}

int SkeletonData::FindSlot(const std::string& n) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == n) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<Skin> SkeletonData::FindSkin(const std::string& n) const {
    for (const auto& s : skins)
        if (s->name == n) return s;
    return nullptr;
}

// The pointer leads into `animations`, and AnimationState keeps it in its tracks, so that list
// must not change while a track uses it.
const Animation* SkeletonData::FindAnimation(const std::string& n) const {
    for (const auto& a : animations)
        if (a.name == n) return &a;
    return nullptr;
}

// --- reading ---

namespace {
using nlohmann::json;

// Raised by the readers below for content that does not fit; ReadSkeletonJson catches it and logs
// the message, so each one says where the problem is.
struct BadData : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Only an absent key gives the fallback; a null or a string is an error.
float Number(const json& obj, const char* key, float fallback, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_number()) throw BadData(where + ": \"" + key + "\" is not a number");
    float value = it->get<float>();
    // Checked after the conversion, since a JSON number such as 1e300 is finite as a double but
    // too large for a float.
    if (!std::isfinite(value)) throw BadData(where + ": \"" + key + "\" is not a finite number");
    return value;
}

// Null counts as absent. An absent optional text reads as empty, which callers take to mean
// "none", such as a bone without a parent.
std::string Text(const json& obj, const char* key, const std::string& where, bool required) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) {
        if (required) throw BadData(where + ": missing \"" + key + "\"");
        return {};
    }
    if (!it->is_string()) throw BadData(where + ": \"" + key + "\" is not a string");
    return it->get<std::string>();
}

// An absent key gives an empty list, so callers that need values have to check the size
// themselves.
std::vector<float> Numbers(const json& obj, const char* key, const std::string& where) {
    std::vector<float> out;
    auto it = obj.find(key);
    if (it == obj.end()) return out;
    if (!it->is_array()) throw BadData(where + ": \"" + key + "\" is not a list");
    for (const auto& v : *it) {
        if (!v.is_number()) throw BadData(where + ": \"" + key + "\" holds a bad number");
        out.push_back(v.get<float>());
    }
    return out;
}

// Makes one attachment of a skin. The type falls back to "region" and the region name to the
// attachment's own name, so a plain image needs neither. Both types need a region from the atlas,
// and without an atlas this throws for each attachment.
std::shared_ptr<Attachment> ReadAttachment(const json& j, const std::string& n, const Atlas* atlas,
                                           const std::string& where) {
    if (!j.is_object()) throw BadData(where + ": not an object");
    std::string type = j.contains("type") ? Text(j, "type", where, true) : "region";
    std::string regionName = j.contains("region") ? Text(j, "region", where, true) : n;
    auto region = atlas ? atlas->FindRegion(regionName) : nullptr;
    if (!region) throw BadData(where + ": no atlas region \"" + regionName + "\"");
    if (type == "region") {
        auto a = std::make_shared<RegionAttachment>();
        a->name = n;
        a->region = region;
        a->x = Number(j, "x", 0, where);
        a->y = Number(j, "y", 0, where);
        a->rotation = Number(j, "rotation", 0, where);
        a->scaleX = Number(j, "scaleX", 1, where);
        a->scaleY = Number(j, "scaleY", 1, where);
        // The default size comes from the region's pixels: 200 pixels make 200 * 0.01 = 2 units.
        a->width = Number(j, "width", region->width * kUnitsPerPixel, where);
        a->height = Number(j, "height", region->height * kUnitsPerPixel, where);
        return a;
    }
    if (type == "mesh") {
        auto a = std::make_shared<MeshAttachment>();
        a->name = n;
        a->region = region;
        auto verts = Numbers(j, "vertices", where);
        a->regionUvs = Numbers(j, "uvs", where);
        // Both lists hold two numbers per vertex, so four vertices need eight in each.
        if (verts.size() % 2 != 0 || verts.size() != a->regionUvs.size())
            throw BadData(where + ": vertices and uvs do not pair up");
        std::vector<int> tris;
        size_t count = verts.size() / 2;
        for (float t : Numbers(j, "triangles", where)) {
            // Indices are read as floats, so whole numbers and the range are checked before the
            // cast: with four vertices only 0, 1, 2 and 3 pass. Code that draws the mesh can then
            // index the vertices directly.
            if (t < 0 || t >= static_cast<float>(count) || t != std::floor(t))
                throw BadData(where + ": triangle index out of range");
            tris.push_back(static_cast<int>(t));
        }
        if (tris.size() % 3 != 0) throw BadData(where + ": triangles are not in threes");
        a->vertices = std::make_shared<const std::vector<float>>(std::move(verts));
        a->triangles = std::make_shared<const std::vector<int>>(std::move(tris));
        a->width = Number(j, "width", region->width * kUnitsPerPixel, where);
        a->height = Number(j, "height", region->height * kUnitsPerPixel, where);
        // Needs both region and regionUvs, so it comes after they are set.
        a->UpdateUvs();
        return a;
    }
    throw BadData(where + ": unknown attachment type \"" + type + "\"");
}

// A member list or object, or an empty one if absent; never a temporary, so loops may hold it.
const json& Member(const json& obj, const char* key, bool object) {
    static const json emptyArray = json::array(), emptyObject = json::object();
    auto it = obj.find(key);
    if (it == obj.end()) return object ? emptyObject : emptyArray;
    if (object ? !it->is_object() : !it->is_array())
        throw BadData(std::string("\"") + key + "\" is not " + (object ? "an object" : "a list"));
    return *it;
}

// Reads one timeline channel. With `pair` a key holds x and y, otherwise a single "value" kept in
// x. `duration` is raised to the latest key time and never lowered, so passing the same variable
// for all channels gives the length of the whole animation.
std::vector<Key> ReadKeys(const json& j, const char* key, bool pair, float& duration,
                          const std::string& where) {
    std::vector<Key> keys;
    auto it = j.find(key);
    if (it == j.end()) return keys;
    if (!it->is_array()) throw BadData(where + ": \"" + key + "\" is not a list");
    for (const auto& k : *it) {
        if (!k.is_object()) throw BadData(where + ": a key is not an object");
        Key out;
        out.time = Number(k, "time", 0, where);
        // Sample walks the keys forward and depends on this order. Equal times pass, which makes a
        // jump from one value to the next.
        if (!keys.empty() && out.time < keys.back().time) throw BadData(where + ": keys out of time order");
        if (pair) {
            out.x = Number(k, "x", 0, where);
            out.y = Number(k, "y", 0, where);
        } else {
            out.x = Number(k, "value", 0, where);
        }
        duration = std::max(duration, out.time);
        keys.push_back(out);
    }
    return keys;
}
}  // namespace

// Reads bones, slots, skins and animations in that order, because each section refers by name to
// earlier ones and stores indices. It is all or nothing: the first bad entry throws, and the
// caller gets null and one log line that starts with `origin`.
std::shared_ptr<SkeletonData> ReadSkeletonJson(const std::string& text, std::shared_ptr<Atlas> atlas,
                                               const std::string& origin) {
    try {
        json root;
        if (!engine::Json::Parse(text, root)) throw BadData("skeleton: not valid JSON");
        if (!root.is_object()) throw BadData("skeleton: not an object");
        auto data = std::make_shared<SkeletonData>();
        data->atlas = atlas;
        for (const auto& b : Member(root, "bones", false)) {
            std::string where = "bone " + std::to_string(data->bones.size());
            if (!b.is_object()) throw BadData(where + ": not an object");
            BoneData bd;
            bd.name = Text(b, "name", where, true);
            where = "bone \"" + bd.name + "\"";
            if (data->FindBone(bd.name) >= 0) throw BadData(where + ": named twice");
            std::string parent = Text(b, "parent", where, false);
            if (!parent.empty()) {
                // Searches only the bones read so far, so a parent must stand before its children
                // in the list. That rules out cycles and lets UpdateWorldTransform work in a
                // single pass.
                bd.parent = data->FindBone(parent);
                if (bd.parent < 0) throw BadData(where + ": unknown parent \"" + parent + "\"");
            }
            bd.x = Number(b, "x", 0, where);
            bd.y = Number(b, "y", 0, where);
            bd.rotation = Number(b, "rotation", 0, where);
            bd.scaleX = Number(b, "scaleX", 1, where);
            bd.scaleY = Number(b, "scaleY", 1, where);
            data->bones.push_back(bd);
        }
        for (const auto& s : Member(root, "slots", false)) {
            std::string where = "slot " + std::to_string(data->slots.size());
            if (!s.is_object()) throw BadData(where + ": not an object");
            SlotData sd;
            sd.name = Text(s, "name", where, true);
            where = "slot \"" + sd.name + "\"";
            std::string bone = Text(s, "bone", where, true);
            sd.bone = data->FindBone(bone);
            if (sd.bone < 0) throw BadData(where + ": on a missing bone \"" + bone + "\"");
            sd.attachment = Text(s, "attachment", where, false);
            auto c = Numbers(s, "color", where);
            // An absent or empty colour keeps the default of SlotData.
            if (!c.empty()) {
                if (c.size() != 4) throw BadData(where + ": colour needs four numbers");
                sd.color = Color(c[0], c[1], c[2], c[3]);
            }
            data->slots.push_back(sd);
        }
        for (const auto& [skinName, slotsJ] : Member(root, "skins", true).items()) {
            auto skin = std::make_shared<Skin>(skinName);
            if (!slotsJ.is_object()) throw BadData("skin \"" + skinName + "\": not an object");
            for (const auto& [slotName, atts] : slotsJ.items()) {
                int slot = data->FindSlot(slotName);
                if (slot < 0) throw BadData("skin \"" + skinName + "\": unknown slot \"" + slotName + "\"");
                if (!atts.is_object()) throw BadData("skin \"" + skinName + "\": slot entry not an object");
                for (const auto& [attName, attJ] : atts.items())
                    skin->SetAttachment(
                        slot, attName,
                        ReadAttachment(attJ, attName, atlas.get(),
                                       "attachment \"" + attName + "\" of slot \"" + slotName + "\""));
            }
            // The default skin is also kept in `skins`, so FindSkin can return it like the others.
            if (skinName == "default") data->defaultSkin = skin;
            data->skins.push_back(skin);
        }
        for (const auto& [animName, a] : Member(root, "animations", true).items()) {
            Animation anim;
            anim.name = animName;
            std::string where = "animation \"" + animName + "\"";
            if (!a.is_object()) throw BadData(where + ": not an object");
            for (const auto& [boneName, tl] : Member(a, "bones", true).items()) {
                BoneTimeline bt;
                bt.bone = data->FindBone(boneName);
                if (bt.bone < 0) throw BadData(where + ": unknown bone \"" + boneName + "\"");
                if (!tl.is_object()) throw BadData(where + ": bone timeline not an object");
                // The three channels and the slot keys below all raise the same duration, so the
                // animation lasts until its latest key.
                bt.rotate = ReadKeys(tl, "rotate", false, anim.duration, where);
                bt.translate = ReadKeys(tl, "translate", true, anim.duration, where);
                bt.scale = ReadKeys(tl, "scale", true, anim.duration, where);
                anim.bones.push_back(std::move(bt));
            }
            for (const auto& [slotName, tl] : Member(a, "slots", true).items()) {
                SlotTimeline st;
                st.slot = data->FindSlot(slotName);
                if (st.slot < 0) throw BadData(where + ": unknown slot \"" + slotName + "\"");
                if (!tl.is_object()) throw BadData(where + ": slot timeline not an object");
                for (const auto& k : Member(tl, "attachment", false)) {
                    if (!k.is_object()) throw BadData(where + ": a key is not an object");
                    AttachmentKey ak;
                    ak.time = Number(k, "time", 0, where);
                    // A key without a name is valid: it empties the slot when ApplySlots reaches
                    // it.
                    ak.name = Text(k, "name", where, false);
                    if (!st.attachment.empty() && ak.time < st.attachment.back().time)
                        throw BadData(where + ": keys out of time order");
                    anim.duration = std::max(anim.duration, ak.time);
                    st.attachment.push_back(ak);
                }
                anim.slots.push_back(std::move(st));
            }
            data->animations.push_back(std::move(anim));
        }
        // Gives data without a default skin an empty one, so what this function returns has a
        // default skin in any case.
        if (!data->defaultSkin) {
            data->defaultSkin = std::make_shared<Skin>("default");
            data->skins.push_back(data->defaultSkin);
        }
        return data;
    } catch (const std::exception& e) {
        Debug::LogError(origin + ": " + e.what());
        return nullptr;
    }
}

// --- runtime ---

void Bone::SetToSetupPose() {
    // Only local values are reset; the world matrix keeps its old numbers until
    // UpdateWorldTransform runs.
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scaleX = data->scaleX;
    scaleY = data->scaleY;
}

// Builds the live bones and slots in the order of the data, so one index fits both lists. Null
// data is replaced by empty data, which lets the other methods use data_ unchecked.
Skeleton::Skeleton(std::shared_ptr<SkeletonData> data) : data_(std::move(data)) {
    if (!data_) data_ = std::make_shared<SkeletonData>();
    for (const auto& bd : data_->bones) {
        Bone b;
        // Points into the shared data, which data_ keeps alive; adding to data_->bones afterwards
        // could leave this dangling.
        b.data = &bd;
        b.parent = bd.parent;
        b.SetToSetupPose();
        bones.push_back(b);
    }
    for (size_t i = 0; i < data_->slots.size(); ++i) {
        Slot s;
        s.index = static_cast<int>(i);
        s.data = &data_->slots[i];
        slots.push_back(s);
    }
    // Comes after the loop, because the reset works on slots that already exist.
    SetSlotsToSetupPose();
    UpdateWorldTransform();
}

// Turns each bone's local position, rotation and scale into a world matrix (a, b, c, d) and a
// world position. Call it after changing local values or the skeleton's x and y, since nothing
// else refreshes the result.
void Skeleton::UpdateWorldTransform() {
    for (auto& b : bones) {
        float r = b.rotation * kDegToRad, cs = std::cos(r), sn = std::sin(r);
        // Rotation times scale: 90 degrees with scaleX 2 and scaleY 1 gives about la 0, lb -1, lc
        // 2, ld 0, so the bone's x axis points up with length 2.
        float la = cs * b.scaleX, lb = -sn * b.scaleY, lc = sn * b.scaleX, ld = cs * b.scaleY;
        if (b.parent < 0) {
            b.a = la;
            b.b = lb;
            b.c = lc;
            b.d = ld;
            // The skeleton's own offset is added to root bones only; the others inherit it through
            // their parents.
            b.worldX = x + b.x;
            b.worldY = y + b.y;
            continue;
        }
        const Bone& p = bones[b.parent];  // parents come first
        // The parent's matrix moves the local position: with a parent at (5, 5) holding 0, -1, 2,
        // 0 as above, a child at (1, 0) ends up at (5, 7).
        b.worldX = p.a * b.x + p.b * b.y + p.worldX;
        b.worldY = p.c * b.x + p.d * b.y + p.worldY;
        b.a = p.a * la + p.b * lc;
        b.b = p.a * lb + p.b * ld;
        b.c = p.c * la + p.d * lc;
        b.d = p.c * lb + p.d * ld;
    }
}

void Skeleton::SetBonesToSetupPose() {
    for (auto& b : bones) b.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
    for (size_t i = 0; i < slots.size(); ++i) SetSlotToSetupPose(static_cast<int>(i));
}

// An index out of range is ignored. A slot with no setup attachment is emptied, as is one whose
// setup name neither skin has.
void Skeleton::SetSlotToSetupPose(int slotIndex) {
    if (slotIndex < 0 || slotIndex >= static_cast<int>(slots.size())) return;
    Slot& s = slots[slotIndex];
    s.color = s.data->color;
    s.attachment = s.data->attachment.empty() ? nullptr : GetAttachment(slotIndex, s.data->attachment);
}

// Searches the data and returns the live slot at the same index; the pointer lasts only as long as
// `slots` is not resized.
Slot* Skeleton::FindSlot(const std::string& n) {
    int i = data_->FindSlot(n);
    return i < 0 ? nullptr : &slots[i];
}

Bone* Skeleton::FindBone(const std::string& n) {
    int i = data_->FindBone(n);
    return i < 0 ? nullptr : &bones[i];
}

void Skeleton::SetSkin(std::shared_ptr<Skin> skin) {
    skin_ = std::move(skin);
    // Slots showing their setup attachment take the new skin's one.
    for (auto& s : slots)
        if (!s.data->attachment.empty()) {
            // Goes by the setup name alone, so a slot changed since by SetAttachment or an
            // animation is set as well. If neither skin has the name, the slot keeps what it
            // shows.
            auto a = GetAttachment(s.index, s.data->attachment);
            if (a) s.attachment = a;
        }
}

// Merges both skins into a new one that can be edited without touching the shared skins. The set
// skin goes in first so that it wins over the default, as in GetAttachment. Attachments stay
// shared, so copy one before changing it.
std::shared_ptr<Skin> Skeleton::MakePrivateSkin(const std::string& n) const {
    auto copy = std::make_shared<Skin>(n);
    if (skin_) copy->AddMissing(*skin_);
    if (data_->defaultSkin) copy->AddMissing(*data_->defaultSkin);
    return copy;
}

std::shared_ptr<Attachment> Skeleton::GetAttachment(int slotIndex, const std::string& n) const {
    if (skin_)
        if (auto a = skin_->GetAttachment(slotIndex, n)) return a;
    return data_->defaultSkin ? data_->defaultSkin->GetAttachment(slotIndex, n) : nullptr;
}

// An unknown slot is ignored, but an attachment name that neither skin has empties the slot, just
// as an empty name does.
void Skeleton::SetAttachment(const std::string& slotName, const std::string& attachmentName) {
    Slot* s = FindSlot(slotName);
    if (!s) return;
    s->attachment = attachmentName.empty() ? nullptr : GetAttachment(s->index, attachmentName);
}

// --- animation state ---

namespace {
// Key value at `t`, linear between keys, held past the ends.
Key Sample(const std::vector<Key>& keys, float t) {
    // The list must not be empty, so callers test that first. With keys of x 0 at time 0 and x 10
    // at time 2, t = 0.5 gives f = 0.25 and x = 2.5.
    if (t <= keys.front().time) return keys.front();
    if (t >= keys.back().time) return keys.back();
    // The search needs no bounds check, because t is below the last key's time here.
    size_t i = 1;
    while (keys[i].time < t) ++i;
    const Key& k0 = keys[i - 1];
    const Key& k1 = keys[i];
    float span = k1.time - k0.time;
    float f = span > 0 ? (t - k0.time) / span : 1.f;
    return {t, k0.x + (k1.x - k0.x) * f, k0.y + (k1.y - k0.y) * f};
}

// Track time grows without limit, so it is fitted to the animation here: at a duration of 1, time
// 2.5 gives 0.5 when looping and 1 when not. A duration of 0 must not reach fmod, which would
// return NaN.
float LocalTime(const Animation& a, float t, bool loop) {
    if (loop && a.duration > 0) return std::fmod(t, a.duration);
    return std::min(t, a.duration);
}

// The local values of one bone, kept apart from the live bones so that layers can be mixed before
// anything is written back.
struct Pose {
    float x, y, rotation, scaleX, scaleY;
};

// Writes one animation's values into `pose`. Keys are relative to the setup pose: a setup rotation
// of 30 with a key of 15 gives 45, and a setup scale of 2 with a key of 1.5 gives 3. A channel
// without keys leaves the pose alone, so what lower layers put there shows through.
void Pose1(const Animation& a, float t, const std::vector<Bone>& bones, std::vector<Pose>& pose) {
    for (const auto& tl : a.bones) {
        const BoneData& s = *bones[tl.bone].data;
        Pose& p = pose[tl.bone];
        if (!tl.rotate.empty()) p.rotation = s.rotation + Sample(tl.rotate, t).x;
        if (!tl.translate.empty()) {
            Key k = Sample(tl.translate, t);
            p.x = s.x + k.x;
            p.y = s.y + k.y;
        }
        if (!tl.scale.empty()) {
            Key k = Sample(tl.scale, t);
            p.scaleX = s.scaleX * k.x;
            p.scaleY = s.scaleY * k.y;
        }
    }
}

// `to` becomes the mix of `from` and itself by w (0: from, 1: to).
void Blend(const std::vector<Pose>& from, std::vector<Pose>& to, float w) {
    for (size_t i = 0; i < to.size(); ++i) {
        Pose& n = to[i];
        const Pose& o = from[i];
        // From 350 to 10 degrees the difference of -340 becomes 20, so half way is 360 and not
        // 180.
        float dr = std::remainder(n.rotation - o.rotation, 360.f);  // the short way round
        n.rotation = o.rotation + dr * w;
        n.x = o.x + (n.x - o.x) * w;
        n.y = o.y + (n.y - o.y) * w;
        n.scaleX = o.scaleX + (n.scaleX - o.scaleX) * w;
        n.scaleY = o.scaleY + (n.scaleY - o.scaleY) * w;
    }
}

// Attachments cannot be blended, so they are simply switched on the live slots. Nothing resets
// them between frames: a slot keeps its last attachment until a key or another call changes it.
void ApplySlots(const Animation& a, float t, Skeleton& skeleton) {
    for (const auto& tl : a.slots) {
        if (tl.attachment.empty()) continue;
        const AttachmentKey* key = nullptr;  // before the first key the slot keeps what it shows
        // The keys are in time order, so the last one that matches is the one in force.
        for (const auto& k : tl.attachment)
            if (k.time <= t) key = &k;
        if (!key) continue;
        Slot& s = skeleton.slots[tl.slot];
        s.attachment = key->name.empty() ? nullptr : skeleton.GetAttachment(tl.slot, key->name);
    }
}
}  // namespace

// Starts an animation on a layer and fades over from the one playing there. A negative mix means
// defaultMix; with normalisedMix it is a share of the new animation's length, so 0.25 of 2 s is
// 0.5 s. An unknown name is logged and leaves the layer untouched.
bool AnimationState::SetAnimation(int layer, const std::string& n, bool loop, float mix, bool normalisedMix) {
    const Animation* anim = data_ ? data_->FindAnimation(n) : nullptr;
    if (!anim) {
        Debug::LogError("Skeleton animation: no animation \"" + n + "\"");
        return false;
    }
    Track& t = tracks_[layer];
    float duration = mix < 0 ? defaultMix : mix;
    if (normalisedMix) duration *= anim->duration;
    // The old state must be saved before it is overwritten below. Only one previous animation is
    // kept, so a change during a fade drops the older one at once.
    t.previous = t.animation;
    t.previousLoop = t.loop;
    t.previousTime = t.time;
    t.animation = anim;
    t.loop = loop;
    t.time = 0;
    t.mixTime = 0;
    // On a layer with nothing playing there is nothing to fade from, so the animation starts at
    // full strength.
    t.mixDuration = t.previous ? duration : 0;
    return true;
}

void AnimationState::ClearLayer(int layer) {
    // Drops the layer's weight along with its animation, so GetLayerWeight reads 1 again.
    tracks_.erase(layer);
}

void AnimationState::SetLayerWeight(int layer, float weight) {
    // Creates the track if needed, so a weight can be set before any animation. NaN and infinities
    // become 0, because clamp alone would let NaN through.
    tracks_[layer].weight = std::clamp(std::isfinite(weight) ? weight : 0.f, 0.f, 1.f);
}

float AnimationState::GetLayerWeight(int layer) const {
    auto it = tracks_.find(layer);
    return it == tracks_.end() ? 1.f : it->second.weight;
}

const AnimationState::Track* AnimationState::GetTrack(int layer) const {
    auto it = tracks_.find(layer);
    return it == tracks_.end() ? nullptr : &it->second;
}

// Moves the clocks only; nothing is visible until Apply. The outgoing animation keeps playing
// during the fade and is dropped when the fade ends, which with a mix of 0 is the first call.
void AnimationState::Update(float dt) {
    for (auto& [layer, t] : tracks_) {
        t.time += dt;
        if (t.previous) {
            t.previousTime += dt;
            t.mixTime += dt;
            if (t.mixTime >= t.mixDuration) t.previous = nullptr;
        }
    }
}

// Starts from the setup pose on each call and lays the tracks over it one by one, so bone values
// set by hand are overwritten, even with no track at all. The skeleton must use the same data
// object, as the timelines hold indices into it.
void AnimationState::Apply(Skeleton& skeleton) const {
    if (skeleton.Data() != data_) return;
    std::vector<Pose> current(skeleton.bones.size());
    for (size_t i = 0; i < current.size(); ++i) {
        const BoneData& s = *skeleton.bones[i].data;
        current[i] = {s.x, s.y, s.rotation, s.scaleX, s.scaleY};
    }
    for (const auto& [layer, t] : tracks_) {
        float weight = std::clamp(t.weight, 0.f, 1.f);
        // Written as !(weight > 0) so that a NaN weight is skipped as well.
        if (!t.animation || !(weight > 0)) continue;
        // Starts from the result of the tracks before, which stays in place wherever this
        // animation has no keys.
        std::vector<Pose> next = current;
        Pose1(*t.animation, LocalTime(*t.animation, t.time, t.loop), skeleton.bones, next);
        if (t.previous && t.mixDuration > 0) {
            // The outgoing pose is built on the same base as the new one, so the fade touches only
            // what the two animations set differently.
            std::vector<Pose> old = current;
            Pose1(*t.previous, LocalTime(*t.previous, t.previousTime, t.previousLoop), skeleton.bones, old);
            Blend(old, next, t.MixWeight());
            // The outgoing slots go first, so the new animation's keys override them where both
            // have one in force.
            if (weight >= 0.5f)
                ApplySlots(*t.previous, LocalTime(*t.previous, t.previousTime, t.previousLoop), skeleton);
        }
        if (weight >= 0.5f) ApplySlots(*t.animation, LocalTime(*t.animation, t.time, t.loop), skeleton);
        // Mixes the finished layer with the result below it: at weight 0.25, an x of 10 below and
        // 20 here gives 12.5.
        if (weight < 1) Blend(current, next, weight);
        current = std::move(next);
    }
    for (size_t i = 0; i < current.size(); ++i) {
        // Written back only after all layers are mixed, since Pose1 and Blend work on the copies.
        Bone& b = skeleton.bones[i];
        b.x = current[i].x;
        b.y = current[i].y;
        b.rotation = current[i].rotation;
        b.scaleX = current[i].scaleX;
        b.scaleY = current[i].scaleY;
    }
}

}  // namespace engine
