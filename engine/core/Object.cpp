#include "engine/core/Object.h"

#include <mutex>
#include <unordered_map>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// Ids are never reused in a run, so a stale id can never name a newer object.
uint64_t g_nextId = 0;
std::unordered_map<uint64_t, Object*> g_live;
}  // namespace

Object* ObjectDB::Find(uint64_t id) {
    if (id == 0) return nullptr;
    auto it = g_live.find(id);
    return it == g_live.end() ? nullptr : it->second;
}

size_t ObjectDB::Count() {
    return g_live.size();
}

uint64_t ObjectDB::Register(Object* obj) {
    uint64_t id = ++g_nextId;
    g_live.emplace(id, obj);
    return id;
}

void ObjectDB::Unregister(uint64_t id) {
    g_live.erase(id);
}

Object::Object() : instanceId_(ObjectDB::Register(this)) {}

Object::~Object() {
    ObjectDB::Unregister(instanceId_);
}

void Object::Destroy(Object* obj, float delay) {
    World::Destroy(obj, delay);
}

void Object::DestroyImmediate(Object* obj) {
    World::DestroyImmediate(obj);
}

void Object::DontDestroyOnLoad(Object* obj) {
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
    if (!go) return;
    if (go->transform()->Parent()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root objects: " + go->name);
        return;
    }
    World::MoveToScene(go, SceneManager::PersistentScene());
}

}  // namespace engine
