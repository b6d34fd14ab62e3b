#pragma once
// The engine's ownership of scene objects and the rules of their lifecycle hooks. Game code goes through
// GameObject, Component and SceneManager; the engine's own modules use this directly.
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Object;
class GameObject;
class Component;
class MonoBehaviour;
class Scene;
class Transform;

class World {
public:
    // While one lives, Awake and OnEnable of new components wait until it ends (templates are built
    // whole first, so that Awake sees resolved references).
    class DeferAwake {
    public:
        DeferAwake();
        ~DeferAwake();
        DeferAwake(const DeferAwake&) = delete;
        DeferAwake& operator=(const DeferAwake&) = delete;
    };

    static GameObject* CreateGameObject(const std::string& name, Transform* parent);
    static void AttachComponent(GameObject* go, std::unique_ptr<Component> c);
    static void SetActive(GameObject* go, bool active);
    static void SetEnabled(Component* c, bool enabled);
    static void SetParent(Transform* child, Transform* parent, bool worldPositionStays);
    static void MoveToScene(GameObject* root, Scene* scene);

    static void Destroy(Object* obj, float delay);
    static void DestroyImmediate(Object* obj);

    // Calls a hook, logging what it throws.
    template <class Fn>
    static bool SafeCall(const Object* who, const char* hook, Fn&& fn) {
        try {
            fn();
            return true;
        } catch (const std::exception& e) {
            LogHookFailure(who, hook, e.what());
        } catch (...) {
            LogHookFailure(who, hook, nullptr);
        }
        return false;
    }

    // Frame phases.
    static void RunStarts();
    static void RunUpdates();
    static void RunLateUpdates();
    static void RunDeferredDestroys();
    static void ForEachActiveBehaviour(const std::function<void(MonoBehaviour*)>& fn);
    static void OverlayDraw(void* context);

    static size_t ObjectCount();
    static void DestroyAll();
    static void Reset();
    static void ReplaceTransform(GameObject* go, std::unique_ptr<Transform> replacement);
    static void SetSceneRecursive(GameObject* go, Scene* scene);

    // Marks an object destroyed and drops it from the live table.
    static void Forget(Object* o);

private:
    static void LogHookFailure(const Object* who, const char* hook, const char* what);
    static void TryAwake(MonoBehaviour* mb);
    static void Enable(MonoBehaviour* mb);
    static void Disable(MonoBehaviour* mb);
    static void Register(MonoBehaviour* mb);
    static void Unregister(MonoBehaviour* mb);
    static void Propagate(GameObject* go, bool nowActive);
    static void Bury(GameObject* go);
    static void DetachFromParentOrScene(GameObject* go);
};

}  // namespace engine
