#pragma once
// A fresh engine on a 1080 x 2340 phone screen with the game's screens, a scripted native side for
// adverts, the purchase manager with a catalogue, and a record of the bus messages the store and the
// popups send.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MiniFramework/EventHandle.h"
#include "MiniFramework/MiniFrameworkComponents.h"
#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/UIManager.h"
#include "data/Common.h"
#include "data/CooldownManager.h"
#include "data/Define.h"
#include "data/GameDataComponents.h"
#include "data/UserData.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/net/Network.h"
#include "engine/platform/NativePlatform.h"
#include "engine/platform/NativeReplies.h"
#include "engine/platform/ScriptedNativeLibrary.h"
#include "native/ZRNative.h"
#include "screens/GoldView.h"
#include "screens/ScreensComponents.h"
#include "services/AdsManager.h"
#include "services/IapManager.h"
#include "services/PellwickHelper.h"
#include "support/AdvertScript.h"
#include "support/EngineFixture.h"

namespace storetest {

using MiniFramework::GllobalDelegate;
using MiniFramework::MsgHandle;

// Hands the native replies to the bridge, as the application root object does.
class Replies : public engine::MonoBehaviour {
public:
    void Awake() override {
        RegisterMessage(engine::NativeReplies::kMethod,
                        [](const std::string& arg) { ARDEO::ZRNative::Instance().Native_Callback(arg); });
    }
};

class StoreScreens : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetResolution(1080, 2340);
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
        engine::GameObject::New(engine::NativeReplies::kReceiver)->AddComponent<Replies>();
        engine::GameObject::New("Ads")->AddComponent<AdsManager>();
        ARDEO::ZRNative::Instance().Start();
        IapManager::instance = engine::GameObject::New(IapManager::ObjectName)->AddComponent<IapManager>();
        IapManager::skuInfoDict.clear();
        for (const char* id : {"snoopwellnoads", "snoopwellbundle499", "snoopwellbundle299",
                               "snoopwellallinone699", "snoopwellallinone499"})
            SetPrice(id, "4.99");
        Record();
    }
    void TearDown() override {
        IapManager::purchaseFinishDelegate = nullptr;
        IapManager::instance.Reset();
        IapManager::skuInfoDict.clear();
        EngineTest::TearDown();
        engine::Network::Reset();
        engine::NativePlatform::Reset();
        MsgHandle::SetInstance(nullptr);
        ResetStatics();
    }
    static void ResetStatics() {
        UserData::Release();
        CooldownManager::NeedShowSupplementTip = false;
        CooldownManager::CurrentStaminaCount = 0;
        CooldownManager::CurrentAddTime = 0;
        AdsManager::ResetStatics();
        PellwickHelper::ResetStatics();
        GoldView::ins.Reset();
        ARDEO::ZRNative::ResetInstance();
    }
    static void SetPrice(const std::string& id, const std::string& price) {
        IapManager::skuInfoDict[id] = {
            id, true, IapManager::SkuType::NonConsumable, price, "USD", "$" + price, "", ""};
    }
    // The purchase manager's result for the product being bought; a result for another product grants
    // nothing.
    static void Deliver(const std::string& sku, IapManager::IapResult result) {
        ASSERT_TRUE(IapManager::purchaseFinishDelegate) << "no purchase was started";
        auto callback = std::move(IapManager::purchaseFinishDelegate);
        IapManager::purchaseFinishDelegate = nullptr;
        callback(sku, result);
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

    // HOME_CROSS, SHOW_OR_SHIDE_GOLD, On_PAI_SUCCESS and REFRESH_STAMINA as sent, e.g. "HOME_CROSS 11 false".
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
        handle.Add(Define::Msg::On_PAI_SUCCESS,
                   GllobalDelegate<>(this, [this] { bus.push_back("On_PAI_SUCCESS"); }));
    }
    engine::ScriptedNativeLibrary* native_ = nullptr;
};

}  // namespace storetest
