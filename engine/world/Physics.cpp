/*
 * Casts rays against the live colliders, which add and remove themselves from a shared list. Each
 * collider takes the ray into its own space, tests its box there, and brings the hit back to
 * measure the distance in world units. Physics filters the colliders by state and layer and sorts
 * what was hit; Raycast is the nearest entry of RaycastAll.
 */
#include "engine/world/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
std::vector<Collider*> g_colliders;
}

Collider::Collider() {
    g_colliders.push_back(this);
}
Collider::~Collider() {
    std::erase(g_colliders, this);
}
std::vector<Collider*> Collider::All() {
    return g_colliders;
}

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, float* distance, Vector3* point) const {
    // Into the box's own space, where it is axis-aligned.
    Matrix4x4 toLocal = transform()->WorldToLocalMatrix();
    Vector3 o = toLocal.MultiplyPoint3x4(ray.origin);
    // A direction must not take the translation, so it goes through MultiplyVector and not the
    // point version.
    Vector3 d = toLocal.MultiplyVector(ray.direction);
    float len = d.Magnitude();
    if (len < 1e-12f) return false;
    Ray local(o, d);
    float t = 0;
    if (!Bounds(center, size).IntersectRay(local, &t)) return false;
    Vector3 worldPoint = transform()->TransformPoint(local.GetPoint(t));
    // Measured again in the world because scale changes lengths: at a uniform scale of 2, a local
    // distance of 3 is 6 here. From inside the box the hit is the ray's origin, at distance 0.
    float dist = Vector3::Distance(ray.origin, worldPoint);
    if (dist > maxDistance) return false;
    if (distance) *distance = dist;
    if (point) *point = worldPoint;
    return true;
}

Bounds BoxCollider::GetBounds() const {
    return TransformBounds(transform()->LocalToWorldMatrix(), Bounds(center, size));
}

bool BoxCollider2D::Raycast(const Ray& ray, float maxDistance, float* distance, Vector3* point) const {
    Matrix4x4 toLocal = transform()->WorldToLocalMatrix();
    Vector3 o = toLocal.MultiplyPoint3x4(ray.origin);
    Vector3 d = toLocal.MultiplyVector(ray.direction);
    // The box lies in the local plane z = 0. A ray parallel to it gives no crossing, and a
    // negative t means the plane is behind the origin.
    if (std::fabs(d.z) < 1e-12f) return false;
    float t = -o.z / d.z;
    if (t < 0) return false;
    // d is not normalised here, which is fine because t was computed with the same d.
    Vector3 p = o + d * t;
    if (std::fabs(p.x - offset.x) > size.x / 2 || std::fabs(p.y - offset.y) > size.y / 2) return false;
    Vector3 worldPoint = transform()->TransformPoint(p);
    float dist = Vector3::Distance(ray.origin, worldPoint);
    if (dist > maxDistance) return false;
    if (distance) *distance = dist;
    if (point) *point = worldPoint;
    return true;
}

Bounds BoxCollider2D::GetBounds() const {
    Matrix4x4 m = transform()->LocalToWorldMatrix();
    // Starts from the transformed centre, which lies inside the result, then grows to the four
    // corners.
    Bounds out(m.MultiplyPoint3x4(offset), Vector3::Zero());
    for (int i = 0; i < 4; ++i)
        out.Encapsulate(m.MultiplyPoint3x4(
            {offset.x + (i & 1 ? size.x : -size.x) / 2, offset.y + (i & 2 ? size.y : -size.y) / 2, 0}));
    return out;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    for (Collider* c : g_colliders) {
        if (!c->IsActiveAndEnabled() || c->IsDestroying()) continue;
        // Layer 5 tests bit 32 of the mask.
        if ((layerMask & (1 << c->gameObject()->Layer())) == 0) continue;
        RaycastHit h;
        if (c->Raycast(ray, maxDistance, &h.distance, &h.point)) {
            h.collider = c;
            hits.push_back(h);
        }
    }
    // Nearest first; at equal distances the collider constructed earlier comes first.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    auto hits = RaycastAll(ray, maxDistance, layerMask);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

}  // namespace engine
