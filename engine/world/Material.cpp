/*
 * Looks up shaders by name and reads material properties. The getters use find, so asking for a
 * property that was not set returns a zero value or null and does not create it, which keeps
 * HasProperty truthful.
 */
#include "engine/world/Material.h"

#include <unordered_map>

namespace engine {

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    static std::unordered_map<std::string, std::shared_ptr<Shader>> shaders;
    // A reference to the map's slot, so filling it below registers the shader. Later calls with
    // the same name share that object.
    auto& s = shaders[name];
    if (!s) {
        s = std::make_shared<Shader>();
        s->name = name;
    }
    return s;
}

bool Material::HasProperty(const std::string& p) const {
    return floats_.count(p) || colors_.count(p) || vectors_.count(p) || textures_.count(p);
}

float Material::GetFloat(const std::string& p) const {
    auto it = floats_.find(p);
    return it == floats_.end() ? 0.0f : it->second;
}

Color Material::GetColor(const std::string& p) const {
    auto it = colors_.find(p);
    return it == colors_.end() ? Color(0, 0, 0, 0) : it->second;
}

Vector4 Material::GetVector(const std::string& p) const {
    auto it = vectors_.find(p);
    return it == vectors_.end() ? Vector4{} : it->second;
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& p) const {
    auto it = textures_.find(p);
    return it == textures_.end() ? nullptr : it->second;
}

}  // namespace engine
