#pragma once
// The level and side-story lists on a fresh engine: a phone screen of a chosen height, the game's
// screens, a scripted native side for the videos, and a record of the bus messages the lists send.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MiniFramework/ActionMap.h"
#include "MiniFramework/EventHandle.h"
#include "MiniFramework/Map.h"
#include "MiniFramework/MiniFrameworkComponents.h"
#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/UIManager.h"
#include "data/CooldownManager.h"
#include "data/Define.h"
#include "data/GameDataComponents.h"
#include "data/UserData.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/net/Network.h"
#include "engine/platform/NativePlatform.h"
#include "engine/platform/NativeReplies.h"
#include "engine/platform/ScriptedNativeLibrary.h"
#include "engine/ui/Text.h"
#include "native/NativeAction.h"
#include "native/ZRNative.h"
#include "screens/ScreensComponents.h"
#include "services/AdsManager.h"
#include "services/PellwickHelper.h"
#include "support/AdvertScript.h"
#include "support/EngineFixture.h"

namespace liststest {

using MiniFramework::GllobalDelegate;
using MiniFramework::MsgHandle;

// A rewarded video's native replies when it is watched to its end, and when it is closed before.
inline const std::vector<int> kWatched = {ARDEO::REWARDED_VIDEO_START, ARDEO::REWARDED_VIDEO_REWARD,
                                          ARDEO::REWARDED_VIDEO_CLOSE};
inline const std::vector<int> kClosedEarly = {ARDEO::REWARDED_VIDEO_START, ARDEO::REWARDED_VIDEO_CLOSE};

class NativeReplies : public engine::MonoBehaviour {
public:
    void Awake() override {
        RegisterMessage(engine::NativeReplies::kMethod,
                        [](const std::string& arg) { ARDEO::ZRNative::Instance().Native_Callback(arg); });
    }
};

class ListScreens : public enginetest::EngineTest {
protected:
    void SetUp() override { Start(2340); }
    void TearDown() override { Stop(); }

    void Start(int height) {
        EngineTest::SetUp();
        engine::Screen::SetResolution(1080, height);
        MsgHandle::SetInstance(std::make_shared<MsgHandle>());
        RegisterMiniFrameworkComponents();
        RegisterScreensComponents();
        RegisterGameDataComponents();
        ResetStatics();
        Define::Init();
        auto library = std::make_unique<engine::ScriptedNativeLibrary>();
        native_ = library.get();
        engine::NativePlatform::Set(std::move(library));
        engine::Network::SetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        engine::GameObject::New(engine::NativeReplies::kReceiver)->AddComponent<NativeReplies>();
        engine::GameObject::New("Ads")->AddComponent<AdsManager>();
        ARDEO::ZRNative::Instance().Start();
        Record();
    }
    void Stop() {
        EngineTest::TearDown();
        engine::Network::Reset();
        engine::NativePlatform::Reset();
        MsgHandle::SetInstance(nullptr);
        ResetStatics();
    }
    // A fresh engine on another screen height.
    void Restart(int height) {
        Stop();
        Start(height);
    }
    static void ResetStatics() {
        UserData::Release();
        UserData::stamina_cooldown = 0;
        CooldownManager::NeedShowSupplementTip = false;
        CooldownManager::CurrentStaminaCount = 0;
        ActionMap::ResetStatics();
        Map::ResetStatics();
        AdsManager::ResetStatics();
        PellwickHelper::ResetStatics();
        ARDEO::ZRNative::ResetInstance();
    }

    static engine::Transform* Ui(const std::string& path) {
        engine::Transform* root = UIManager::UiRoot();
        return root ? root->Find(path) : nullptr;
    }
    static bool Shown(const std::string& path) {
        engine::Transform* node = Ui(path);
        return node && node->gameObject()->ActiveInHierarchy();
    }
    static std::string TextAt(const std::string& path) {
        engine::Transform* node = Ui(path);
        auto* text = node ? node->gameObject()->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : "<no text at " + path + ">";
    }
    // Runs the tap handler bound to the object, as a click on it does.
    static void Click(const std::string& path) {
        engine::Transform* node = Ui(path);
        ASSERT_NE(node, nullptr) << path;
        auto* click = node->gameObject()->GetComponent<EventHandle::Click>();
        ASSERT_NE(click, nullptr) << path << " takes no taps";
        ASSERT_TRUE(click->callBack);
        click->callBack(node->gameObject());
    }
    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene()->Name(); }
    engine::ScriptedNativeLibrary& Native() { return *native_; }

    // HOME_CROSS, SHOW_OR_SHIDE_GOLD, GUIDE_SHOW and GAME_START_YK_TAG as sent, e.g. "HOME_CROSS 1 false".
    std::vector<std::string> bus;

private:
    void Record() {
        bus.clear();
        MsgHandle& handle = MsgHandle::Instance();
        handle.Add(Define::Msg::HOME_CROSS, GllobalDelegate<int, bool>(this, [this](int slot, bool active) {
                       bus.push_back("HOME_CROSS " + std::to_string(slot) + (active ? " true" : " false"));
                   }));
        handle.Add(Define::Msg::SHOW_OR_SHIDE_GOLD, GllobalDelegate<bool>(this, [this](bool visible) {
                       bus.push_back(std::string("SHOW_OR_SHIDE_GOLD ") + (visible ? "true" : "false"));
                   }));
        handle.Add(Define::Msg::GUIDE_SHOW, GllobalDelegate<bool>(this, [this](bool visible) {
                       bus.push_back(std::string("GUIDE_SHOW ") + (visible ? "true" : "false"));
                   }));
        handle.Add(Define::Msg::GAME_START_YK_TAG,
                   GllobalDelegate<UserData::GameStartType>(this, [this](UserData::GameStartType type) {
                       bus.push_back("GAME_START_YK_TAG " + std::to_string(static_cast<int>(type)));
                   }));
    }
    engine::ScriptedNativeLibrary* native_ = nullptr;
};

}  // namespace liststest
