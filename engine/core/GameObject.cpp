/*
 * Implements the non-template side of a scene object: tag and layer checks, active state, messages
 * by method name, and searches through the loaded scenes. Creation, activation, attaching and
 * transform replacement are handed to World. Searches start at each scene's roots and go down the
 * transform tree, parents before children. Message handlers can destroy objects, so receivers are
 * held through Ref and checked again before each call.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Debug.h"
#include "engine/core/Layers.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string n) {
    name = std::move(n);
}

GameObject::~GameObject() = default;

GameObject* GameObject::New(const std::string& name, Transform* parent) {
    return World::CreateGameObject(name, parent);
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement) {
    World::ReplaceTransform(this, std::move(replacement));
}

void GameObject::SetTag(const std::string& tag) {
    // A rejected tag leaves the previous one in place.
    if (!Tags::IsDefined(tag)) {
        Debug::LogError("Tag: " + tag + " is not defined");
        return;
    }
    tag_ = tag;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= LayerMask::Count) {
        Debug::LogError("A layer must be in [0, 31]: " + std::to_string(layer));
        return;
    }
    layer_ = layer;
}

bool GameObject::ActiveInHierarchy() const {
    // One switched-off ancestor is enough to make the object inactive, whatever its own flag says.
    // The destroying state is read from this object alone.
    for (const Transform* t = transform_; t; t = t->Parent())
        if (!t->gameObject()->activeSelf_) return false;
    return !IsDestroying();
}

void GameObject::SetActive(bool active) {
    World::SetActive(this, active);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    World::AttachComponent(this, std::move(component));
    return raw && ObjectDB::IsAlive(raw->GetInstanceID()) ? raw : nullptr;
}

std::vector<Component*> GameObject::Components() const {
    std::vector<Component*> out;
    out.reserve(components_.size());
    for (const auto& c : components_)
        if (!c->IsDestroying()) out.push_back(c.get());
    return out;
}

Component* GameObject::GetComponentByTypeName(const std::string& typeName) const {
    // Compares the registered name exactly, so asking for a base type does not find a derived one,
    // unlike GetComponent with its dynamic_cast.
    for (const auto& c : components_)
        if (!c->IsDestroying() && typeName == c->TypeName()) return c.get();
    return nullptr;
}

bool GameObject::SendMessage(const std::string& method, const std::string& arg) {
    // Receivers are collected before the first call, because a handler may add or remove
    // components and so invalidate a loop over components_.
    std::vector<Ref<MonoBehaviour>> targets;
    for (const auto& c : components_)
        if (auto* mb = dynamic_cast<MonoBehaviour*>(c.get()); mb && mb->HasMessage(method))
            targets.emplace_back(mb);
    bool received = false;
    for (auto& t : targets)
        if (MonoBehaviour* mb = t.Get(); mb && !mb->IsDestroying())
            received |= mb->ReceiveMessage(method, arg);
    return received;
}

void GameObject::BroadcastMessage(const std::string& method, const std::string& arg) {
    if (!ActiveInHierarchy()) return;
    // The children are noted before this object's own handlers run, so a child that a handler adds
    // here is not reached by this call. Inactive children are stopped by the check at the top of
    // their own call.
    std::vector<Ref<GameObject>> children;
    for (int i = 0; i < transform_->ChildCount(); ++i)
        children.emplace_back(transform_->GetChild(i)->gameObject());
    Ref<GameObject> self(this);
    SendMessage(method, arg);
    // A handler may have destroyed this object, and then the broadcast ends without reaching the
    // children.
    if (!self) return;
    for (auto& c : children)
        if (c) c->BroadcastMessage(method, arg);
}

namespace {
GameObject* FindIn(Transform* t, const std::string& name) {
    GameObject* go = t->gameObject();
    // Checking the object's own flag is enough, because the walk starts at a root and turns back
    // at the first inactive object. The whole branch below it is skipped.
    if (!go->ActiveSelf() || go->IsDestroying()) return nullptr;
    if (go->name == name) return go;
    for (int i = 0; i < t->ChildCount(); ++i)
        if (GameObject* hit = FindIn(t->GetChild(i), name)) return hit;
    return nullptr;
}

template <class Fn>
void WalkActive(Transform* t, Fn&& fn) {
    GameObject* go = t->gameObject();
    if (!go->ActiveSelf() || go->IsDestroying()) return;
    fn(go);
    for (int i = 0; i < t->ChildCount(); ++i) WalkActive(t->GetChild(i), fn);
}
}  // namespace

GameObject* GameObject::Find(const std::string& nameOrPath) {
    if (nameOrPath.find('/') != std::string::npos) {
        // "/Canvas/Panel/Button" gives the root name "Canvas" and the rest "Panel/Button".
        // "/Canvas" leaves the rest empty, and the root itself is the result.
        std::string path = nameOrPath[0] == '/' ? nameOrPath.substr(1) : nameOrPath;
        size_t slash = path.find('/');
        std::string rootName = path.substr(0, slash);
        std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
        for (Scene* s : SceneManager::LoadedScenes())
            for (GameObject* root : s->GetRootGameObjects()) {
                // Roots may share a name, so when the path fails under one the loop goes on to the
                // next.
                if (root->name != rootName || !root->ActiveSelf()) continue;
                Transform* t = rest.empty() ? root->transform() : root->transform()->Find(rest);
                // The root is known to be active, but objects further down the path may not be.
                if (t && t->gameObject()->ActiveInHierarchy()) return t->gameObject();
            }
        return nullptr;
    }
    for (Scene* s : SceneManager::LoadedScenes())
        for (GameObject* root : s->GetRootGameObjects())
            if (GameObject* hit = FindIn(root->transform(), nameOrPath)) return hit;
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    // Walks all the loaded scenes even though only the first match is used, so it costs as much as
    // asking for the full list.
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (Scene* s : SceneManager::LoadedScenes())
        for (GameObject* root : s->GetRootGameObjects())
            WalkActive(root->transform(), [&](GameObject* go) {
                if (go->tag_ == tag) out.push_back(go);
            });
    return out;
}

}  // namespace engine
