/*
 * Checks how UserData turns store results into goods, reports and messages. A test calls one entry
 * point of UserData and, for a purchase or a restore, plays the purchase manager itself by calling
 * the callback that UserData left in a static delegate of IapManager. The outcome is read back
 * from the player data, PlayerPrefs, the message bus, the recorded native and social calls and the
 * tracking queue. Much of this state is static, so the fixture resets it before and after each
 * test. The suites are tables: a new scenario is usually a new row, not a new test body.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "MiniFramework/MsgHandle.h"
#include "data/Define.h"
#include "data/UserData.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/platform/NativePlatform.h"
#include "engine/platform/RecordingSocialSdk.h"
#include "engine/platform/ScriptedNativeLibrary.h"
#include "engine/prefs/PlayerPrefs.h"
#include "native/NativeAction.h"
#include "native/ZRNative.h"
#include "services/FacebookEventHelper.h"
#include "services/IapManager.h"
#include "services/PellwickHelper.h"
#include "services/PellwickSetting.h"
#include "support/EngineFixture.h"

using engine::PlayerPrefs;
using IapResult = IapManager::IapResult;
using MiniFramework::GllobalDelegate;
using MiniFramework::MsgHandle;

namespace {

// Passed to Buy as the origin of the purchase; it comes back as the last value of every "iap"
// report, as in "iap:0,1,,2".
constexpr int kFrom = 2;  // the store screen

// The player data with the purchase manager, the native bridge, the social SDK and the tracking client
// around it. The tracking client is never started, so every report waits in its queue for the test.
class UserDataPurchasesTest : public enginetest::EngineTest {
protected:
    // Borrowed pointers: SetUp moves the objects into NativePlatform and keeps these to inspect
    // the recorded calls. They must not be used once TearDown has called NativePlatform::Reset.
    engine::ScriptedNativeLibrary* native = nullptr;
    engine::RecordingSocialSdk* social = nullptr;
    // One text per bus message, in order of arrival. It stays empty until RecordBus subscribes, so
    // messages sent while a test prepares its player do not show up here.
    std::vector<std::string> bus;
    int successCalls = 0;

    // The order matters. The statics are cleared and a new message handle, native bridge, social
    // SDK and catalogue are put in place first, and UserData is fetched only after them, so
    // nothing it touches belongs to an earlier test.
    void SetUp() override {
        EngineTest::SetUp();
        ResetServices();
        MsgHandle::SetInstance(std::make_shared<MsgHandle>());
        UserData::Release();
        ARDEO::ZRNative::ResetInstance();
        auto library = std::make_unique<engine::ScriptedNativeLibrary>();
        // The raw pointer has to be taken before the move, because the unique_ptr is empty
        // afterwards.
        native = library.get();
        engine::NativePlatform::Set(std::move(library));
        auto sdk = std::make_unique<engine::RecordingSocialSdk>();
        social = sdk.get();
        engine::NativePlatform::SetSocialSdk(std::move(sdk));
        PellwickSetting::SetInstance(std::make_unique<PellwickSetting>());
        PellwickHelper::Init("1234", "0123456789abcdef");
        FacebookEventHelper::IsVarrowVersion = true;
        social->Init({});
        // The SDK gets one frame after Init. The assertions that follow stop the test if it is
        // still not initialised, since the revenue checks count on it recording purchases.
        Frames(1);
        ASSERT_TRUE(social->IsInitialized());
        ASSERT_FALSE(PellwickHelper::inited);

        IapManager::instance = engine::GameObject::New("__IAP_MANAGER__")->AddComponent<IapManager>();
        // All six ids start with a valid price, among them the one whose product key the store
        // does not sell. A buy case then overwrites or erases the entry of its own product.
        for (const char* id : {"snoopwellnoads", "snoopwellbundle499", "snoopwellbundle299",
                               "snoopwellallinone699", "snoopwellallinone499", "snoopwellbundle999"})
            SetPrice(id, "4.99");
        UserData::Single();
        // Reports and native calls made during set-up are dropped, so the tests can compare the
        // whole queue and expect exact call counts such as one HIDE_BANNER.
        PellwickHelper::list.clear();
        native->ClearCalls();
    }
    // The delegates are static and can still hold a success callback that captures this fixture,
    // so they are cleared before the fixture goes away. The message handle is removed last, which
    // keeps an instance available while the engine fixture shuts down.
    void TearDown() override {
        MsgHandle::Instance().Dispose();
        IapManager::purchaseFinishDelegate = nullptr;
        IapManager::restoreFinishDelegate = nullptr;
        IapManager::instance.Reset();
        IapManager::skuInfoDict.clear();
        IapManager::restoreAction = false;
        ResetServices();
        UserData::Release();
        ARDEO::ZRNative::ResetInstance();
        engine::NativePlatform::Reset();
        PellwickSetting::SetInstance(nullptr);
        EngineTest::TearDown();
        MsgHandle::SetInstance(nullptr);
    }
    // Runs from both SetUp and TearDown, so a test neither inherits static service state nor
    // leaves it behind.
    static void ResetServices() {
        PellwickHelper::ResetStatics();
        FacebookEventHelper::ResetStatics();
    }
    // Adds the entry or replaces the one already there. The currency is fixed to "USD", which the
    // revenue checks rely on.
    static void SetPrice(const std::string& id, const std::string& price) {
        IapManager::skuInfoDict[id] = {
            id, true, IapManager::SkuType::NonConsumable, price, "USD", "$" + price, "", ""};
    }

    // Every bus message the purchases send, with its payload, in order.
    void RecordBus() {
        // The handlers capture the fixture and stay subscribed until TearDown disposes of the
        // handle. Call this after the player has been prepared, or the preparation's own messages
        // end up in the expected order.
        auto& handle = MsgHandle::Instance();
        for (auto [msg, name] : {std::pair{Define::Msg::HIDE_ADS, "HIDE_ADS"},
                                 std::pair{Define::Msg::REFRESH_UNLOCKED, "REFRESH_UNLOCKED"},
                                 std::pair{Define::Msg::REFRESH_GOLD, "REFRESH_GOLD"},
                                 std::pair{Define::Msg::REFRESH_REDPOINT, "REFRESH_REDPOINT"},
                                 std::pair{Define::Msg::On_PAI_SUCCESS, "On_PAI_SUCCESS"}}) {
            // A structured binding cannot be captured by a lambda before C++20, so the name goes
            // into an ordinary local that the handler copies.
            std::string text = name;
            handle.Add(msg, GllobalDelegate<>(this, [this, text] { bus.push_back(text); }));
        }
        // The flag is written only when it is set: piece 3 gives "CHANGE_FURNITURE 3" when it is
        // false and "CHANGE_FURNITURE 3 true" otherwise. The bundle tables therefore also check
        // that the flag is false.
        handle.Add(Define::Msg::CHANGE_FURNITURE,
                   GllobalDelegate<int, bool>(this, [this](int id, bool unlocked) {
                       bus.push_back("CHANGE_FURNITURE " + std::to_string(id) + (unlocked ? " true" : ""));
                   }));
        handle.Add(Define::Msg::CHANGE_SKIN, GllobalDelegate<int>(this, [this](int skin) {
                       bus.push_back("CHANGE_SKIN " + std::to_string(skin));
                   }));
    }
    // The callback refers to the fixture's counter, so it may run only while the test is alive.
    std::function<void()> CountSuccess() {
        return [this] { ++successCalls; };
    }
    // The reports queued for the tracking service, oldest first, as "event:value,value,...".
    static std::vector<std::string> Reports() {
        std::vector<std::string> reports;
        // The queue is read from back to front, because its newest report sits at the front.
        for (auto it = PellwickHelper::list.rbegin(); it != PellwickHelper::list.rend(); ++it) {
            std::string text = it->key + ":";
            // The comma depends on the position and not on the text, so an empty value stays
            // visible as two commas in a row, as in "iap:0,1,,2".
            for (size_t i = 0; i < it->param.size(); ++i) text += (i ? "," : "") + it->param[i].Text();
            reports.push_back(text);
        }
        return reports;
    }
    // What the purchase manager does with a purchase result: the waiting callback is called once.
    static void DeliverPurchase(const std::string& sku, IapResult result) {
        // A failed assertion leaves only this helper, not the calling test, which goes on to its
        // own checks.
        ASSERT_TRUE(IapManager::purchaseFinishDelegate);
        // The callback is taken out and the delegate cleared before the call. A callback that
        // registers a new purchase thus keeps its registration, and a second delivery without a
        // new purchase fails the assertion above.
        auto callback = std::move(IapManager::purchaseFinishDelegate);
        // A moved-from callable is not guaranteed to be empty, so it is cleared explicitly.
        IapManager::purchaseFinishDelegate = nullptr;
        callback(sku, result);
    }
    // Anything but "NoAds" counts as a bundle, even a key the store does not sell; callers combine
    // it with whether the purchase was granted.
    static bool IsBundle(const std::string& key) { return key != "NoAds"; }
};

// One purchase: what is bought, how the store answers, and everything that should follow.
struct BuyCase {
    const char* name;
    // The key UserData uses for the product. It is also the second value of the "pay" report,
    // while iapId is the id the store and the catalogue use.
    const char* productKey;
    const char* iapId;
    const char* resultSku;  // null: the sku being bought
    IapResult result;
    const char* price;  // the catalogue's numeric price; null: no catalogue entry
    // Whether the goods arrive. This is separate from what is reported: a repeated purchase grants
    // the goods but is reported as a failure.
    bool granted;
    // The whole queue after the result, oldest first. In an "iap" report the first value is 0 for
    // the start, 1 for success and 2 for failure, and the second tells the products apart, from 1
    // for "NoAds" to 5 for "AllInOneBundle499", with 0 for the key the store does not sell. The
    // third is filled only on failure: 1 when cancelled, 3 when repeated, 2 in the other failing
    // rows.
    std::vector<std::string> reports;
    // Purchases the social SDK should have recorded. A row with a non-zero count also needs a
    // price, because the test parses it for the expected amount.
    int socialPurchases;
    // Looked up literally in the captured log, so it has to match the logged wording character for
    // character. Null is a check too: no error line at all may appear.
    const char* error;  // a text of an expected error line
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the type. Failures then show the case name instead of a dump of the struct's bytes.
void PrintTo(const BuyCase& c, std::ostream* os) {
    *os << c.name;
}

class UserDataBuyTest : public UserDataPurchasesTest, public ::testing::WithParamInterface<BuyCase> {};

// Buy only reports the start and leaves its callback with the purchase manager; goods and further
// reports come when DeliverPurchase passes the result to that callback. The test therefore checks
// once between the two steps and again at the end.
TEST_P(UserDataBuyTest, ResultGrantsAndReports) {
    const BuyCase& tc = GetParam();
    UserData& data = UserData::Single();
    data.SetMaxUnlockLevel(1002);
    // A null price removes the entry SetUp created, so the product is missing from the catalogue.
    if (tc.price)
        SetPrice(tc.iapId, tc.price);
    else
        IapManager::skuInfoDict.erase(tc.iapId);
    RecordBus();
    // Set to true beforehand so that the check after Buy proves that Buy itself clears it.
    IapManager::restoreAction = true;

    data.Buy(tc.productKey, kFrom, tc.iapId, CountSuccess());
    EXPECT_FALSE(IapManager::restoreAction);
    EXPECT_EQ(Reports().size(), 1u) << "the start is reported before any result";
    // Capturing starts after Buy, so the error checks cover only the handling of the result.
    engine::LogCapture log;
    DeliverPurchase(tc.resultSku ? tc.resultSku : tc.iapId, tc.result);

    EXPECT_EQ(Reports(), tc.reports);
    EXPECT_EQ(successCalls, tc.granted ? 1 : 0);
    EXPECT_EQ(social->purchases.size(), static_cast<size_t>(tc.socialPurchases));
    if (tc.socialPurchases) {
        // The SDK receives the price itself, not the rounded cents of the "pay" report: for
        // "0.125" the amount is 0.125 while the report says 12.
        EXPECT_FLOAT_EQ(social->purchases[0].amount, std::stof(tc.price));
        EXPECT_EQ(social->purchases[0].currency, "USD");
    }
    if (tc.error) {
        EXPECT_TRUE(log.Contains(engine::LogType::Error, tc.error));
    } else {
        EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
    }

    // Both kinds of product remove the ads. Only a bundle also marks the gift package as bought
    // and adds 10000 gold to the empty purse.
    bool bundle = IsBundle(tc.productKey);
    EXPECT_EQ(data.IsNoADS(), tc.granted);
    // Expected to be the opposite of IsNoADS in every row, so it turns false together with the
    // ads.
    EXPECT_EQ(data.IsCheckIns(), !tc.granted);
    EXPECT_EQ(PlayerPrefs::GetInt("isRemovedAds"), tc.granted ? 1 : 0);
    EXPECT_EQ(native->CountOf(ARDEO::HIDE_BANNER), tc.granted ? 1 : 0);
    EXPECT_EQ(native->CountOf(ARDEO::REMOVE_BANNER), tc.granted ? 1 : 0);
    EXPECT_EQ(data.CheckGiftPackageBought(), tc.granted && bundle);
    EXPECT_EQ(data.Gold(), tc.granted && bundle ? 10000 : 0);
    if (tc.granted) {
        ASSERT_FALSE(bus.empty());
        // HIDE_ADS closes the sequence for a single product and for a bundle alike; the order of
        // the messages before it is checked by the bundle suite.
        EXPECT_EQ(bus.back(), "HIDE_ADS");
    } else {
        EXPECT_TRUE(bus.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserDataBuyTest,
    ::testing::Values(BuyCase{"NoAds",
                              "NoAds",
                              "snoopwellnoads",
                              nullptr,
                              IapResult::Success,
                              "2.99",
                              true,
                              {"iap:0,1,,2", "iap:1,1,,2", "pay:2,NoAds,299.USD"},
                              1,
                              nullptr},
                      BuyCase{"BundleInSandbox",
                              "Bundle499",
                              "snoopwellbundle499",
                              nullptr,
                              IapResult::IOSSandboxSuccess,
                              "4.99",
                              true,
                              {"iap:0,2,,2", "iap:1,2,,2", "pay:2,Bundle499,499.USD"},
                              1,
                              nullptr},
                      // A half cent goes to the even cent.
                      BuyCase{"PriceTieToEven",
                              "AllInOneBundle499",
                              "snoopwellallinone499",
                              nullptr,
                              IapResult::Success,
                              "0.125",
                              true,
                              {"iap:0,5,,2", "iap:1,5,,2", "pay:2,AllInOneBundle499,12.USD"},
                              1,
                              nullptr},
                      // Granted again, but reported as a failure with no revenue.
                      BuyCase{"Repeated",
                              "AllInOneBundle699",
                              "snoopwellallinone699",
                              nullptr,
                              IapResult::RepeatedPurchase,
                              "6.99",
                              true,
                              {"iap:0,4,,2", "iap:2,4,3,2"},
                              0,
                              nullptr},
                      BuyCase{"Cancelled",
                              "Bundle299",
                              "snoopwellbundle299",
                              nullptr,
                              IapResult::UserCancelled,
                              "2.99",
                              false,
                              {"iap:0,3,,2", "iap:2,3,1,2"},
                              0,
                              nullptr},
                      BuyCase{"InvalidReceipt",
                              "NoAds",
                              "snoopwellnoads",
                              nullptr,
                              IapResult::InvalidReceipt,
                              "2.99",
                              false,
                              {"iap:0,1,,2", "iap:2,1,2,2"},
                              0,
                              nullptr},
                      BuyCase{"OtherFailure",
                              "AllInOneBundle499",
                              "snoopwellallinone499",
                              nullptr,
                              IapResult::Other,
                              "4.99",
                              false,
                              {"iap:0,5,,2", "iap:2,5,2,2"},
                              0,
                              nullptr},
                      // A success for another product is not this purchase's.
                      BuyCase{"ResultForAnotherProduct",
                              "NoAds",
                              "snoopwellnoads",
                              "snoopwellbundle499",
                              IapResult::Success,
                              "2.99",
                              false,
                              {"iap:0,1,,2"},
                              0,
                              "snoopwellbundle499"},
                      // A key the store does not sell fails instead of reporting revenue.
                      BuyCase{"KeyWithoutStoreRow",
                              "Bundle999",
                              "snoopwellbundle999",
                              nullptr,
                              IapResult::Success,
                              "9.99",
                              false,
                              {"iap:0,0,,2", "iap:2,0,2,2"},
                              0,
                              "Bundle999"},
                      // Without a catalogue entry the goods come, the revenue reports cannot.
                      BuyCase{"NotInCatalogue",
                              "NoAds",
                              "snoopwellnoads",
                              nullptr,
                              IapResult::Success,
                              nullptr,
                              true,
                              {"iap:0,1,,2", "iap:1,1,,2"},
                              0,
                              "Sku snoopwellnoadsis Not Found!"}),
    [](const auto& info) { return std::string(info.param.name); });

// One bundle grant to a player who already owns some pieces of floor 1.
struct BundleCase {
    const char* name;
    std::vector<int> ownedBefore;  // floor 1 pieces, granted in order
    // The exact sequence on the bus, so an extra message or a changed order fails as well.
    std::vector<std::string> messages;
    // Stays 1 while a piece of floor 1 is missing and is 2 once all six are owned.
    int floorAfter;
    // The outfit worn after the data has been loaded again: 14 when floor 1 is complete, otherwise
    // 1.
    int equipped;
};
void PrintTo(const BundleCase& c, std::ostream* os) {
    *os << c.name;
}

class UserDataBundleTest : public UserDataPurchasesTest, public ::testing::WithParamInterface<BundleCase> {};

// Calls the grant directly, without Buy or a store result, so only the goods and their messages
// are under test.
TEST_P(UserDataBundleTest, GrantsTheGoodsInMessageOrder) {
    const BundleCase& tc = GetParam();
    UserData& data = UserData::Single();
    int skinId = 0;
    // These pieces are granted before RecordBus, so their own messages, and those of a floor they
    // complete, are not part of the expected sequence.
    for (int id : tc.ownedBefore) data.AddDecoration(id, skinId);
    // Starting above zero shows that the bundle adds to the purse instead of setting it: 250 +
    // 10000 = 10250.
    data.SetGold(250);
    RecordBus();

    data.OnShopPurchaseSuccess("Bundle299");

    EXPECT_EQ(bus, tc.messages);
    EXPECT_EQ(data.GetCurrentFloorNum(), tc.floorAfter);
    for (int id : {1, 3, 5}) EXPECT_TRUE(data.CheckIsOwnFurniture(1, id)) << id;
    EXPECT_EQ(data.Gold(), 10250);
    EXPECT_TRUE(data.IsNoADS());
    EXPECT_TRUE(data.CheckGiftPackageBought());
    // Dropping the instance and fetching a new one makes the last checks read what was saved, not
    // what was left in memory. The data reference must not be used after this point.
    UserData::Release();
    UserData& stored = UserData::Single();
    for (int outfit : {17, 18, 19}) EXPECT_TRUE(stored.NewCheckIsOwn(outfit)) << outfit;
    EXPECT_EQ(stored.GetNewEquipDressIndex(), tc.equipped);
}

// The part of the sequence that each bundle grant ends with. It is the whole sequence when the
// player already owns every piece in the bundle.
const std::vector<std::string> kAfterFurniture = {"REFRESH_GOLD", "REFRESH_REDPOINT", "On_PAI_SUCCESS",
                                                  "HIDE_ADS"};
// The first list is taken by value, so the shared tail is appended to a copy and stays unchanged
// for the other rows.
std::vector<std::string> Then(std::vector<std::string> first, const std::vector<std::string>& rest) {
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

// The bundle holds pieces 1, 3 and 5. With 2, 4 and 6 owned, piece 5 is the sixth, so outfit 14
// and the unlock message follow it directly, before the gold. With all six owned, floor 1 was
// completed during preparation: floor 2 and outfit 14 are already there and only the common tail
// is sent.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserDataBundleTest,
    ::testing::Values(BundleCase{"NewPlayer",
                                 {},
                                 Then({"CHANGE_FURNITURE 1", "CHANGE_FURNITURE 3", "CHANGE_FURNITURE 5"},
                                      kAfterFurniture),
                                 1,
                                 1},
                      // Piece 5 completes floor 1: its bonus outfit and the next floor.
                      BundleCase{"CompletesFloorOne",
                                 {2, 4, 6},
                                 Then({"CHANGE_FURNITURE 1", "CHANGE_FURNITURE 3", "CHANGE_FURNITURE 5",
                                       "CHANGE_SKIN 14", "REFRESH_UNLOCKED"},
                                      kAfterFurniture),
                                 2,
                                 14},
                      BundleCase{"FloorOneDone", {1, 2, 3, 4, 5, 6}, kAfterFurniture, 2, 14}),
    [](const auto& info) { return std::string(info.param.name); });

// One restore: the products the store hands back, in order, and the total effect on the player.
struct RestoreCase {
    const char* name;
    // Stored as 1 before the restore, which is how the data knows that a bundle has been handed
    // out already.
    bool grantedBefore;  // "GiftPackage"
    std::vector<std::pair<const char*, IapResult>> results;
    int successCalls;
    bool noAds;
    int gold;
    // The messages for a successful restore are themselves logged at error level, so a text here
    // does not mean a failure. Null requires that no such line appears.
    const char* logged;  // an error-level line expected, or null
};
void PrintTo(const RestoreCase& c, std::ostream* os) {
    *os << c.name;
}

class UserDataRestoreTest : public UserDataPurchasesTest,
                            public ::testing::WithParamInterface<RestoreCase> {};

// Unlike a purchase, a restore can bring several results, so the test calls the delegate in place
// and leaves it set instead of using DeliverPurchase.
TEST_P(UserDataRestoreTest, RestoredProductsGrantOnce) {
    const RestoreCase& tc = GetParam();
    UserData& data = UserData::Single();
    if (tc.grantedBefore) PlayerPrefs::SetInt("GiftPackage", 1);
    data.RestorePurchase(CountSuccess());
    EXPECT_TRUE(IapManager::restoreAction);
    engine::LogCapture log;
    // The restore callback stays with the manager for every restored product.
    for (const auto& [sku, result] : tc.results) {
        ASSERT_TRUE(IapManager::restoreFinishDelegate);
        IapManager::restoreFinishDelegate(sku, result);
    }
    EXPECT_EQ(successCalls, tc.successCalls);
    EXPECT_EQ(data.IsNoADS(), tc.noAds);
    EXPECT_EQ(data.Gold(), tc.gold);
    if (tc.logged) {
        EXPECT_TRUE(log.Contains(engine::LogType::Error, tc.logged));
    } else {
        EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
    }
}

// The gift package marker blocks bundles completely: no gold, no ad removal, no success callback.
// With two bundles the first one sets it, so the gold is 10000 and not 20000 and the callback runs
// once. Removing ads ignores the marker and accepts a repeated purchase as a success. A cancelled
// result or an unknown id changes nothing and logs no error.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserDataRestoreTest,
    ::testing::Values(
        RestoreCase{"Bundle",
                    false,
                    {{"snoopwellbundle299", IapResult::Success}},
                    1,
                    true,
                    10000,
                    "恢复Bundle299成功！！！！！！！！"},
        RestoreCase{
            "BundleAlreadyGranted", true, {{"snoopwellbundle299", IapResult::Success}}, 0, false, 0, nullptr},
        RestoreCase{"NoAdsAlways",
                    true,
                    {{"snoopwellnoads", IapResult::RepeatedPurchase}},
                    1,
                    true,
                    0,
                    "恢复广告成功！！！！！！！！"},
        RestoreCase{
            "TwoBundlesGrantOnce",
            false,
            {{"snoopwellbundle499", IapResult::Success}, {"snoopwellallinone699", IapResult::Success}},
            1,
            true,
            10000,
            "恢复Bundle499成功！！！！！！！！"},
        RestoreCase{"FailedOrUnknown",
                    false,
                    {{"snoopwellnoads", IapResult::UserCancelled}, {"some.other.sku", IapResult::Success}},
                    0,
                    false,
                    0,
                    nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// One start-up: the products marked as owned and what the player should get back from them.
struct CheckIapCase {
    const char* name;
    // Each id is stored as 1 under "iap_" plus the id, for example "iap_snoopwellnoads".
    std::vector<const char*> bought;  // marked by the purchase manager
    bool grantedBefore;
    bool noAds;
    int gold;
    // Both the number of lines and their ids are checked. Ads removed by "snoopwellnoads" alone
    // leave no such line.
    std::vector<const char*> restored;  // "Restore------" lines
};
void PrintTo(const CheckIapCase& c, std::ostream* os) {
    *os << c.name;
}

class UserDataCheckIapTest : public UserDataPurchasesTest,
                             public ::testing::WithParamInterface<CheckIapCase> {};

// CheckIap works from the stored marks alone, so no store callback is played here.
TEST_P(UserDataCheckIapTest, StartUpRegrantsOwnedProducts) {
    const CheckIapCase& tc = GetParam();
    UserData& data = UserData::Single();
    for (const char* id : tc.bought) PlayerPrefs::SetInt(std::string("iap_") + id, 1);
    if (tc.grantedBefore) PlayerPrefs::SetInt("GiftPackage", 1);
    engine::LogCapture log;
    data.CheckIap();
    EXPECT_EQ(data.IsNoADS(), tc.noAds);
    EXPECT_EQ(data.Gold(), tc.gold);
    size_t restoredLines = 0;
    // Searching backwards from position 0 can match only at the start of the text, which makes
    // this a prefix test. Counting the lines catches a product that was restored in addition to
    // the expected one.
    for (const engine::LogEntry& entry : log.Entries())
        if (entry.message.rfind("Restore------", 0) == 0) ++restoredLines;
    EXPECT_EQ(restoredLines, tc.restored.size());
    for (const char* id : tc.restored) EXPECT_TRUE(log.Contains(std::string("Restore------") + id));
}

// With two bundles owned only one is granted, so the gold is 10000. It is "snoopwellbundle299"
// although the row lists the other id first, so the order of the marks does not decide. When the
// gift package was granted before, an owned bundle does not even remove the ads again.
INSTANTIATE_TEST_SUITE_P(Cases, UserDataCheckIapTest,
                         ::testing::Values(
                             // The first owned bundle in the store's order.
                             CheckIapCase{"TwoBundlesOwned",
                                          {"snoopwellallinone699", "snoopwellbundle299"},
                                          false,
                                          true,
                                          10000,
                                          {"snoopwellbundle299"}},
                             CheckIapCase{"NoAdsOwned", {"snoopwellnoads"}, false, true, 0, {}},
                             CheckIapCase{"AlreadyGranted", {"snoopwellbundle499"}, true, false, 0, {}},
                             CheckIapCase{"NothingOwned", {}, false, false, 0, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
