/*
 * Finds where a ray enters a box, and the box that encloses a transformed one, both from the min
 * and max corners.
 */
#include "engine/world/Geometry.h"

#include <cmath>
#include <limits>

namespace engine {

bool Bounds::IntersectRay(const Ray& ray, float* distance) const {
    // Starting at 0 rejects a box wholly behind the origin.
    float tmin = 0.0f, tmax = std::numeric_limits<float>::infinity();
    const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    Vector3 mnv = Min(), mxv = Max();
    const float mn[3] = {mnv.x, mnv.y, mnv.z}, mx[3] = {mxv.x, mxv.y, mxv.z};
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: dividing is no use, and the origin must already lie
        // between them.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < mn[i] || o[i] > mx[i]) return false;
            continue;
        }
        float t1 = (mn[i] - o[i]) / d[i], t2 = (mx[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        // For a box from -1 to 1 and a ray from z = -5 along +z, the z faces give 4 and 6, so the
        // distance is 4.
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (distance) *distance = tmin;
    return true;
}

Bounds TransformBounds(const Matrix4x4& m, const Bounds& local) {
    Vector3 mn = local.Min(), mx = local.Max();
    // Seeded with a real corner, since a default box would pull in the world origin.
    Bounds out(m.MultiplyPoint3x4(mn), Vector3::Zero());
    for (int i = 0; i < 8; ++i)
        out.Encapsulate(m.MultiplyPoint3x4({i & 1 ? mx.x : mn.x, i & 2 ? mx.y : mn.y, i & 4 ? mx.z : mn.z}));
    return out;
}

}  // namespace engine
