/*
 * Stores a material's properties in four maps, one per value type, which the setters fill and the
 * getters read by name. Integers share the float map, and the main colour and texture are ordinary
 * entries under fixed names. A name may therefore exist in several maps at once with unrelated
 * values.
 */
#pragma once
// Materials and shaders as named property sets; the renderer reads the properties it knows.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/world/Texture2D.h"

namespace engine {

class Shader {
public:
    std::string name;
    // Finds a shader by name; any name is known (the renderer draws what it understands).
    static std::shared_ptr<Shader> Find(const std::string& name);
};

class Material {
public:
    Material() : Material(Shader::Find("Sprites/Default")) {}
    explicit Material(std::shared_ptr<Shader> s) : shader(std::move(s)) {}
    // Copies the property maps, so later sets on one material do not reach the other; the shader
    // and textures themselves stay shared.
    Material(const Material&) = default;

    std::string name;
    std::shared_ptr<Shader> shader;
    int renderQueue = 3000;

    bool HasProperty(const std::string& property) const;
    void SetFloat(const std::string& property, float value) { floats_[property] = value; }
    float GetFloat(const std::string& property) const;
    // Kept as a float, so whole numbers beyond 16777216 may be rounded. GetInt cuts off the
    // fraction: a float of 2.9 reads as 2.
    void SetInt(const std::string& property, int value) { SetFloat(property, static_cast<float>(value)); }
    int GetInt(const std::string& property) const { return static_cast<int>(GetFloat(property)); }
    void SetColor(const std::string& property, Color value) { colors_[property] = value; }
    Color GetColor(const std::string& property) const;
    void SetVector(const std::string& property, Vector4 value) { vectors_[property] = value; }
    Vector4 GetVector(const std::string& property) const;
    void SetTexture(const std::string& property, std::shared_ptr<Texture> value) {
        textures_[property] = std::move(value);
    }
    std::shared_ptr<Texture> GetTexture(const std::string& property) const;

    // White when unset, so that multiplying by it changes nothing, whereas GetColor would give
    // transparent black.
    Color color() const { return colors_.count("_Color") ? colors_.at("_Color") : Color::White(); }
    void SetColor(Color c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> MainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

    const std::map<std::string, float>& Floats() const { return floats_; }
    const std::map<std::string, Color>& Colors() const { return colors_; }

private:
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::map<std::string, Vector4> vectors_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
};

}  // namespace engine
