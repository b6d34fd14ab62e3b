#pragma once
// A component with the engine's hooks. The engine calls them; a hook that throws is logged and the
// frame goes on.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "engine/core/Component.h"

namespace engine {

class Routine;
class RoutineHandle;
template <int Hook>
struct HookSlot;

// The per-frame hooks a behaviour type overrides; the frame visits only those that have each.
enum BehaviourHook : unsigned { kHookUpdate = 1, kHookLateUpdate = 2, kHookOverlayDraw = 4, kAllHooks = 7 };

class MonoBehaviour : public Behaviour {
public:
    ~MonoBehaviour() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool hasFocus) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}
    // Drawn after the cameras (full-screen fades and the like); the renderer passes its drawing context.
    virtual void OnOverlayDraw(void* context) {}

    // Routines are owned by this component: they end when it is destroyed or its object deactivated.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // Named messages (SendMessage, Broadcast, queued native replies) reach the handlers registered here.
    using MessageHandler = std::function<void(const std::string& arg)>;
    void RegisterMessage(const std::string& method, MessageHandler handler);
    bool HasMessage(const std::string& method) const { return messages_.count(method) != 0; }
    // Calls the handler; false when there is none. A handler that throws is logged.
    bool ReceiveMessage(const std::string& method, const std::string& arg);

    bool IsAwake() const { return awoken_; }
    // OnEnable ran and OnDisable has not since.
    bool IsEnabledAndCalled() const { return enableCalled_; }
    // Set by AddComponent and the component registry before the behaviour joins the world; a behaviour
    // made any other way is visited for every hook.
    void SetHooks(unsigned hooks) { hooks_ = hooks; }
    unsigned Hooks() const { return hooks_; }
    bool IsStarted() const { return started_; }

    // Invoke(method, seconds) of the runtime, as a callback after game-time seconds.
    void Invoke(std::function<void()> fn, float seconds);

protected:
    MonoBehaviour() = default;

private:
    friend class World;
    template <int Hook>
    friend struct HookSlot;
    std::unordered_map<std::string, MessageHandler> messages_;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool inStartQueue_ = false;
    unsigned hooks_ = kAllHooks;
    // Positions in the world's lists: every behaviour, then those with Update, LateUpdate, overlay draw.
    size_t slots_[4] = {static_cast<size_t>(-1), static_cast<size_t>(-1), static_cast<size_t>(-1),
                        static_cast<size_t>(-1)};
};

// Which hooks T overrides, seen from its type: a hook T does not override names MonoBehaviour's own.
// Where the type cannot tell (an overloaded or hidden hook), it counts as overridden.
template <class T>
constexpr unsigned HooksOf() {
    unsigned hooks = 0;
    if constexpr (requires { &T::Update; }) {
        if (!std::is_same_v<decltype(&T::Update), void (MonoBehaviour::*)()>) hooks |= kHookUpdate;
    } else {
        hooks |= kHookUpdate;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if (!std::is_same_v<decltype(&T::LateUpdate), void (MonoBehaviour::*)()>) hooks |= kHookLateUpdate;
    } else {
        hooks |= kHookLateUpdate;
    }
    if constexpr (requires { &T::OnOverlayDraw; }) {
        if (!std::is_same_v<decltype(&T::OnOverlayDraw), void (MonoBehaviour::*)(void*)>)
            hooks |= kHookOverlayDraw;
    } else {
        hooks |= kHookOverlayDraw;
    }
    return hooks;
}

// Tells a new component which hooks its type has, when it is a behaviour.
template <class T>
void NoteHooks(T* component) {
    if constexpr (std::is_base_of_v<MonoBehaviour, T>)
        static_cast<MonoBehaviour*>(component)->SetHooks(HooksOf<T>());
}

}  // namespace engine
