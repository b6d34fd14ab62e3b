#pragma once
// The component of the application root object: the one scene object kept for the whole run. It hosts
// the sound manager and receives the native side's replies, which the native library addresses to the
// object by its name. The boot component of the first scene derives from it and overrides its hooks.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/resources/ComponentRegistry.h"

class VQApplication : public engine::MonoBehaviour {
    ENGINE_COMPONENT(VQApplication)

    // The native side addresses its engine messages to this name.
    static constexpr const char* kObjectName = "_ZRLibraryEngine_";
    // Real time a frame may take before it counts as busy.
    static constexpr float kBusySeconds = 0.016f;

    // The native more-games view was shown, closed, or one of its games chosen.
    enum class MoreGameEvent { Show = 0, Close = 1, Selected = 2 };

    // Subscribe with Add, unsubscribe with Remove.
    engine::Event<> onApplicationDidEnterBackground;
    engine::Event<> onApplicationWillEnterForeground;
    engine::Event<MoreGameEvent> onMoreGameEventCallback;

    // Real seconds since start-up, stamped once per frame.
    float RealTimeAtFrameStartSinceStartup = 0;

    // The registered root component, or null before the first one is set up (or once it is gone).
    static VQApplication* AppInstance() { return s_instance.Get(); }

    // Engine message target of the native replies: handed unchanged to the bridge.
    void Native_Callback(const std::string& param);
    // More than kBusySeconds of real time since the current frame began.
    bool Busy() const;

    virtual void ApplicationDidEnterBackground();
    virtual void ApplicationWillEnterForeground();
    // The start hook of subclasses.
    virtual void OnApplicationStart() {}
    // The bridge calls it for the more-games replies while a root is registered.
    virtual void OnMoreGameEvent(MoreGameEvent e);

    void Awake() override;
    void Start() override;
    void Update() override;
    // Leaving the app clears the reminders and schedules fresh ones; coming back clears them.
    void OnApplicationFocus(bool hasFocus) override;

protected:
    // Single-instance check, frame rate, registration, sound manager, kept across loads. An override
    // calls this first; a duplicate is on its way out when AppInstance() is not this afterwards.
    virtual void SuperOnAwake();
    virtual void SuperOnStart();

private:
    static inline engine::Ref<VQApplication> s_instance;
};
