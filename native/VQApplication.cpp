/*
 * Runs the application root: Awake names the object, binds the native messages and lets
 * SuperOnAwake decide whether this component becomes the registered root. Native replies go on to
 * the ZRNative bridge, and its more-games replies return through a callback to the registered
 * root, which raises them as an event. Background and foreground messages become events too.
 * Update stamps each frame's real time, from which Busy measures.
 */
#include "native/VQApplication.h"

#include <cstdio>
#include <ctime>

#include "data/Common.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "native/VQSound2D.h"
#include "native/ZRNative.h"

namespace {
// Local date and time for the log, zero-padded so that entries line up, as in 2024/03/05 07:08:09.
std::string LocalDateTimeText() {
    std::time_t local = static_cast<std::time_t>(engine::Clock::LocalUnixSeconds());
    std::tm parts{};
    gmtime_r(&local, &parts);  // the seconds are local already
    char text[64];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}
}  // namespace

void VQApplication::Awake() {
    gameObject()->name = kObjectName;
    // The native side reaches the root's public operations by engine message.
    RegisterMessage("Native_Callback", [this](const std::string& arg) { Native_Callback(arg); });
    RegisterMessage("ApplicationDidEnterBackground",
                    [this](const std::string&) { ApplicationDidEnterBackground(); });
    RegisterMessage("ApplicationWillEnterForeground",
                    [this](const std::string&) { ApplicationWillEnterForeground(); });
    SuperOnAwake();
}

void VQApplication::SuperOnAwake() {
    // The first root wins. A duplicate leaves before it touches s_instance, the sound manager or
    // the bridge callback, so those stay with the first.
    if (s_instance) {
        engine::Debug::LogError(
            "ZRLibrary: There can be only one instance for VQApplication. This gameObject would be "
            "destroyed");
        engine::Object::Destroy(gameObject());
        return;
    }
    engine::Application::SetTargetFrameRate(60);
    s_instance = this;
    gameObject()->AddComponent<VQSound2D>();
    engine::Object::DontDestroyOnLoad(gameObject());
    // The bridge hands the more-games replies to whichever root is registered when they arrive.
    ARDEO::ZRNative::Instance().rootMoreGameEvent = [](int e) {
        if (VQApplication* app = AppInstance()) app->OnMoreGameEvent(static_cast<MoreGameEvent>(e));
    };
}

void VQApplication::Start() {
    SuperOnStart();
}

void VQApplication::SuperOnStart() {
    OnApplicationStart();
}

void VQApplication::Update() {
    RealTimeAtFrameStartSinceStartup = static_cast<float>(engine::Time::RealtimeSinceStartup());
}

// Measured from the stamp Update made: with a stamp of 10.000 s, a call at 10.020 s gives 0.020,
// above 0.016, so the frame is busy.
bool VQApplication::Busy() const {
    return engine::Time::RealtimeSinceStartup() - RealTimeAtFrameStartSinceStartup > kBusySeconds;
}

void VQApplication::Native_Callback(const std::string& param) {
    ARDEO::ZRNative::Instance().Native_Callback(param);
}

void VQApplication::ApplicationDidEnterBackground() {
    onApplicationDidEnterBackground.Invoke();
}

void VQApplication::ApplicationWillEnterForeground() {
    onApplicationWillEnterForeground.Invoke();
}

void VQApplication::OnMoreGameEvent(MoreGameEvent e) {
    onMoreGameEventCallback.Invoke(e);
}

void VQApplication::OnApplicationFocus(bool hasFocus) {
    // A duplicate still alive until the end of its first frame must not schedule a second set.
    if (AppInstance() != this) return;
    ARDEO::ZRNative& bridge = ARDEO::ZRNative::Instance();
    // Cleared on both changes of focus, and before scheduling, so repeated departures leave one
    // set of reminders, not several.
    bridge.ClearAllLocalNotifications();
    if (!hasFocus) {
        bridge.AddCommonLocalNotifications(Common::GetString("nextday"), Common::GetString("thirdday"),
                                           Common::GetString("fourthday"));
        return;
    }
    engine::Debug::Log("ApplicationScene--------进入前台 " + LocalDateTimeText());
}
