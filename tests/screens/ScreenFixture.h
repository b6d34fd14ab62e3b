#pragma once
// A fresh engine on a phone screen with the game's screens, a scripted native side whose replies reach
// the bridge, and the advert manager; with the ways a test looks at and taps the UI.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MiniFramework/EventHandle.h"
#include "MiniFramework/MiniFrameworkComponents.h"
#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/UIManager.h"
#include "data/CooldownManager.h"
#include "data/GameDataComponents.h"
#include "data/UserData.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/net/Network.h"
#include "engine/platform/NativePlatform.h"
#include "engine/platform/NativeReplies.h"
#include "engine/platform/ScriptedNativeLibrary.h"
#include "engine/ui/Text.h"
#include "native/NativeAction.h"
#include "native/ZRNative.h"
#include "screens/GoldView.h"
#include "screens/ScreensComponents.h"
#include "services/AdsManager.h"
#include "support/EngineFixture.h"

namespace screenstest {

// A rewarded video's native replies when it is watched to its end, and when it is closed before.
inline const std::vector<int> kWatched = {ARDEO::REWARDED_VIDEO_START, ARDEO::REWARDED_VIDEO_REWARD,
                                          ARDEO::REWARDED_VIDEO_CLOSE};
inline const std::vector<int> kClosedEarly = {ARDEO::REWARDED_VIDEO_START, ARDEO::REWARDED_VIDEO_CLOSE};

// A rewarded video that pays nothing, and the text row of the toast it brings: closed before its end, or
// none ready to play.
struct UnpaidVideo {
    const char* name;
    std::vector<int> replies;
    bool ready;
    const char* toast;
};
inline const UnpaidVideo kUnpaidVideos[] = {{"closed early", kClosedEarly, true, "10026"},
                                            {"none ready", {}, false, "10014"}};

// Hands the native replies to the bridge, as the application root object does.
class ReplyReceiver : public engine::MonoBehaviour {
public:
    void Awake() override {
        RegisterMessage(engine::NativeReplies::kMethod,
                        [](const std::string& arg) { ARDEO::ZRNative::Instance().Native_Callback(arg); });
    }
};

class ScreenFixture : public enginetest::EngineTest {
protected:
    explicit ScreenFixture(int screenHeight = 2340) : screenHeight_(screenHeight) {}

    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetResolution(1080, screenHeight_);
        MiniFramework::MsgHandle::SetInstance(std::make_shared<MiniFramework::MsgHandle>());
        RegisterMiniFrameworkComponents();
        RegisterScreensComponents();
        RegisterGameDataComponents();
        ResetStatics();
        auto library = std::make_unique<engine::ScriptedNativeLibrary>();
        native_ = library.get();
        engine::NativePlatform::Set(std::move(library));
        engine::Network::SetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        engine::GameObject::New(engine::NativeReplies::kReceiver)->AddComponent<ReplyReceiver>();
        engine::GameObject::New("Ads")->AddComponent<AdsManager>();
        ARDEO::ZRNative::Instance().Start();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Network::Reset();
        engine::NativePlatform::Reset();
        native_ = nullptr;
        MiniFramework::MsgHandle::SetInstance(nullptr);
        ResetStatics();
    }
    // The game's statics the screens keep between tests; cleared before the native side starts and
    // after the engine is gone. A fixture adds those of its own screens.
    virtual void ResetStatics() {
        UserData::Release();
        CooldownManager::NeedShowSupplementTip = false;
        CooldownManager::CurrentStaminaCount = 0;
        AdsManager::ResetStatics();
        GoldView::ins.Reset();
        ARDEO::ZRNative::ResetInstance();
    }

    // A scene object by its path from the UI root, e.g. "ShopView(Clone)/CloseBtn".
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
    engine::ScriptedNativeLibrary& Native() { return *native_; }
    // A fresh engine on another screen height.
    void Restart(int screenHeight) {
        TearDown();
        screenHeight_ = screenHeight;
        SetUp();
    }

private:
    int screenHeight_;
    engine::ScriptedNativeLibrary* native_ = nullptr;
};

}  // namespace screenstest
