/*
 * Sets up what store and popup tests share: the game's definitions, a purchase manager, priced
 * products and a listener that turns bus messages into strings. A test opens a view and clicks,
 * which leaves a callback in IapManager's static delegate; Deliver then plays the store's answer
 * into it, and the test compares bus with the messages it expects. The catalogue, delegate and
 * manager instance are static, so TearDown empties them before the base fixture cleans up.
 */
#pragma once
// The screens' fixture with the purchase manager and a catalogue, and a record of the bus messages the
// store and the popups send.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MiniFramework/MsgHandle.h"
#include "ScreenFixture.h"
#include "data/CooldownManager.h"
#include "data/Define.h"
#include "engine/core/GameObject.h"
#include "services/IapManager.h"
#include "services/PellwickHelper.h"
#include "support/AdvertScript.h"

namespace storetest {

using MiniFramework::GllobalDelegate;
using MiniFramework::MsgHandle;

class StoreScreens : public screenstest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        Define::Init();
        IapManager::instance = engine::GameObject::New(IapManager::ObjectName)->AddComponent<IapManager>();
        IapManager::skuInfoDict.clear();
        for (const char* id : {"snoopwellnoads", "snoopwellbundle499", "snoopwellbundle299",
                               "snoopwellallinone699", "snoopwellallinone499"})
            SetPrice(id, "4.99");
        Record();
    }
    void TearDown() override {
        // A test may end with a purchase still pending; its callback must not stay in the static
        // delegate for the next test.
        IapManager::purchaseFinishDelegate = nullptr;
        IapManager::instance.Reset();
        IapManager::skuInfoDict.clear();
        ScreenFixture::TearDown();
    }
    void ResetStatics() override {
        ScreenFixture::ResetStatics();
        CooldownManager::CurrentAddTime = 0;
        PellwickHelper::ResetStatics();
    }
    // Replaces any earlier entry, so a test can reprice a product after SetUp, but it has to do so
    // before the view reads the price.
    static void SetPrice(const std::string& id, const std::string& price) {
        IapManager::skuInfoDict[id] = {
            id, true, IapManager::SkuType::NonConsumable, price, "USD", "$" + price, "", ""};
    }
    // The purchase manager's result for the product being bought; a result for another product grants
    // nothing.
    static void Deliver(const std::string& sku, IapManager::IapResult result) {
        // A failed ASSERT returns from Deliver only; the calling test carries on.
        ASSERT_TRUE(IapManager::purchaseFinishDelegate) << "no purchase was started";
        // The delegate is emptied before the callback runs, so a purchase started from inside the
        // callback keeps its own delegate. The explicit null is needed because a moved-from object
        // is not guaranteed to be empty.
        auto callback = std::move(IapManager::purchaseFinishDelegate);
        IapManager::purchaseFinishDelegate = nullptr;
        callback(sku, result);
    }

    // HOME_CROSS, SHOW_OR_SHIDE_GOLD, On_PAI_SUCCESS and REFRESH_STAMINA as sent, e.g. "HOME_CROSS 11 false".
    std::vector<std::string> bus;

private:
    void Record() {
        bus.clear();
        MsgHandle& handle = MsgHandle::Instance();
        // The handlers write to bus through the captured this, so they must not be called once the
        // fixture is gone.
        handle.Add(Define::Msg::HOME_CROSS, GllobalDelegate<int, bool>(this, [this](int slot, bool active) {
                       bus.push_back("HOME_CROSS " + std::to_string(slot) + (active ? " true" : " false"));
                   }));
        handle.Add(Define::Msg::SHOW_OR_SHIDE_GOLD, GllobalDelegate<bool>(this, [this](bool visible) {
                       bus.push_back(std::string("SHOW_OR_SHIDE_GOLD ") + (visible ? "true" : "false"));
                   }));
        handle.Add(Define::Msg::On_PAI_SUCCESS,
                   GllobalDelegate<>(this, [this] { bus.push_back("On_PAI_SUCCESS"); }));
    }
};

}  // namespace storetest
