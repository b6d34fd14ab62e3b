#pragma once
// What draws in the world: sprites and meshes, in sorting order, with a material.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/resources/ComponentRegistry.h"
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
    // The fields every renderer saves.
    void RendererFields(FieldVisitor& f);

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
    ENGINE_COMPONENT(SpriteRenderer)
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    void Fields(FieldVisitor& f);
    Bounds GetBounds() const override;
};

struct Mesh {
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<int> triangles;
    Bounds LocalBounds() const;
    void Fields(FieldVisitor& f);
    bool operator==(const Mesh&) const = default;
};

class MeshFilter : public Component {
public:
    ENGINE_COMPONENT(MeshFilter)
    std::shared_ptr<Mesh> mesh;
    // The mesh is saved inline, as its vertices and triangles.
    void Fields(FieldVisitor& f);
};

class MeshRenderer : public Renderer {
public:
    ENGINE_COMPONENT(MeshRenderer)
    Bounds GetBounds() const override;
    void Fields(FieldVisitor& f) { RendererFields(f); }
};

}  // namespace engine
