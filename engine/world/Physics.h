#pragma once
// Box colliders and ray casts against them.
#include <vector>

#include "engine/core/Component.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/world/Geometry.h"

namespace engine {

class Collider : public Behaviour {
public:
    // The hit distance along the ray, when it hits.
    virtual bool Raycast(const Ray& ray, float maxDistance, float* distance, Vector3* point) const = 0;
    virtual Bounds GetBounds() const = 0;
    bool isTrigger = false;
    static std::vector<Collider*> All();

protected:
    Collider();
    ~Collider() override;
};

class BoxCollider : public Collider {
public:
    ENGINE_COMPONENT(BoxCollider)
    Vector3 center;
    Vector3 size = Vector3::One();
    void Fields(FieldVisitor& f) {
        f.Field("isTrigger", isTrigger);
        f.Field("center", center);
        f.Field("size", size);
    }
    bool Raycast(const Ray& ray, float maxDistance, float* distance, Vector3* point) const override;
    Bounds GetBounds() const override;
};

// A flat box in the x-y plane, hit wherever a ray crosses its plane inside it.
class BoxCollider2D : public Collider {
public:
    ENGINE_COMPONENT(BoxCollider2D)
    Vector2 offset;
    Vector2 size = Vector2::One();
    void Fields(FieldVisitor& f) {
        f.Field("isTrigger", isTrigger);
        f.Field("offset", offset);
        f.Field("size", size);
    }
    bool Raycast(const Ray& ray, float maxDistance, float* distance, Vector3* point) const override;
    Bounds GetBounds() const override;
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    float distance = 0;
};

class Physics {
public:
    static constexpr int AllLayers = -1;
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1e30f,
                        int layerMask = AllLayers);
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = 1e30f,
                                              int layerMask = AllLayers);
};

}  // namespace engine
