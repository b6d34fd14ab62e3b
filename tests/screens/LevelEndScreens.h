#pragma once
// A fresh engine with the game's screens, a scripted native side for adverts, a bus record of the
// start tags and coin refreshes, and on demand a level stage that plays the shipped levels.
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
#include "data/Common.h"
#include "data/CooldownManager.h"
#include "data/Define.h"
#include "data/GameDataComponents.h"
#include "data/UserData.h"
#include "data/Voice.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/net/Network.h"
#include "engine/platform/NativePlatform.h"
#include "engine/platform/NativeReplies.h"
#include "engine/platform/ScriptedNativeLibrary.h"
#include "engine/resources/Resources.h"
#include "native/NativeAction.h"
#include "native/VQSound2D.h"
#include "native/ZRNative.h"
#include "screens/ScreensComponents.h"
#include "services/AdsManager.h"
#include "support/AdvertScript.h"
#include "support/EngineFixture.h"
#include "support/WavBytes.h"

namespace screenstest {

using MiniFramework::GllobalDelegate;
using MiniFramework::MsgHandle;

// Hands the native replies to the bridge, as the application root object does.
class ReplyReceiver : public engine::MonoBehaviour {
public:
    void Awake() override {
        RegisterMessage(engine::NativeReplies::kMethod,
                        [](const std::string& arg) { ARDEO::ZRNative::Instance().Native_Callback(arg); });
    }
};

class LevelEndScreens : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetResolution(1080, 2340);
        MsgHandle::SetInstance(std::make_shared<MsgHandle>());
        RegisterMiniFrameworkComponents();
        RegisterScreensComponents();
        RegisterGameDataComponents();
        ResetStatics();
        startTags.clear();
        goldRefreshes = 0;
        // The fail sound, long enough to outlast the fail screen.
        VQSound2D::isLoadFromResources = true;
        engine::Resources::AddBuiltIn("Audio/fail", enginetest::SilentWav(4), ".wav");
        engine::GameObject::New("_ZRLibraryEngine_")->AddComponent<VQSound2D>();
        auto library = std::make_unique<engine::ScriptedNativeLibrary>();
        native_ = library.get();
        engine::NativePlatform::Set(std::move(library));
        engine::Network::SetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        engine::GameObject::New(engine::NativeReplies::kReceiver)->AddComponent<ReplyReceiver>();
        engine::GameObject::New("Ads")->AddComponent<AdsManager>();
        ARDEO::ZRNative::Instance().Start();
        MsgHandle::Instance().Add(
            Define::Msg::GAME_START_YK_TAG,
            GllobalDelegate<UserData::GameStartType>(
                this, [this](UserData::GameStartType type) { startTags.push_back(type); }));
        MsgHandle::Instance().Add(Define::Msg::REFRESH_GOLD,
                                  GllobalDelegate<>(this, [this] { ++goldRefreshes; }));
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Network::Reset();
        engine::NativePlatform::Reset();
        MsgHandle::SetInstance(nullptr);
        ResetStatics();
    }
    static void ResetStatics() {
        UserData::Release();
        UserData::IsRelife = false;
        UserData::stamina_cooldown = 0;
        CooldownManager::NeedShowSupplementTip = false;
        CooldownManager::CurrentStaminaCount = 0;
        ActionMap::ResetStatics();
        Map::ResetStatics();
        Voice::ResetStatics();
        VQSound2D::ResetStatics();
        Common::ResetSoundStatics();
        AdsManager::ResetStatics();
        ARDEO::ZRNative::ResetInstance();
    }

    // A level scene's stage: the room loader and the script runner, as the level scene holds them.
    static void Stage() {
        engine::GameObject* stage = engine::GameObject::New("Stage");
        engine::GameObject::New("SceneRoot", stage->transform());
        stage->AddComponent<ActionMap>();
        stage->AddComponent<Map>();
    }
    // A scene object by its path from the UI root, e.g. "RelifeView(Clone)/Gold".
    static engine::Transform* Ui(const std::string& path) {
        engine::Transform* root = UIManager::UiRoot();
        return root ? root->Find(path) : nullptr;
    }
    static bool Shown(const std::string& path) {
        engine::Transform* node = Ui(path);
        return node && node->gameObject()->ActiveInHierarchy();
    }
    // Runs the tap handler bound to the object, as a click on it would.
    static void Click(const std::string& path) {
        engine::Transform* node = Ui(path);
        ASSERT_NE(node, nullptr) << path;
        auto* click = node->gameObject()->GetComponent<EventHandle::Click>();
        ASSERT_NE(click, nullptr) << path << " takes no taps";
        ASSERT_TRUE(click->callBack);
        click->callBack(node->gameObject());
    }
    engine::ScriptedNativeLibrary& Native() { return *native_; }

    std::vector<UserData::GameStartType> startTags;
    int goldRefreshes = 0;

private:
    engine::ScriptedNativeLibrary* native_ = nullptr;
};

}  // namespace screenstest
