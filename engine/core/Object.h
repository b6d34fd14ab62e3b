#pragma once
// Base of every engine object: a run-unique instance id that is never reused, so that a Ref can tell a
// live object from a destroyed one without holding it.
#include <cstdint>
#include <string>

namespace engine {

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t GetInstanceID() const { return instanceId_; }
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
    uint64_t instanceId_;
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
    static void Unregister(uint64_t id);
};

}  // namespace engine
