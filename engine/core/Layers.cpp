/*
 * Keeps the process-wide tag list and layer-name table that Tags and LayerMask read and edit, both
 * starting from built-in defaults that each Reset restores. Layer names resolve to indexes by a
 * linear search, and GetMask turns those indexes into bits.
 */
#include "engine/core/Layers.h"

#include <algorithm>
#include <array>

#include "engine/core/Debug.h"

namespace engine {
namespace {
const std::vector<std::string> kBuiltInTags = {"Untagged",   "Respawn", "Finish",        "EditorOnly",
                                               "MainCamera", "Player",  "GameController"};
std::vector<std::string> g_tags = kBuiltInTags;

std::array<std::string, LayerMask::Count> DefaultLayers() {
    std::array<std::string, LayerMask::Count> a{};
    a[0] = "Default";
    a[1] = "TransparentFX";
    a[2] = "Ignore Raycast";
    a[4] = "Water";
    a[5] = "UI";
    return a;
}
std::array<std::string, LayerMask::Count> g_layers = DefaultLayers();
}  // namespace

void Tags::Add(const std::string& tag) {
    if (!tag.empty() && !IsDefined(tag)) g_tags.push_back(tag);
}
bool Tags::IsDefined(const std::string& tag) {
    return std::find(g_tags.begin(), g_tags.end(), tag) != g_tags.end();
}
std::vector<std::string> Tags::All() {
    return g_tags;
}
void Tags::Reset() {
    g_tags = kBuiltInTags;
}

int LayerMask::NameToLayer(const std::string& name) {
    // Unnamed layers hold empty strings, so without this check an empty name would match index 3
    // in the default table.
    if (name.empty()) return -1;
    // When two layers share a name, the lowest index wins.
    for (int i = 0; i < Count; ++i)
        if (g_layers[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    return layer >= 0 && layer < Count ? g_layers[layer] : std::string();
}

void LayerMask::SetLayerName(int layer, const std::string& name) {
    if (layer < 0 || layer >= Count) {
        Debug::LogError("Layer index out of range: " + std::to_string(layer));
        return;
    }
    g_layers[layer] = name;
}

int LayerMask::GetMask(std::initializer_list<std::string> names) {
    int mask = 0;
    for (const auto& n : names) {
        int l = NameToLayer(n);
        // Unknown names add no bit. "Default" and "UI" give 1 | 32 = 33; layer 31 sets the sign
        // bit, so a valid mask can be negative.
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}

void LayerMask::Reset() {
    g_layers = DefaultLayers();
}

}  // namespace engine
