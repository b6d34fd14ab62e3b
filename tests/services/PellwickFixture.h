#pragma once
// A tracking client against the loopback server: a scripted native side that reports the advert SDK
// ready, a fixed device, a test app id and key, and the wall clock fixed (tests move it).
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "MiniFramework/ActionMap.h"
#include "MiniFramework/Map.h"
#include "MiniFramework/MsgHandle.h"
#include "data/UserData.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/net/Net.h"
#include "engine/net/Network.h"
#include "engine/platform/FixedDeviceInfo.h"
#include "engine/platform/NativePlatform.h"
#include "engine/platform/ScriptedNativeLibrary.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "native/NativeAction.h"
#include "native/ZRNative.h"
#include "services/PellwickHelper.h"
#include "services/PellwickSetting.h"
#include "services/YKBrokenNetworkLog.h"
#include "support/EngineFixture.h"
#include "support/LoopbackServer.h"

namespace servicestest {

constexpr const char* kAppId = "1234";
constexpr const char* kAppKey = "0123456789abcdef";
constexpr int64_t kStartSeconds = 1700000000;  // 2023-11-14 22:13:20 UTC

class PellwickTest : public enginetest::EngineTest {
protected:
    enginetest::LoopbackServer server;
    engine::ScriptedNativeLibrary* native = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        ResetServices();
        // The client's start loads the level scene; an empty one keeps the level's own reports out.
        engine::Resources::AddBuiltIn("Scenes/GameScene", R"({"objects": []})", ".json");
        MiniFramework::MsgHandle::SetInstance(std::make_shared<MiniFramework::MsgHandle>());
        UserData::Release();
        ARDEO::ZRNative::ResetInstance();
        auto library = std::make_unique<engine::ScriptedNativeLibrary>();
        native = library.get();
        engine::NativePlatform::Set(std::move(library));
        engine::NativePlatform::SetDevice(std::make_unique<engine::FixedDeviceInfo>());
        native->SetAnswer(ARDEO::IS_MAX_SDK_INITIALIZED, "1");
        native->SetAnswer(ARDEO::GET_DEVICE_UID, "dev-42");
        native->SetAnswer(ARDEO::GET_DEVICE_OS_FULLNAME, "Android 13");
        native->SetAnswer(ARDEO::GET_DEVICE_TYPE, "Pixel 7");
        native->SetAnswer(ARDEO::GET_CHANNEL_NAME, "TOUTIAO");
        auto setting = std::make_unique<PellwickSetting>();
        setting->trackingHost = server.Url("");
        setting->domesticInstallHost = server.Url("");
        PellwickSetting::SetInstance(std::move(setting));
        engine::Clock::SetFixedUnixSeconds(kStartSeconds);
        engine::Clock::SetLocalOffsetSeconds(0);
    }
    void TearDown() override {
        ResetServices();
        UserData::Release();
        ARDEO::ZRNative::ResetInstance();
        engine::NativePlatform::Reset();
        PellwickSetting::SetInstance(nullptr);
        EngineTest::TearDown();
        MiniFramework::MsgHandle::SetInstance(nullptr);
    }
    static void ResetServices() {
        PellwickHelper::ResetStatics();
        YKBrokenNetworkLog::ResetStatics();
        ActionMap::ResetStatics();
        Map::ResetStatics();
        UserData::stamina_cooldown = 0;
    }

    // The client made and started; without firstRun the install events are taken as sent already.
    void StartClient(bool firstRun = false) {
        if (!firstRun) engine::PlayerPrefs::SetInt(PellwickHelper::INSTALL_KEY, 1);
        PellwickHelper::Init(kAppId, kAppKey);
        Frames(1);
    }
    static PellwickHelper& Client() { return *PellwickHelper::Instance.Get(); }
    static void SetOnline(bool online) {
        engine::Network::SetReachability(online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                : engine::NetworkReachability::NotReachable);
    }
    // From now on the wall clock moves with each frame's unscaled time.
    static void ClockFollowsFrames() {
        engine::Engine::AddFrameHook(engine::FramePhase::Input, [] {
            auto step = std::chrono::microseconds(std::llround(engine::Time::UnscaledDeltaTime() * 1e6));
            engine::Clock::Advance(step);
        });
    }
    // Steps frames until pred holds, giving the network thread real time between them; the bound only
    // guards against a hang.
    static bool FramesUntil(const std::function<bool()>& pred) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Frames(1);
            std::this_thread::yield();
        }
        return true;
    }
    // Every request sent so far has reached the server and its outcome the client.
    bool Settled(size_t requests) {
        return FramesUntil(
            [&] { return server.RequestCount() >= requests && engine::Net::PendingRequestCount() == 0; });
    }
};

}  // namespace servicestest
