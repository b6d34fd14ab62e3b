/*
 * Holds an object's components, its place in the transform tree and the typed lookups over both.
 * Lookups test each component with dynamic_cast, then recurse through child transforms or climb
 * the parents, and the scene-wide searches repeat this from each root. The same templates on
 * Component forward to the object that owns it. Transform.h and SceneManager.h are included
 * part-way down because the template bodies after them need those types complete, so the order of
 * the sections matters.
 */
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class Transform;
class Scene;

// The constructor is private, so code outside gets objects from New or NewWith, and World does the
// building.
class GameObject final : public Object {
public:
    ~GameObject() override;

    // Makes an object in the active scene, or under `parent` (keeping its local placement at zero).
    static GameObject* New(const std::string& name = "GameObject", Transform* parent = nullptr);
    // The same with a transform of another kind (a rect transform for UI).
    template <class TTransform>
    static GameObject* NewWith(const std::string& name, Transform* parent = nullptr);

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    const std::string& Tag() const { return tag_; }
    // Only tags known to Tags may be set; another one is logged and ignored.
    void SetTag(const std::string& tag);
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        // Done here because the concrete type T is still known; AttachComponent receives only a
        // Component pointer.
        NoteHooks(raw);
        // Ownership passes to the object, and the caller keeps a plain pointer that it must not
        // delete.
        AttachComponent(std::move(c));
        return raw;
    }
    Component* AttachComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        // T can be a base class or an interface, since the cast decides the match. With several
        // matches the earliest in the list wins, and components being destroyed are passed over.
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    // Every component in order, the transform first.
    std::vector<Component*> Components() const;
    Component* GetComponentByTypeName(const std::string& typeName) const;

    // Immediate delivery to this object's behaviours (even disabled ones, as the runtime does).
    bool SendMessage(const std::string& method, const std::string& arg = "");
    // The same for this object and its active descendants.
    void BroadcastMessage(const std::string& method, const std::string& arg = "");

    // Among active objects of the loaded scenes; a name with '/' is a path from a root.
    static GameObject* Find(const std::string& nameOrPath);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

private:
    friend class World;
    explicit GameObject(std::string name);
    void ReplaceTransform(std::unique_ptr<Transform> replacement);

    // Owns the components. The order matters, because the single lookups return the first match.
    std::vector<std::unique_ptr<Component>> components_;
    // A non-owning shortcut to the transform, which spares a search through the list.
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    // The starting tag is set directly, without the check that SetTag makes against the known
    // tags.
    std::string tag_ = "Untagged";
    int layer_ = 0;
    // The object's own switch only. Whether it is really active depends on its ancestors too, see
    // ActiveInHierarchy.
    bool activeSelf_ = true;
};

// Finds every component of a type among the active objects of the loaded scenes.
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

}  // namespace engine

#include "engine/core/Transform.h"

namespace engine {

template <class TTransform>
GameObject* GameObject::NewWith(const std::string& name, Transform* parent) {
    GameObject* go = New(name, parent);
    // New has already given the object a transform, so it is swapped only when it is not of the
    // wanted kind. Take the transform from the returned object, after the swap.
    if (!dynamic_cast<TTransform*>(go->transform_)) go->ReplaceTransform(std::make_unique<TTransform>());
    return go;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    // Each recursive call repeats this test, so an inactive child cuts off its whole branch unless
    // includeInactive is set.
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    // The object itself counts as part of the search and comes first. Then each child's branch is
    // searched to the bottom before the next child, so a deep match under the first child beats a
    // direct match on the second.
    if (T* t = GetComponent<T>()) return t;
    for (int i = 0; i < transform_->ChildCount(); ++i)
        if (T* t = transform_->GetChild(i)->gameObject()->GetComponentInChildren<T>(includeInactive))
            return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !ActiveInHierarchy()) return out;
    // Results come out in the same order the single lookup searches: own components, then each
    // child's branch in turn.
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (int i = 0; i < transform_->ChildCount(); ++i)
        for (T* t : transform_->GetChild(i)->gameObject()->GetComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    // Starts at the object itself and climbs to the root. Active state is not looked at, so a
    // component on an inactive parent is found too.
    for (Transform* t = transform_; t; t = t->Parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    // gameObject_ is null until the component is attached, and AddComponent constructs the
    // component before attaching it. These lookups therefore must not be used in a component's
    // constructor. The same holds for the four forwards below.
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine

#include "engine/core/SceneManager.h"

namespace engine {

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    // Results are grouped by scene, then by root, and within a root parents come before their
    // children. The pointers are not owned by the caller.
    for (Scene* s : SceneManager::LoadedScenes())
        for (GameObject* root : s->GetRootGameObjects())
            for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
    // Stops at the first hit without building a list, so it is the cheaper choice when one object
    // is enough. Gives null when no scene has a match.
    for (Scene* s : SceneManager::LoadedScenes())
        for (GameObject* root : s->GetRootGameObjects())
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

}  // namespace engine
