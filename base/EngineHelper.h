#pragma once
// Static helpers over the scene graph (finding, making and attaching objects, world bounds, layers,
// shaders) and small pure functions of 2D geometry, colour and fast math.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/world/Geometry.h"

namespace engine {
class Shader;
}

namespace ARDEO {

class EngineHelper {
public:
    // The first direct child of that exact name; null when none or the parent is null.
    static engine::GameObject* FindObjectByName(engine::GameObject* parent, const std::string& name);
    // Direct children first, then each child's subtree in child order: an earlier child's whole subtree
    // wins over a later child.
    static engine::GameObject* FindObjectByNameInAllChildren(engine::GameObject* parent,
                                                             const std::string& name);
    template <class T>
    static T* FindComponent(engine::GameObject* go, const std::string& name) {
        engine::GameObject* found = FindObjectByNameInAllChildren(go, name);
        return found ? found->GetComponent<T>() : nullptr;
    }

    // A new object made from the template at a resource path: at the scene root, under a parent (its
    // local placement kept), or under a parent at a world position and rotation. Null (logged) when there
    // is no resource, it is no template, or a parent form gets no parent.
    static engine::GameObject* InstantiatePrefab(const std::string& path);
    static engine::GameObject* InstantiatePrefab(const std::string& path, engine::GameObject* parent);
    static engine::GameObject* InstantiatePrefab(const std::string& path, engine::Vector3 position,
                                                 engine::Quaternion rotation, engine::GameObject* parent);
    static engine::GameObject* InstantiateDump(const std::string& path, engine::GameObject* parent);

    // Puts child under parent with a reset local transform; the child alone (not its descendants) takes
    // the parent's layer when asked. Returns the child; null (logged) when either is missing.
    static engine::GameObject* AddChild(engine::GameObject* parent, engine::GameObject* child,
                                        bool layerFollowsParent);

    // The world box of the object's mesh (or its position when it has none) and of its active
    // descendants. An object inactive in the hierarchy gives the empty box at the origin.
    static engine::Bounds CalcObjectBoundsInWorld(engine::GameObject* go);

    // Bit n for layer n of each name; a name that is no layer sets bit 31.
    static int32_t CalcLayer(const std::vector<std::string>& layerNames);
    // Every renderer on the object and its active descendants moves its object to the named layer.
    static void SetAllRenderersLayer(engine::GameObject* go, const std::string& layerName);
    // Each renderer of the subtree (inactive ones too) that has a material gets the shader on its own
    // material instance.
    static void SetShader(engine::GameObject* go, std::shared_ptr<engine::Shader> shader);

    // True when the closest point of the segment A-B to the point is the foot of the perpendicular,
    // false when it is an end point. A segment of zero length answers its single point, false.
    static bool ClosestPointOnLine(engine::Vector2 end1, engine::Vector2 end2, engine::Vector2 point,
                                   engine::Vector2& closestPoint, float& distance);
    // Signed degrees from `from` to `to`, positive counter-clockwise; parallel gives -0, opposite -180.
    static float CalcIncludedAngle(engine::Vector2 from, engine::Vector2 to);
    // The same on the horizontal plane (x, z).
    static float CalcIncludedAngle(engine::Vector3 from, engine::Vector3 to);
    // Even-odd rule; an empty polygon holds nothing.
    static bool IsPointInPoly(engine::Vector2 point, std::span<const engine::Vector2> polygon);
    // Zero on the line through start and end; positive on its left, negative on its right.
    static float IsPointOnLine(engine::Vector2 point, engine::Vector2 start, engine::Vector2 end);
    // Where the line through p1, p2 meets the line through p3, p4; nullopt for parallel or coincident
    // lines (and lines given by one point twice).
    static std::optional<engine::Vector2> CalcLineIntersection(engine::Vector2 p1, engine::Vector2 p2,
                                                               engine::Vector2 p3, engine::Vector2 p4);
    // One pass of dropping corners whose cross value is below the tolerance (see the .cpp for the
    // walk's exact stopping rule). Empty (logged) for an empty input; else at least one point.
    static std::vector<engine::Vector2> OptimizePolygon(std::span<const engine::Vector2> input,
                                                        float tolerance);
    // The value clamped to min..max, overshooting by at most |bufferFactor| x range along a quarter sine,
    // reached when the overshoot is range x damping.
    static float Clamp(float value, float min, float max, float bufferFactor, float damping);

    // Sine and cosine of whole degrees from a table (fractions dropped toward zero); NaN for a
    // non-finite angle.
    static float HighPerformanceSin(float angle);
    static float HighPerformanceCos(float angle);
    // Approximate square root (one Newton step on the inverse root); for x >= 0.
    static float Sqrt(float x);

    // The fully saturated, full-brightness colour of a hue in degrees (its magnitude, modulo 360).
    static engine::Color Hue2RGB(int32_t hue, float alpha);
    // The hue of a colour, 0 up to 360; 0 for greys. Alpha is ignored.
    static float RGB2Hue(engine::Color color);
};

}  // namespace ARDEO
