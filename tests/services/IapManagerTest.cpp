/*
 * Feeds IapManager the messages and catalogue files it works from, then checks the product list,
 * the callbacks and the purchase records. A message joins action, result and product id with a
 * separator; Send posts it to the manager's object and runs a frame so that it is handled. A sync
 * message makes the manager read remoteIapFile into skuInfoDict. A purchase message goes to the
 * purchase or the restore callback, depending on which operation was started last, and may leave
 * an "iap_" entry in PlayerPrefs. The catalogue and callbacks are static, so the fixture resets
 * them before and after each test.
 */
#include "services/IapManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "data/tables/StoreTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/prefs/PlayerPrefs.h"
#include "native/BridgeFixture.h"
#include "support/BinaryPlist.h"

namespace fs = std::filesystem;
using IapResult = IapManager::IapResult;
using SkuType = IapManager::SkuType;

namespace {

// A property list of product dictionaries; each value is written as its plist element.
std::string ProductList(const std::vector<std::vector<std::pair<std::string, std::string>>>& dicts) {
    // Values go into the text as they are, so the caller supplies the element, through Str or by
    // hand as in "<real>3.49</real>". Nothing is escaped: a value must not contain a bare & or <.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<array>\n";
    for (const auto& dict : dicts) {
        text += "<dict>\n";
        for (const auto& [key, value] : dict) text += "<key>" + key + "</key>" + value + "\n";
        text += "</dict>\n";
    }
    return text + "</array>\n</plist>\n";
}
std::string Str(const std::string& s) {
    return "<string>" + s + "</string>";
}

void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // The temporary stream is closed at the end of the statement, so the file is complete when the
    // function returns. Binary mode keeps the bytes of the non-ASCII prices unchanged.
    std::ofstream(path, std::ios::binary) << text;
}

// Message(12110, "0", "snoopwellnoads") gives "12110##@##0##@##snoopwellnoads".
std::string Message(int action, const std::string& result, const std::string& sku) {
    return std::to_string(action) + "##@##" + result + "##@##" + sku;
}

constexpr int kSync = 12100;
constexpr int kPurchase = 12110;
constexpr int kRestore = 12900;

// The manager made as the boot makes it, with the shipped catalogue, fed by the native side's messages.
class IapManagerTest : public nativetest::BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        // The reset has to come before Init, because Init creates the manager and fills the
        // catalogue that the tests expect to find.
        IapManager::ResetStatics();
        IapManager::Init(IapManager::SDKType::Adjust);
        IapManager::purchaseFinishDelegate = [this](const std::string& sku, IapResult result) {
            purchases.push_back({sku, result});
        };
        IapManager::restoreFinishDelegate = [this](const std::string& sku, IapResult result) {
            restores.push_back({sku, result});
        };
    }
    void TearDown() override {
        IapManager::ResetStatics();
        BridgeTest::TearDown();
    }
    // As the native side sends it: a message to the manager's object, arriving on a later frame.
    static void Send(const std::string& text) {
        // Posting only queues the text. Without the frame that follows, the checks after a Send
        // would still see the old state.
        engine::MainThread::PostMessage(IapManager::ObjectName, IapManager::MessageName, text);
        Frames(1);
    }
    static IapManager& Manager() { return *IapManager::instance.Get(); }
    // The default of 0 makes a product without an entry read as not bought.
    static bool Recorded(const std::string& sku) { return engine::PlayerPrefs::GetInt("iap_" + sku, 0) == 1; }

    struct Result {
        std::string sku;
        IapResult result;
        // Lets whole lists of results be compared at once, which checks their order and number as
        // well as their contents.
        bool operator==(const Result&) const = default;
    };
    std::vector<Result> purchases;
    std::vector<Result> restores;
};

TEST_F(IapManagerTest, ShippedCatalogueHoldsEveryStoreProductAsNonConsumable) {
    ASSERT_EQ(IapManager::skuInfoDict.size(), StoreTemplate::Dic().Size());
    for (const auto& [key, row] : StoreTemplate::Dic()) {
        SCOPED_TRACE(row.IapId);
        const IapManager::SkuInfo* info = IapManager::GetSkuInfo(row.IapId);
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->valid);
        EXPECT_EQ(info->skuType, SkuType::NonConsumable);
        EXPECT_EQ(info->currency, "USD");
        // The price is kept as text, so it is turned into a number before it is compared with the
        // table. The full price is that same text with the sign in front: "2.99" gives "$2.99".
        EXPECT_FLOAT_EQ(std::stof(info->numericPrice), row.productPrice);
        EXPECT_EQ(info->fullPrice, "$" + info->numericPrice);
    }
    EXPECT_EQ(IapManager::GetSkuInfo("snoopwellunknown"), nullptr);

    // A second Init keeps the one manager and reads the shipped file again.
    IapManager::skuInfoDict.clear();
    IapManager::Init(IapManager::SDKType::Adjust);
    EXPECT_EQ(engine::FindObjectsOfType<IapManager>().size(), 1u);
    EXPECT_EQ(IapManager::skuInfoDict.size(), StoreTemplate::Dic().Size());
}

// A shipped catalogue of our own, to read the price and kind rules from it.
class IapCatalogueTest : public IapManagerTest {
protected:
    // The list is written while the engine options are being set, because it must be on disk
    // before the fixture's Init reads the catalogue.
    void Configure(engine::EngineOptions& options) override {
        assets = fs::temp_directory_path() /
                 ("iap-assets-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        options.assetsDir = assets.string();
        // The last two entries are the edge cases: one has no id, the other repeats "yen" with a
        // different kind and price. The price literals are split after their hex escapes because a
        // hex escape takes in every hex digit that follows, so the first digit of the price would
        // otherwise become part of it.
        WriteFile(
            assets / "StreamingAssets/store/productInfo.plist",
            ProductList({
                {{"productID", Str("yen")},
                 {"productType", Str("1")},
                 {"productPrice", Str("\xEF\xBF\xA5"
                                      "6")}},
                {{"productID", Str("euro")},
                 {"productType", Str("2")},
                 {"productPrice", Str("\xE2\x82\xAC"
                                      "1,99")}},
                {{"productID", Str("sub")}, {"productType", Str("3")}, {"productPrice", Str("$0.99")}},
                {{"productID", Str("free")}, {"productType", Str("any")}, {"productPrice", Str("Free")}},
                {{"productType", Str("1")}, {"productPrice", Str("$1")}},
                {{"productID", Str("yen")}, {"productType", Str("3")}, {"productPrice", Str("$9")}},
            }));
    }
    void TearDown() override {
        // The engine is torn down before its asset folder is deleted.
        IapManagerTest::TearDown();
        fs::remove_all(assets);
    }
    fs::path assets;
};

TEST_F(IapCatalogueTest, PriceTextGivesCurrencyAndNumberAndTypeGivesKind) {
    struct Case {
        const char* id;
        SkuType type;
        const char* currency;
        const char* numeric;
    };
    // Types "1", "2" and "3" give the three kinds in turn, and the text "any" falls back to
    // NonConsumable. The number keeps its own decimal mark, so "1,99" is not rewritten as "1.99",
    // and a price without digits leaves it empty. Of these four prices one is read as CNY and the
    // others as USD, including the one with no sign at all.
    for (const Case& c :
         {Case{"yen", SkuType::Consumable, "CNY", "6"}, Case{"euro", SkuType::NonConsumable, "USD", "1,99"},
          Case{"sub", SkuType::Subscription, "USD", "0.99"},
          Case{"free", SkuType::NonConsumable, "USD", ""}}) {
        SCOPED_TRACE(c.id);
        const IapManager::SkuInfo* info = IapManager::GetSkuInfo(c.id);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->skuType, c.type);
        EXPECT_EQ(info->currency, c.currency);
        EXPECT_EQ(info->numericPrice, c.numeric);
    }
    // The entry without an id is skipped, and a repeated id keeps its first entry.
    EXPECT_EQ(IapManager::skuInfoDict.size(), 4u);
    EXPECT_EQ(IapManager::GetSkuInfo("yen")->fullPrice,
              "\xEF\xBF\xA5"
              "6");
}

TEST_F(IapManagerTest, SyncFinishedRefreshesTheCatalogueFromTheCopy) {
    // Without the copy, the error and nothing changes.
    Send(Message(kSync, "0", ""));
    // A sync that wrongly went ahead with an empty list would have marked this product invalid, so
    // the flag shows that the catalogue was left alone.
    EXPECT_TRUE(IapManager::GetSkuInfo("snoopwellnoads")->valid);

    // The file now exists but cannot be parsed. It has to be turned down before any product is
    // marked invalid.
    WriteFile(IapManager::remoteIapFile, "not a property list");
    Send(Message(kSync, "0", ""));
    EXPECT_TRUE(IapManager::GetSkuInfo("snoopwellnoads")->valid);

    // One product the catalogue already has, with new details, and one it does not. Neither entry
    // has a productType.
    WriteFile(IapManager::remoteIapFile, ProductList({{{"productID", Str("snoopwellnoads")},
                                                       {"productPriceNumber", "<real>3.49</real>"},
                                                       {"productCurrencyCode", Str("EUR")},
                                                       {"productPrice", Str("3,49 \xE2\x82\xAC")},
                                                       {"productName", Str("No adverts")},
                                                       {"productDescription", Str("Plays without adverts")}},
                                                      {{"productID", Str("snoopwellnew")},
                                                       {"productPriceNumber", "<integer>2</integer>"},
                                                       {"productCurrencyCode", Str("GBP")},
                                                       {"productPrice", Str("\xC2\xA3"
                                                                            "2")}}}));
    // The result field is empty this time and the refresh still happens.
    Send(Message(kSync, "", ""));

    const IapManager::SkuInfo* noAds = IapManager::GetSkuInfo("snoopwellnoads");
    ASSERT_NE(noAds, nullptr);
    EXPECT_TRUE(noAds->valid);
    // The copy gives no type, so the kind read from the shipped list is kept while price, currency
    // and texts are replaced.
    EXPECT_EQ(noAds->skuType, SkuType::NonConsumable);
    // The number comes from productPriceNumber and is turned into text: the real 3.49 gives
    // "3.49", and the integer 2 of the new product gives "2". The full price is taken over as
    // written, decimal comma included.
    EXPECT_EQ(noAds->numericPrice, "3.49");
    EXPECT_EQ(noAds->currency, "EUR");
    EXPECT_EQ(noAds->fullPrice, "3,49 \xE2\x82\xAC");
    EXPECT_EQ(noAds->name, "No adverts");
    EXPECT_EQ(noAds->description, "Plays without adverts");
    // Products the copy does not name stay, marked invalid; a new one is added without a kind.
    const IapManager::SkuInfo* bundle = IapManager::GetSkuInfo("snoopwellbundle499");
    ASSERT_NE(bundle, nullptr);
    EXPECT_FALSE(bundle->valid);
    EXPECT_EQ(bundle->fullPrice, "$4.99");
    const IapManager::SkuInfo* added = IapManager::GetSkuInfo("snoopwellnew");
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->valid);
    EXPECT_EQ(added->skuType, SkuType{0});
    EXPECT_EQ(added->numericPrice, "2");
    // Five shipped products and the new one; the sync removes none.
    EXPECT_EQ(IapManager::skuInfoDict.size(), 6u);

    // A bought product the copy added records nothing: it has no kind.
    Send(Message(kPurchase, "0", "snoopwellnew"));
    EXPECT_FALSE(Recorded("snoopwellnew"));
}

TEST_F(IapManagerTest, SyncReadsARefreshedListWrittenInBinaryForm) {
    // A damaged copy (its key holds U+0000) is refused and changes nothing.
    plisttest::BinaryPlist damaged;
    // The length of 10 is given because the key has a zero inside: 7 characters, the zero and 2
    // more. Built from the pointer alone, the string would end after "product" and the damage
    // would be lost.
    size_t bad =
        damaged.Dict({{damaged.Utf16(std::u16string(u"product\0ID", 10)), damaged.Ascii("snoopwellnoads")}});
    WriteFile(IapManager::remoteIapFile, damaged.Bytes(damaged.Array({bad})));
    Send(Message(kSync, "0", ""));
    EXPECT_EQ(IapManager::GetSkuInfo("snoopwellnoads")->currency, "USD");
    EXPECT_TRUE(IapManager::GetSkuInfo("snoopwellbundle499")->valid);

    plisttest::BinaryPlist b;
    // Each builder call returns a number that stands for the object it added. Keys and values are
    // therefore made before the dictionary that refers to them, and Bytes is given the outermost
    // array.
    size_t product = b.Dict({{b.Ascii("productID"), b.Ascii("snoopwellnoads")},
                             {b.Ascii("productPriceNumber"), b.Real(3.49)},
                             {b.Ascii("productCurrencyCode"), b.Ascii("EUR")},
                             {b.Ascii("productPrice"), b.Utf16(u"3,49 \u20AC")}});
    WriteFile(IapManager::remoteIapFile, b.Bytes(b.Array({product})));
    Send(Message(kSync, "0", ""));
    const IapManager::SkuInfo* noAds = IapManager::GetSkuInfo("snoopwellnoads");
    EXPECT_EQ(noAds->currency, "EUR");
    EXPECT_EQ(noAds->numericPrice, "3.49");
    // The price was stored as UTF-16 because the currency sign is not ASCII, and the manager is
    // expected to hold it as UTF-8.
    EXPECT_EQ(noAds->fullPrice, "3,49 \xE2\x82\xAC");
    // The list names a single product, so this one is marked invalid, just as after a sync from an
    // XML list.
    EXPECT_FALSE(IapManager::GetSkuInfo("snoopwellbundle499")->valid);
}

TEST_F(IapManagerTest, ASyncReplyNeedsOnlyItsActionAndSecondFieldToRefreshTheCatalogue) {
    WriteFile(IapManager::remoteIapFile, ProductList({{{"productID", Str("snoopwellnoads")},
                                                       {"productPriceNumber", "<real>3.49</real>"},
                                                       {"productCurrencyCode", Str("EUR")},
                                                       {"productPrice", Str("3,49 \xE2\x82\xAC")}}}));
    struct Case {
        const char* reply;
        bool refreshed;
    };
    // The second field has to be there but may hold anything, even nothing: "12100##@##" refreshes
    // and "12100" does not. The action must be a number from end to end, so "12100x" is refused,
    // and the purchase and restore actions never touch the catalogue.
    for (const Case& c : {Case{"12100##@##0", true}, Case{"12100##@##", true}, Case{"12100##@##x", true},
                          Case{"12100##@##0##@##", true}, Case{"12100##@##0##@##snoopwellnoads", true},
                          Case{"12100", false}, Case{"", false}, Case{"12100x##@##0", false},
                          Case{"12110##@##0", false}, Case{"12900##@##0", false}}) {
        SCOPED_TRACE(c.reply);
        // Goes back to the shipped values before each reply. Otherwise the EUR price left by an
        // earlier refresh would still be there when a reply that must change nothing is checked.
        IapManager::ReadLocalIapInfo();
        ASSERT_EQ(IapManager::GetSkuInfo("snoopwellnoads")->currency, "USD");
        Send(c.reply);
        const IapManager::SkuInfo* noAds = IapManager::GetSkuInfo("snoopwellnoads");
        EXPECT_EQ(noAds->currency, c.refreshed ? "EUR" : "USD");
        EXPECT_EQ(noAds->numericPrice, c.refreshed ? "3.49" : "2.99");
        // Only a refresh marks the products the copy leaves out.
        EXPECT_EQ(IapManager::GetSkuInfo("snoopwellbundle499")->valid, !c.refreshed);
        // A short message is never taken for a purchase result.
        EXPECT_TRUE(purchases.empty());
        EXPECT_TRUE(restores.empty());
    }
}

struct ReplyCase {
    // Also becomes the end of the test's name, so it must be unique and contain only characters
    // that GoogleTest accepts there.
    const char* name;
    std::string message;
    std::optional<IapResult> handedOn;  // what the purchase callback receives, if anything
    bool recorded;
};

// GoogleTest finds this function through the type's namespace and shows the case by its name
// instead of dumping its bytes.
void PrintTo(const ReplyCase& c, std::ostream* out) {
    *out << c.name;
}

class IapReplyTest : public IapManagerTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(IapReplyTest, PurchaseMessageReachesTheCallbackAndRecordsBoughtProducts) {
    const ReplyCase& c = GetParam();
    // Puts the manager in purchase mode, so that results go to the purchase callback.
    Manager().InAppPurchase("snoopwellnoads");
    Send(c.message);
    if (c.handedOn) {
        // The product id is what follows the last separator, which is 5 characters long. The
        // callback is expected to receive the id from the message, so "snoopwellgone" arrives even
        // though another product was asked for.
        std::string sku = c.message.substr(c.message.rfind("##@##") + 5);
        EXPECT_EQ(purchases, (std::vector<Result>{{sku, *c.handedOn}}));
        EXPECT_FALSE(IapManager::purchaseFinishDelegate);
    } else {
        EXPECT_TRUE(purchases.empty());
        // A message that yields no purchase result must leave the callback in place, because the
        // real result may still be on its way.
        EXPECT_TRUE(IapManager::purchaseFinishDelegate);
    }
    EXPECT_EQ(Recorded("snoopwellnoads"), c.recorded);
    EXPECT_EQ(Manager().IsSkuPuchased("snoopwellnoads"), c.recorded);
    EXPECT_TRUE(restores.empty());
}

// Results 0 and 1 both record the product, since a repeated purchase is owned too, while the
// sandbox success 2 is handed on without a record. A number with no meaning of its own, such as 7,
// arrives as Other, but "0x" is no number and the whole message is dropped. For the bad action,
// Message(0, ...) has its first character replaced, which gives "x##@##0##@##snoopwellnoads".
INSTANTIATE_TEST_SUITE_P(
    Replies, IapReplyTest,
    ::testing::Values(
        ReplyCase{"Success", Message(kPurchase, "0", "snoopwellnoads"), IapResult::Success, true},
        ReplyCase{"Repeated", Message(kPurchase, "1", "snoopwellnoads"), IapResult::RepeatedPurchase, true},
        ReplyCase{"Sandbox", Message(kPurchase, "2", "snoopwellnoads"), IapResult::IOSSandboxSuccess, false},
        ReplyCase{"Cancelled", Message(kPurchase, "100", "snoopwellnoads"), IapResult::UserCancelled, false},
        ReplyCase{"InvalidReceipt", Message(kPurchase, "200", "snoopwellnoads"), IapResult::InvalidReceipt,
                  false},
        ReplyCase{"UnknownProduct", Message(kPurchase, "300", "snoopwellgone"), IapResult::InvalidSku, false},
        ReplyCase{"SuccessOfUnknownProduct", Message(kPurchase, "0", "snoopwellgone"), IapResult::Success,
                  false},
        ReplyCase{"Other", Message(kPurchase, "400", "snoopwellnoads"), IapResult::Other, false},
        ReplyCase{"UnknownResultIsOther", Message(kPurchase, "7", "snoopwellnoads"), IapResult::Other, false},
        ReplyCase{"TwoFields", "12110##@##0", std::nullopt, false},
        ReplyCase{"Empty", "", std::nullopt, false},
        ReplyCase{"ActionNotANumber", Message(0, "0", "snoopwellnoads").replace(0, 1, "x"), std::nullopt,
                  false},
        ReplyCase{"ResultNotANumber", Message(kPurchase, "0x", "snoopwellnoads"), std::nullopt, false},
        ReplyCase{"UnknownAction", Message(12111, "0", "snoopwellnoads"), std::nullopt, false},
        ReplyCase{"RestoreFinishedOnlyNotes", Message(kRestore, "0", "snoopwellnoads"), std::nullopt, false}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

TEST_F(IapManagerTest, PurchaseCallbackIsUsedOnce) {
    Manager().InAppPurchase("snoopwellnoads");
    Send(Message(kPurchase, "100", "snoopwellnoads"));
    // The cancelled result has already used up the callback, so this one has nobody to tell.
    // Recording does not depend on a callback being set.
    Send(Message(kPurchase, "0", "snoopwellnoads"));
    EXPECT_EQ(purchases, (std::vector<Result>{{"snoopwellnoads", IapResult::UserCancelled}}));
    // The second result still marks the product as bought.
    EXPECT_TRUE(Recorded("snoopwellnoads"));
}

TEST_F(IapManagerTest, RestoreCallbackAnswersEveryResultUntilPurchaseModeReturns) {
    // From here on, results go to the restore callback. They still arrive as purchase messages,
    // one for each product; the restore message itself only leaves its product id in curSkuId.
    Manager().InAppRestore();
    Send(Message(kRestore, "0", "snoopwellbundle299"));
    EXPECT_EQ(IapManager::curSkuId, "snoopwellbundle299");
    Send(Message(kPurchase, "0", "snoopwellbundle299"));
    Send(Message(kPurchase, "1", "snoopwellallinone699"));
    Send(Message(kPurchase, "100", "snoopwellnoads"));
    // Three answers from one callback: unlike the purchase callback, it is not cleared after use.
    // The cancelled product is reported but not recorded.
    EXPECT_EQ(restores, (std::vector<Result>{{"snoopwellbundle299", IapResult::Success},
                                             {"snoopwellallinone699", IapResult::RepeatedPurchase},
                                             {"snoopwellnoads", IapResult::UserCancelled}}));
    EXPECT_TRUE(purchases.empty());
    EXPECT_TRUE(Recorded("snoopwellbundle299"));
    EXPECT_TRUE(Recorded("snoopwellallinone699"));
    EXPECT_FALSE(Recorded("snoopwellnoads"));

    Manager().InAppPurchase("snoopwellnoads");
    Send(Message(kPurchase, "0", "snoopwellnoads"));
    // Still three, so starting a purchase has sent the new result to the purchase callback
    // instead.
    EXPECT_EQ(restores.size(), 3u);
    EXPECT_EQ(purchases, (std::vector<Result>{{"snoopwellnoads", IapResult::Success}}));
}

TEST_F(IapManagerTest, ReceiptVerificationHandsItsVerdictOnAFrameLater) {
    using State = IapManager::VerificationState;
    struct Case {
        std::optional<State> state;
        std::optional<IapResult> handedOn;
    };
    // Passed and Failed have results of their own, and the two undecided states both become Other.
    // A reply without a state calls nobody, so its expected list stays empty.
    for (const Case& c :
         {Case{State::Passed, IapResult::Success}, Case{State::Failed, IapResult::InvalidReceipt},
          Case{State::NotEstablished, IapResult::Other}, Case{State::NotVerified, IapResult::Other},
          Case{std::nullopt, std::nullopt}}) {
        purchases.clear();
        // The verification reply carries no product id, so the manager takes it from here; it must
        // be set before the call.
        IapManager::curSkuId = "snoopwellnoads";
        // Set again for each case, because a delivered result uses the callback up.
        IapManager::purchaseFinishDelegate = [this](const std::string& sku, IapResult result) {
            purchases.push_back({sku, result});
        };
        Manager().OnAdjustReceiptVerificationResult({"checked", 200, c.state});
        // Still empty straight after the call: the verdict is queued and reaches the callback only
        // when frames run.
        EXPECT_TRUE(purchases.empty());
        Frames(2);
        std::vector<Result> expected;
        if (c.handedOn) expected.push_back({"snoopwellnoads", *c.handedOn});
        EXPECT_EQ(purchases, expected);
    }
}

}  // namespace
