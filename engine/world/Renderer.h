#pragma once
// What draws in the world: sprites and meshes, in sorting order, with a material.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/world/Geometry.h"
#include "engine/world/Material.h"
#include "engine/world/Sprite.h"

namespace engine {

class Renderer : public Behaviour {
public:
    int sortingOrder = 0;
    int sortingLayerID = 0;
    std::string sortingLayerName = "Default";
    // The material shared with others; Material() makes this renderer's own copy on first use.
    std::shared_ptr<Material> sharedMaterial;
    std::shared_ptr<Material> GetMaterial();
    void SetMaterial(std::shared_ptr<Material> m) { sharedMaterial = std::move(m); }
    // The world-space box of what it draws.
    virtual Bounds GetBounds() const = 0;
    bool IsVisible() const;

    // Every live renderer, for the renderer and the scene helpers.
    static std::vector<Renderer*> All();

protected:
    Renderer();
    ~Renderer() override;

private:
    bool ownMaterial_ = false;
};

class SpriteRenderer : public Renderer {
public:
    const char* TypeName() const override { return "SpriteRenderer"; }
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    Bounds GetBounds() const override;
};

struct Mesh {
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<int> triangles;
    Bounds LocalBounds() const;
};

class MeshFilter : public Component {
public:
    const char* TypeName() const override { return "MeshFilter"; }
    std::shared_ptr<Mesh> mesh;
};

class MeshRenderer : public Renderer {
public:
    const char* TypeName() const override { return "MeshRenderer"; }
    Bounds GetBounds() const override;
};

}  // namespace engine
