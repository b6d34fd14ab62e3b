#pragma once
// Live objects from templates, and copies of live objects. The whole tree is made and its references
// resolved first; Awake and OnEnable of its active components run before Instantiate returns. The copy's
// root is named like the original with "(Clone)" after it. Under a parent the local placement is kept.
#include <concepts>
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {

class GameObject;
class Template;
class Transform;

GameObject* Instantiate(const Template& tpl, Transform* parent = nullptr);
// Null (logged) for a null template.
GameObject* Instantiate(const std::shared_ptr<Template>& tpl, Transform* parent = nullptr);
// Loads the template through Resources; null (logged) when there is none.
GameObject* InstantiatePath(const std::string& path, Transform* parent = nullptr);

// A copy of a live object and its subtree: components are written out and read back through their
// registered fields. References to objects inside the subtree point at the copy's objects; those to
// objects outside it keep their targets. Components of unregistered types are left out (logged).
// Without a parent the copy takes the original's world placement.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
// Copies the component's object; answers the copy's component made from `original`.
Component* InstantiateComponent(Component* original, Transform* parent = nullptr);

template <class T>
requires std::derived_from<T, Component> T* Instantiate(T* original, Transform* parent = nullptr) {
    return dynamic_cast<T*>(InstantiateComponent(original, parent));
}

}  // namespace engine
