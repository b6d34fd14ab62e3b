#pragma once
// Base of every engine object: a run-unique instance id that is never reused, so that a Ref can tell a
// live object from a destroyed one without holding it.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

namespace detail {
// Per slot of the live table, a counter that moves on whenever the slot's object comes or goes, so a
// handle made while the object lived tells it is gone with one array read.
// Never freed, so objects that outlive static destruction can still leave it.
inline std::vector<uint32_t>& g_slotGenerations = *new std::vector<uint32_t>{0};
}  // namespace detail

// Names one object's life: the slot it holds and the slot's counter when it got it.
struct ObjectHandle {
    uint32_t slot = 0;  // 0: none
    uint32_t generation = 0;
    bool Alive() const { return slot != 0 && detail::g_slotGenerations[slot] == generation; }
};

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t GetInstanceID() const { return instanceId_; }
    ObjectHandle Handle() const { return handle_; }
    // True once Destroy or DestroyImmediate has been asked for this object.
    bool IsDestroying() const { return destroying_; }

    std::string name;

    // Deferred to the end of the frame (or after `delay` seconds of game time).
    static void Destroy(Object* obj, float delay = 0.0f);
    static void DestroyImmediate(Object* obj);
    // Keeps a root object (or the root object of a component) across scene loads.
    static void DontDestroyOnLoad(Object* obj);

protected:
    Object();
    friend class World;
    bool destroying_ = false;

private:
    friend class ObjectDB;
    uint64_t instanceId_ = 0;
    ObjectHandle handle_;
};

// The table of live objects: the one place that knows whether an id is still alive.
class ObjectDB {
public:
    static Object* Find(uint64_t id);
    static bool IsAlive(uint64_t id) { return Find(id) != nullptr; }
    static size_t Count();

private:
    friend class Object;
    friend class World;
    static uint64_t Register(Object* obj);
    // Safe to call more than once.
    static void Unregister(Object* obj);
};

}  // namespace engine
