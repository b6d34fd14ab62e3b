/*
 * Builds scene objects from templates, attaches and searches them, and walks their subtrees to
 * measure bounds or change layers and shaders. Each InstantiatePrefab form that takes a parent
 * checks it first, then loads through LoadTemplate, so a failure is logged there and comes back as
 * null. The deep search, the bounds and the shader change recurse over direct children through
 * Transform, while the renderer layer change relies on the engine's own component query. No state
 * is kept between calls.
 */
#include "base/EngineHelper.h"

#include <algorithm>
#include <array>

#include "engine/core/Debug.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/world/Material.h"
#include "engine/world/Renderer.h"

namespace ARDEO {
namespace {

using engine::GameObject;
using engine::Transform;

std::shared_ptr<engine::Template> LoadTemplate(const std::string& path) {
    // Existence is tested apart from the load, so a wrong path and a resource of another type give
    // two different messages.
    if (!engine::Resources::Exists(path)) {
        engine::Debug::LogError("EngineHelper.InstantiatePrefab: no resource at \"" + path + "\"");
        return nullptr;
    }
    auto tpl = engine::Resources::Load<engine::Template>(path);
    if (!tpl)
        engine::Debug::LogError("EngineHelper.InstantiatePrefab: \"" + path + "\" is not an object template");
    return tpl;
}

// Logs under the name of the calling operation, which leaves the caller only to return null.
bool HasParent(GameObject* parent, const char* operation) {
    if (parent) return true;
    engine::Debug::LogError(std::string("EngineHelper.") + operation + ": the parent is null");
    return false;
}

}  // namespace

GameObject* EngineHelper::FindObjectByName(GameObject* parent, const std::string& name) {
    if (!parent) return nullptr;
    Transform* t = parent->transform();
    for (int i = 0; i < t->ChildCount(); ++i)
        if (GameObject* child = t->GetChild(i)->gameObject(); child->name == name) return child;
    return nullptr;
}

GameObject* EngineHelper::FindObjectByNameInAllChildren(GameObject* parent, const std::string& name) {
    if (!parent) return nullptr;
    // With children A and B, where A holds another B of its own, a search for B returns the direct
    // child, although A comes first in child order.
    if (GameObject* direct = FindObjectByName(parent, name)) return direct;
    Transform* t = parent->transform();
    for (int i = 0; i < t->ChildCount(); ++i)
        if (GameObject* deeper = FindObjectByNameInAllChildren(t->GetChild(i)->gameObject(), name))
            return deeper;
    return nullptr;
}

GameObject* EngineHelper::InstantiatePrefab(const std::string& path) {
    auto tpl = LoadTemplate(path);
    return tpl ? engine::Instantiate(tpl) : nullptr;
}

GameObject* EngineHelper::InstantiatePrefab(const std::string& path, GameObject* parent) {
    if (!HasParent(parent, "InstantiatePrefab")) return nullptr;
    auto tpl = LoadTemplate(path);
    return tpl ? engine::Instantiate(tpl, parent->transform()) : nullptr;
}

GameObject* EngineHelper::InstantiatePrefab(const std::string& path, engine::Vector3 position,
                                            engine::Quaternion rotation, GameObject* parent) {
    if (!HasParent(parent, "InstantiatePrefab")) return nullptr;
    auto tpl = LoadTemplate(path);
    if (!tpl) return nullptr;
    // Awake waits until the object stands where it was asked for.
    engine::World::DeferAwake defer;
    GameObject* go = engine::Instantiate(tpl, parent->transform());
    if (go) {
        // The placement is written after the object has its parent, so the parent's own transform
        // does not shift the world position and rotation asked for.
        go->transform()->SetPosition(position);
        go->transform()->SetRotation(rotation);
    }
    return go;
}

GameObject* EngineHelper::InstantiateDump(const std::string& path, GameObject* parent) {
    return InstantiatePrefab(path, parent);
}

GameObject* EngineHelper::AddChild(GameObject* parent, GameObject* child, bool layerFollowsParent) {
    if (!HasParent(parent, "AddChild")) return nullptr;
    if (!child) {
        engine::Debug::LogError("EngineHelper.AddChild: the child is null");
        return nullptr;
    }
    if (layerFollowsParent) child->SetLayer(parent->Layer());
    Transform* t = child->transform();
    t->SetParent(parent->transform(), false);
    // The local values are written after the attachment, so whatever placement the child had
    // before, it ends up exactly on its new parent.
    t->SetLocalScale(engine::Vector3::One());
    t->SetLocalRotation(engine::Quaternion::Identity());
    t->SetLocalPosition(engine::Vector3::Zero());
    return child;
}

engine::Bounds EngineHelper::CalcObjectBoundsInWorld(GameObject* go) {
    if (!go || !go->ActiveInHierarchy()) return {};
    // Without a mesh this box keeps zero extents, and all eight corners below fall on the object's
    // position.
    engine::Bounds local;
    if (auto* filter = go->GetComponent<engine::MeshFilter>(); filter && filter->mesh)
        local = filter->mesh->LocalBounds();
    const engine::Matrix4x4 toWorld = go->transform()->LocalToWorldMatrix();
    const engine::Vector3 c = local.center, e = local.extents;
    engine::Vector3 mn, mx;
    // Bits 0, 1 and 2 of the corner number choose the sign along x, y and z: corner 5 (binary 101)
    // is +x, -y, +z. All eight are transformed because under a rotation any of them can become an
    // extreme of the world box.
    for (int corner = 0; corner < 8; ++corner) {
        engine::Vector3 p =
            toWorld.MultiplyPoint3x4({c.x + (corner & 1 ? e.x : -e.x), c.y + (corner & 2 ? e.y : -e.y),
                                      c.z + (corner & 4 ? e.z : -e.z)});
        // The first corner seeds both limits; starting from zero would pull the world origin into
        // the box.
        if (corner == 0) {
            mn = mx = p;
            continue;
        }
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z)};
    }
    engine::Bounds bounds;
    bounds.SetMinMax(mn, mx);
    Transform* t = go->transform();
    for (int i = 0; i < t->ChildCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        // An inactive child draws nothing: it must not stretch the box to the world origin.
        if (child->ActiveInHierarchy()) bounds.Encapsulate(CalcObjectBoundsInWorld(child));
    }
    return bounds;
}

int32_t EngineHelper::CalcLayer(const std::vector<std::string>& layerNames) {
    uint32_t mask = 0;
    for (const std::string& name : layerNames) {
        const int layer = engine::LayerMask::NameToLayer(name);
        // Masking keeps the shift within 0 to 31, where it is defined for 32 bits. Layer 5 adds
        // 32, and -1 turns into 31.
        mask |= 1u << (static_cast<uint32_t>(layer) & 31u);
    }
    // With bit 31 set the returned number is negative; its bits are still the mask.
    return static_cast<int32_t>(mask);
}

void EngineHelper::SetAllRenderersLayer(GameObject* go, const std::string& layerName) {
    if (!go) {
        engine::Debug::LogError("EngineHelper.SetAllRenderersLayer: the object is null");
        return;
    }
    const int layer = engine::LayerMask::NameToLayer(layerName);
    // The layer goes to the objects that carry a renderer; objects in between without one keep
    // their layer.
    for (engine::Renderer* renderer : go->GetComponentsInChildren<engine::Renderer>())
        renderer->gameObject()->SetLayer(layer);
}

void EngineHelper::SetShader(GameObject* go, std::shared_ptr<engine::Shader> shader) {
    if (!go) {
        engine::Debug::LogError("EngineHelper.SetShader: the object is null");
        return;
    }
    // GetMaterial gives this renderer an instance of its own, so other objects sharing the
    // material keep their shader. Testing sharedMaterial first passes over renderers that have no
    // material.
    if (auto* renderer = go->GetComponent<engine::Renderer>(); renderer && renderer->sharedMaterial)
        renderer->GetMaterial()->shader = shader;
    Transform* t = go->transform();
    for (int i = 0; i < t->ChildCount(); ++i) SetShader(t->GetChild(i)->gameObject(), shader);
}

}  // namespace ARDEO
