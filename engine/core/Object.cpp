/*
 * Gives each Object an id and a slot-plus-generation handle on construction and withdraws both on
 * destruction. The id map holds plain pointers and owns nothing. Destruction requests are
 * forwarded to World.
 */
#include "engine/core/Object.h"

#include <unordered_map>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// Ids are never reused in a run, so a stale id can never name a newer object.
uint64_t g_nextId = 0;
std::unordered_map<uint64_t, Object*> g_live;
std::vector<uint32_t> g_freeSlots;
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
    // Incrementing first makes 1 the first id, leaving 0 to mean no object.
    uint64_t id = ++g_nextId;
    obj->instanceId_ = id;
    g_live.emplace(id, obj);
    auto& generations = detail::g_slotGenerations;
    uint32_t slot;
    if (!g_freeSlots.empty()) {
        slot = g_freeSlots.back();
        g_freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(generations.size());
        generations.push_back(0);
    }
    // Generations rise on both registration and release: a fresh slot goes 0 to 1, becomes 2 when
    // freed and 3 when reused, so handles to the earlier occupant no longer match.
    obj->handle_ = {slot, ++generations[slot]};
    return id;
}

void ObjectDB::Unregister(Object* obj) {
    g_live.erase(obj->instanceId_);
    // A handle that is no longer alive leaves the slot alone, so its index is not put on the free
    // list twice.
    if (!obj->handle_.Alive()) return;
    ++detail::g_slotGenerations[obj->handle_.slot];
    g_freeSlots.push_back(obj->handle_.slot);
}

Object::Object() {
    ObjectDB::Register(this);
}

Object::~Object() {
    ObjectDB::Unregister(this);
}

void Object::Destroy(Object* obj, float delay) {
    World::Destroy(obj, delay);
}

void Object::DestroyImmediate(Object* obj) {
    World::DestroyImmediate(obj);
}

void Object::DontDestroyOnLoad(Object* obj) {
    GameObject* go = dynamic_cast<GameObject*>(obj);
    // A component stands for its game object; null or any other kind of object is ignored
    // silently.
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
