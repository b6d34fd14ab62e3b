#pragma once
// A component with the engine's hooks. The engine calls them; a hook that throws is logged and the
// frame goes on.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Component.h"

namespace engine {

class Routine;
class RoutineHandle;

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
    bool IsStarted() const { return started_; }

    // Invoke(method, seconds) of the runtime, as a callback after game-time seconds.
    void Invoke(std::function<void()> fn, float seconds);

protected:
    MonoBehaviour() = default;

private:
    friend class World;
    std::unordered_map<std::string, MessageHandler> messages_;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool inStartQueue_ = false;
    size_t registryIndex_ = static_cast<size_t>(-1);
};

}  // namespace engine
