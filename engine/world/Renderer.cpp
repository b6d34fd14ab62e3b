/*
 * Keeps the list of live renderers and works out the world boxes of sprites and meshes.
 * Constructors and destructors maintain the list, and All hands out a copy. The GetBounds methods
 * build a local box first and then move it through the object's matrix.
 */
#include "engine/world/Renderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
std::vector<Renderer*> g_renderers;

Bounds WorldBoundsOf(const Transform* t, const Bounds& local) {
    return TransformBounds(t->LocalToWorldMatrix(), local);
}
}  // namespace

Renderer::Renderer() {
    g_renderers.push_back(this);
}
Renderer::~Renderer() {
    // Without this, All would hand out a dangling pointer.
    std::erase(g_renderers, this);
}

std::vector<Renderer*> Renderer::All() {
    return g_renderers;
}

// The first call replaces the shared material with a private copy, or a new one if there was none,
// so edits do not reach other renderers. Later calls return that same object.
std::shared_ptr<Material> Renderer::GetMaterial() {
    if (!ownMaterial_) {
        sharedMaterial =
            sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
        ownMaterial_ = true;
    }
    return sharedMaterial;
}

bool Renderer::IsVisible() const {
    return Enabled() && gameObject() && gameObject()->ActiveInHierarchy();
}

Bounds SpriteRenderer::GetBounds() const {
    if (!sprite) return Bounds(transform()->Position(), Vector3::Zero());
    Vector2 size = sprite->WorldSize();
    Vector2 pivot = sprite->pivot / sprite->pixelsPerUnit;
    // The pivot is the local origin. A 1 x 2 unit sprite with its pivot at the bottom left has its
    // centre at (0.5, 1); flipX mirrors it about the pivot to (-0.5, 1).
    Vector3 center{size.x / 2 - pivot.x, size.y / 2 - pivot.y, 0};
    if (flipX) center.x = -center.x;
    if (flipY) center.y = -center.y;
    return WorldBoundsOf(transform(), Bounds(center, {size.x, size.y, 0}));
}

Bounds Mesh::LocalBounds() const {
    if (vertices.empty()) return {};
    // Starts at a vertex, since an empty box at the origin would stretch the result to include the
    // origin.
    Bounds b(vertices[0], Vector3::Zero());
    for (const auto& v : vertices) b.Encapsulate(v);
    return b;
}

Bounds MeshRenderer::GetBounds() const {
    auto* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->mesh) return Bounds(transform()->Position(), Vector3::Zero());
    return WorldBoundsOf(transform(), filter->mesh->LocalBounds());
}

void Renderer::RendererFields(FieldVisitor& f) {
    f.Field("sortingOrder", sortingOrder);
    f.Field("sortingLayerID", sortingLayerID);
    f.Field("sortingLayerName", sortingLayerName);
    f.Field("sharedMaterial", sharedMaterial);
}

void SpriteRenderer::Fields(FieldVisitor& f) {
    RendererFields(f);
    f.Field("sprite", sprite);
    f.Field("color", color);
    f.Field("flipX", flipX);
    f.Field("flipY", flipY);
}

void Mesh::Fields(FieldVisitor& f) {
    f.Field("name", name);
    f.Field("vertices", vertices);
    f.Field("uv", uv);
    f.Field("colors", colors);
    f.Field("triangles", triangles);
}

void MeshFilter::Fields(FieldVisitor& f) {
    // Visits a copy, because the mesh may be shared with other filters and reading must not change
    // theirs.
    Mesh data = mesh ? *mesh : Mesh{};
    f.Field("mesh", data);
    // Filters that read the mesh they already had keep sharing it.
    if (f.IsReading() && !(mesh ? data == *mesh : data == Mesh{}))
        mesh = std::make_shared<Mesh>(std::move(data));
}

}  // namespace engine
