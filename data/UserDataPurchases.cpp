// Store purchases: starting a purchase or a restore, granting what a product gives, the start-up
// re-grant of owned products, and removing adverts.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "MiniFramework/API.h"
#include "MiniFramework/MsgHandle.h"
#include "data/Define.h"
#include "data/UserData.h"
#include "data/tables/StoreTemplate.h"
#include "engine/core/Debug.h"
#include "engine/data/NumberText.h"
#include "engine/prefs/PlayerPrefs.h"
#include "native/ZRNative.h"
#include "services/EventTrackingHelper.h"
#include "services/IapManager.h"

using engine::Debug;
using engine::PlayerPrefs;
using IapResult = IapManager::IapResult;

namespace {
// One flag for all bundles: once any of them is granted, neither a restore nor the start-up check
// grants another.
constexpr const char* kGiftPackage = "GiftPackage";
constexpr const char* kNoAds = "NoAds";
// In the order the start-up re-grant looks for them.
constexpr const char* kBundleKeys[] = {"Bundle499", "Bundle299", "AllInOneBundle699", "AllInOneBundle499"};
constexpr int kBundleFurniture[] = {1, 3, 5};  // of floor 1
constexpr int kBundleOutfits[] = {17, 18, 19};
constexpr int kBundleCoins = 10000;

bool IsBundle(const std::string& key) {
    for (const char* bundle : kBundleKeys)
        if (key == bundle) return true;
    return false;
}

// Used for event reports only; what a product grants depends on its key. The cheaper bundles
// report as discounts of the full-price ones, so "Bundle299" gives DiscountGift499.
UserData::IapType TypeOf(const std::string& productKey) {
    using T = UserData::IapType;
    if (productKey == kNoAds) return T::NoAds;
    if (productKey == "Bundle499") return T::Gift499;
    if (productKey == "Bundle299") return T::DiscountGift499;
    if (productKey == "AllInOneBundle699") return T::Gift699;
    if (productKey == "AllInOneBundle499") return T::DiscountGift699;
    return T::None;
}

// The store id of a product key; empty when the store table lacks the key.
std::string StoreId(const std::string& productKey) {
    // The empty result is not harmless in a comparison: callers have to rule out empty ids before
    // matching or asking about ownership.
    const StoreTemplate* row = StoreTemplate::Tem(productKey);
    return row ? row->IapId : std::string();
}

// There is no default case, so a compiler can point out a result added to the enum and not named
// here.
const char* ResultName(IapResult result) {
    switch (result) {
        case IapResult::Success:
            return "Success";
        case IapResult::RepeatedPurchase:
            return "RepeatedPurchase";
        case IapResult::IOSSandboxSuccess:
            return "IOSSandboxSuccess";
        case IapResult::UserCancelled:
            return "UserCancelled";
        case IapResult::InvalidReceipt:
            return "InvalidReceipt";
        case IapResult::InvalidSku:
            return "InvalidSku";
        case IapResult::Other:
            return "Other";
    }
    return "Unknown";
}

// A repeated purchase grants as well, so a player who already owns the product still receives it,
// but FinishPurchase reports it as a failure and without revenue.
bool IsGranting(IapResult result) {
    return result == IapResult::Success || result == IapResult::RepeatedPurchase ||
           result == IapResult::IOSSandboxSuccess;
}

void Send(Define::Msg msg) {
    MiniFramework::MsgHandle::Instance().Dispatcher(msg);
}

// What Buy hands to the purchase manager; the grant goes by these, not by what the result names.
struct Purchase {
    // The key finds the store row and decides the grant; the id below is what the store uses and
    // what a result is matched against.
    std::string productKey;
    std::string iapId;
    UserData::IapType type = UserData::IapType::None;
    int from = 0;
    // May be empty, so it is tested before the call.
    std::function<void()> successCall;
};

// Reports a purchase that has already been granted. Missing product details or an unreadable price
// cost only the revenue events; the success event is sent either way.
void ReportRevenue(const Purchase& purchase) {
    UserData& user = UserData::Single();
    const IapManager::SkuInfo* info = IapManager::GetSkuInfo(purchase.iapId);
    double revenue = 0;
    if (info && !engine::NumberText::TryParseDouble(info->numericPrice, revenue)) {
        Debug::LogError("The price \"" + info->numericPrice + "\" of " + purchase.iapId + " is not a number");
        // An unreadable price is handled like missing details, by the branch below.
        info = nullptr;
    }
    if (!info) {
        user.SendIapYK(UserData::IapAction::SUCCESS, purchase.type, "", purchase.from);
        Debug::LogError("The purchase of " + purchase.iapId + " is granted without a revenue report");
        return;
    }
    EventTrackingHelper::TrackPuchaseEvent(static_cast<float>(revenue), info->currency, info->identifier,
                                           purchase.iapId);
    user.SendIapYK(UserData::IapAction::SUCCESS, purchase.type, "", purchase.from);
    // Cents, ties to even (the default rounding mode).
    auto cents = static_cast<long long>(std::nearbyint(revenue * 100));
    user.SendPayYK(purchase.from, purchase.productKey, std::to_string(cents) + "." + info->currency);
}

// Handles the one result of a purchase: failures first, then the product match, then the grant,
// and the reports last.
void FinishPurchase(const Purchase& purchase, const std::string& sku, IapResult result) {
    UserData& user = UserData::Single();
    // Checked before the product id, so a failure is reported for this purchase whatever id comes
    // with it.
    if (!IsGranting(result)) {
        Debug::LogWarning(std::string("购买失败") + ResultName(result));
        const char* reason = result == IapResult::UserCancelled ? "1" : "2";
        user.SendIapYK(UserData::IapAction::FAIL, purchase.type, reason, purchase.from);
        return;
    }
    // The manager holds one purchase at a time; a result for another product is not this purchase's.
    if (sku != purchase.iapId) {
        Debug::LogError("A purchase result for \"" + sku + "\" came while \"" + purchase.iapId +
                        "\" was being bought; nothing is granted");
        return;
    }
    // OnShopPurchaseSuccess makes the same check but returns nothing, so without this one
    // successCall and the success event would follow a purchase that granted nothing.
    if (!StoreTemplate::Tem(purchase.productKey)) {
        Debug::LogError("The store sells no product \"" + purchase.productKey +
                        "\"; its purchase grants nothing");
        user.SendIapYK(UserData::IapAction::FAIL, purchase.type, "2", purchase.from);
        return;
    }
    Debug::Log(std::string("购买回调") + ResultName(result));
    // The grant comes before the caller's callback, which can then already read the new state.
    user.OnShopPurchaseSuccess(purchase.productKey);
    if (purchase.successCall) purchase.successCall();
    if (result == IapResult::RepeatedPurchase) {
        // Returns before ReportRevenue, so a product that was already owned is not counted as
        // income a second time.
        user.SendIapYK(UserData::IapAction::FAIL, purchase.type, "3", purchase.from);
        return;
    }
    ReportRevenue(purchase);
}

// Handles one restored product. A failed result is dropped without an event or a message.
void FinishRestore(const std::function<void()>& successCall, const std::string& sku, IapResult result) {
    if (!IsGranting(result)) return;
    UserData& user = UserData::Single();
    Debug::Log("恢复购买成功:" + sku);
    // Must come before the comparisons: StoreId is empty for a key missing from the table, and an
    // empty id would match it.
    if (sku.empty()) return;
    if (sku == StoreId(kNoAds)) {
        user.RemoveAds();
        Send(Define::Msg::HIDE_ADS);
        if (successCall) successCall();
        Debug::LogError("恢复广告成功！！！！！！！！");
        return;
    }
    for (const char* key : kBundleKeys) {
        // Turns the store id back into a product key, since the grant works by key.
        if (sku != StoreId(key)) continue;
        // Keeps a repeated restore from paying the bundle coins again; successCall is not run in
        // this case either.
        if (user.CheckGiftPackageBought()) return;
        user.GetGiftPackageItem(key);
        Send(Define::Msg::HIDE_ADS);
        if (successCall) successCall();
        Debug::LogError(std::string("恢复") + key + "成功！！！！！！！！");
        return;
    }
}
}  // namespace

// Only starts the purchase. The grant happens in FinishPurchase when the manager reports back, so
// nothing is owned yet when this returns.
void UserData::Buy(const std::string& productKey, int from, const std::string& IapId,
                   std::function<void()> SuccessCall) {
    Purchase purchase{productKey, IapId, TypeOf(productKey), from, std::move(SuccessCall)};
    SendIapYK(IapAction::START, purchase.type, "", from);
    // The player data lives for the run, but it may be made anew; the callback finds the current one.
    IapManager::purchaseFinishDelegate = [purchase](const std::string& sku, IapResult result) {
        FinishPurchase(purchase, sku, result);
    };
    if (IapManager* manager = IapManager::instance.Get())
        manager->InAppPurchase(IapId);
    else
        Debug::LogError("Buy: there is no purchase manager; no result for " + productKey + " can arrive");
}

// Grants by product key. A product that is in the store table but is neither the advert removal
// nor a bundle passes through without a grant here.
void UserData::OnShopPurchaseSuccess(const std::string& key) {
    if (!StoreTemplate::Tem(key)) {
        Debug::LogWarning("OnShopPurchaseSuccess: the store sells no product \"" + key + "\"");
        return;
    }
    if (key == kNoAds) {
        RemoveAds();
        Send(Define::Msg::HIDE_ADS);
    } else if (IsBundle(key)) {
        GetGiftPackageItem(key);
        Send(Define::Msg::HIDE_ADS);
    }
}

void UserData::RestorePurchase(std::function<void()> SuccessCall) {
    // The handler stays set after a result, so several restored products can each pass through
    // FinishRestore with the same callback.
    IapManager::restoreFinishDelegate = [successCall = std::move(SuccessCall)](const std::string& sku,
                                                                               IapResult result) {
        FinishRestore(successCall, sku, result);
    };
    if (IapManager* manager = IapManager::instance.Get())
        manager->InAppRestore();
    else
        Debug::LogError("RestorePurchase: there is no purchase manager");
}

// Brings back products the store says are owned but the local data lacks, for example after a
// reinstall. The two flags checked here make further calls harmless to the balance.
void UserData::CheckIap() {
    IapManager* manager = IapManager::instance.Get();
    if (!manager) {
        Debug::LogError("CheckIap: there is no purchase manager; owned products are not re-granted");
        return;
    }
    std::string noAdsId = StoreId(kNoAds);
    // The empty-id test keeps a key missing from the table from reaching the manager.
    if (!IsNoADS() && !noAdsId.empty() && manager->IsSkuPuchased(noAdsId)) RemoveAds();
    if (CheckGiftPackageBought()) return;
    Debug::LogError("StartRestorePackageGift!!!!!!!!!!!!!!!!!!!!!!!");
    for (const char* key : kBundleKeys) {
        std::string id = StoreId(key);
        // The first owned bundle in list order is granted and ends the search, so a player owning
        // two still gets the contents once.
        if (id.empty() || !manager->IsSkuPuchased(id)) continue;
        GetGiftPackageItem(key);
        Debug::LogError("Restore------" + id);
        return;
    }
}

// Gives the full contents of a bundle, which are the same for each key. Furniture and outfits
// already owned are skipped, but the coins are paid on every call, so the restore paths check
// CheckGiftPackageBought first.
void UserData::GetGiftPackageItem(const std::string& key) {
    auto& bus = MiniFramework::MsgHandle::Instance();
    bool floorCompleted = false;
    int skinId = 0;
    for (int id : kBundleFurniture) {
        if (CheckIsOwnFurniture(1, id)) continue;
        // Each call overwrites the answer, so the one for the last piece added decides whether the
        // floor messages follow.
        floorCompleted = AddDecoration(id, skinId);
        bus.Dispatcher(Define::Msg::CHANGE_FURNITURE, id, false);
    }
    if (floorCompleted) {
        bus.Dispatcher(Define::Msg::CHANGE_SKIN, skinId);
        Send(Define::Msg::REFRESH_UNLOCKED);
    }
    for (int outfit : kBundleOutfits)
        if (!NewCheckIsOwn(outfit)) AddBoughtDress(outfit);
    // AddBoughtDress does not save by itself, so one save here covers all the outfits.
    SaveNewDressInfo();
    if (IsBundle(key)) {
        // No bound on the balance, but no overflow either.
        std::int64_t coins = static_cast<std::int64_t>(Gold()) + kBundleCoins;
        SetGold(static_cast<int>(std::min<std::int64_t>(coins, INT_MAX)));
    }
    // Sent after the wardrobe and the balance are updated, so that listeners read the new values.
    Send(Define::Msg::REFRESH_GOLD);
    Send(Define::Msg::REFRESH_REDPOINT);
    RemoveAds();
    Send(Define::Msg::On_PAI_SUCCESS);
    // Set last, so that a grant cut short before this point is tried again by CheckIap.
    PlayerPrefs::SetInt(kGiftPackage, 1);
}

bool UserData::CheckGiftPackageBought() const {
    return PlayerPrefs::GetInt(kGiftPackage, 0) == 1;
}

// Sends no HIDE_ADS message itself; the purchase and restore paths send it after calling this.
// Bundles come through here too.
void UserData::RemoveAds() {
    // Stored first, so anything that asks IsNoADS during the steps below already gets true.
    SetIsNoADS(true);
    ARDEO::ZRNative& native = ARDEO::ZRNative::Instance();
    native.HideBanner();
    native.RemoveBanner();
    native.SetAdsRemoved(true);
    MiniFramework::API::HideNewCrossHop();
}

bool UserData::IsNoADS() const {
    return PlayerPrefs::GetInt(KeyName(KEY::NO_ADS)) == 1;
}

void UserData::SetIsNoADS(bool value) {
    PlayerPrefs::SetInt(KeyName(KEY::NO_ADS), value ? 1 : 0);
}
