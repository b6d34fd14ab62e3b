// The store: what it shows with the stored purchases, its package scale by screen shape, and how a
// purchase result closes it or leaves it as it was.
#include "screens/ShopView.h"

#include "StoreScreens.h"
#include "engine/core/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"

namespace {

using IapResult = IapManager::IapResult;

// Alive asks the window manager instead of using the pointer from Open, so it can still be called
// once the store has been destroyed.
class ShopViewTest : public storetest::StoreScreens {
protected:
    static ShopView* Open() { return UIManager::OpenWindow<ShopView>(); }
    static bool Alive() { return UIManager::GetWindow<ShopView>() != nullptr; }
};

TEST_F(ShopViewTest, OpeningHidesTheCounterAndShowsTheCataloguePriceAndTheBundleGoods) {
    // The fixture prices every product at 4.99, so a different value here proves that the label is
    // read from the catalogue. SetPrice puts the dollar sign in front, which turns 3.49 into the
    // $3.49 expected below.
    SetPrice(ShopView::kNoAdsSku, "3.49");
    ASSERT_NE(Open(), nullptr);
    // bus holds the recorded messages in sending order, so this equality also fails on an extra
    // message or a swapped pair.
    EXPECT_EQ(bus, (std::vector<std::string>{"HOME_CROSS 11 false", "SHOW_OR_SHIDE_GOLD false"}));
    EXPECT_EQ(TextAt("ShopView(Clone)/PackageNode/NoAds/Price/Text"), "$3.49");
    EXPECT_EQ(TextAt("ShopView(Clone)/PackageNode/Gift/Price/Text"), "$4.99")
        << "the template's bundle price";
    EXPECT_EQ(TextAt("ShopView(Clone)/PackageNode/Gift/Grid/Skin/Count"), "New skin x 3!");
    EXPECT_EQ(TextAt("ShopView(Clone)/PackageNode/Gift/Grid/Furniture/Count"),
              "New furniture decoration X 3!");
}

TEST_F(ShopViewTest, WithoutACatalogueEntryTheTemplatePriceStays) {
    // The fixture has already filled in this product, so the entry must go before the store opens
    // for the view to find none.
    IapManager::skuInfoDict.erase(ShopView::kNoAdsSku);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(TextAt("ShopView(Clone)/PackageNode/NoAds/Price/Text"), "$2.99");
    EXPECT_TRUE(Shown("ShopView(Clone)/PackageNode/NoAds"));
}

TEST_F(ShopViewTest, ScreensTallerThanSixteenByNineShrinkThePackages) {
    struct Case {
        int width, height;
        float scale;
    };
    // The factor is 16:9 divided by the screen's height over width. 1080 x 2340 gives 1.7778 /
    // 2.1667 = 0.8205 and 1080 x 1920 gives exactly 1. 1536 x 2048 is squatter than 16:9 and stays
    // at 1, so packages shrink but do not grow.
    for (const Case& c : {Case{1080, 2340, 1.7777778f / (2340.0f / 1080.0f)}, Case{1080, 1920, 1.0f},
                          Case{1536, 2048, 1.0f}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        engine::Screen::SetResolution(c.width, c.height);
        ShopView* shop = Open();
        ASSERT_NE(shop, nullptr);
        EXPECT_NEAR(shop->PackageNode->LocalScale().x, c.scale, 1e-4f);
        EXPECT_NEAR(shop->PackageNode->LocalScale().y, c.scale, 1e-4f);
        shop->OnClose();
    }
    // The table computes its expected scale with a formula; this pins that formula to a plain
    // number.
    EXPECT_NEAR(1.7777778f / (2340.0f / 1080.0f), 0.8205f, 1e-4f);
}

TEST_F(ShopViewTest, OwnedProductsHaveNoButton) {
    struct Case {
        const char* what;
        bool bundle, noAds;
    };
    // All four combinations of the two flags are run, so a button that reacted to the other
    // product's flag would be caught.
    for (const Case& c : {Case{"nothing owned", false, false}, Case{"bundle granted", true, false},
                          Case{"adverts removed", false, true}, Case{"both", true, true}}) {
        SCOPED_TRACE(c.what);
        // Ownership is stored before Open, because the test looks at the buttons the store shows
        // on opening. The bundle's flag lives in the preferences, while the adverts flag goes
        // through UserData.
        engine::PlayerPrefs::SetInt("GiftPackage", c.bundle ? 1 : 0);
        UserData::Single().SetIsNoADS(c.noAds);
        ASSERT_NE(Open(), nullptr);
        EXPECT_EQ(Shown("ShopView(Clone)/PackageNode/Gift"), !c.bundle);
        EXPECT_EQ(Shown("ShopView(Clone)/PackageNode/NoAds"), !c.noAds);
        UserData::Single().SetIsNoADS(false);
        UIManager::CloseWindow<ShopView>(true);
        // The frame lets the closed store go away, so the next pass opens a new one that reads the
        // new flags.
        Frames(1);
    }
}

TEST_F(ShopViewTest, ADeliveredPurchaseGrantsAnnouncesAndClosesTheStore) {
    struct Case {
        const char* what;
        const char* button;
        const char* sku;
        IapResult result;
    };
    const Case cases[] = {
        {"no ads bought", "NoAds", "snoopwellnoads", IapResult::Success},
        {"no ads bought before", "NoAds", "snoopwellnoads", IapResult::RepeatedPurchase},
        {"bundle, sandbox", "Gift", "snoopwellbundle499", IapResult::IOSSandboxSuccess},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each pass starts from empty stored data. Otherwise the first purchase of the advert
        // removal would hide its button in the second pass and would already satisfy the ownership
        // check.
        UserData::Release();
        engine::PlayerPrefs::DeleteAll();
        UserData::Single().SetGold(100);
        ASSERT_NE(Open(), nullptr);
        // Opening sends two messages of its own; they are dropped so that the later comparison
        // sees only what the purchase sends.
        bus.clear();
        Click(std::string("ShopView(Clone)/PackageNode/") + c.button);
        EXPECT_TRUE(bus.empty()) << "nothing happens before the store answers";
        engine::LogCapture log;
        // The answer is played into the callback that the click left behind. Deliver fails if
        // there is none, so this also proves that the click started a purchase.
        Deliver(c.sku, c.result);
        if (std::string(c.button) == "NoAds") {
            EXPECT_TRUE(UserData::Single().IsNoADS());
        } else {
            EXPECT_TRUE(UserData::Single().CheckGiftPackageBought());
            // The pass began with 100 coins and the bundle adds 10000.
            EXPECT_EQ(UserData::Single().Gold(), 10100) << "the bundle's coins";
        }
        // The bundle's grant announces itself once, before the store does.
        std::vector<std::string> sent{"On_PAI_SUCCESS", "SHOW_OR_SHIDE_GOLD true", "HOME_CROSS 11 true"};
        if (std::string(c.button) == "Gift") sent.insert(sent.begin(), "On_PAI_SUCCESS");
        // Compared before any frame is stepped, so the messages must be sent while the result is
        // being handled. Only the removal of the window is given a frame.
        EXPECT_EQ(bus, sent);
        Frames(1);
        EXPECT_FALSE(Alive());
        EXPECT_FALSE(Ui("ShopView(Clone)"));
        EXPECT_NE(UIManager::Find("HomeView"), nullptr) << "the store hands back to the home hub";
        // The home view opened by the purchase has to go too, or it would satisfy the next pass's
        // check without that pass having opened it.
        UIManager::CloseAllWindows(true);
        Frames(1);
    }
}

TEST_F(ShopViewTest, AFailedPurchaseLeavesTheStoreAsItWas) {
    // The store is not closed between passes, so the later ones call Open while it is still up and
    // need its button to start another purchase after a failed one.
    for (IapResult result : {IapResult::UserCancelled, IapResult::InvalidSku, IapResult::Other}) {
        SCOPED_TRACE(static_cast<int>(result));
        ASSERT_NE(Open(), nullptr);
        Click("ShopView(Clone)/PackageNode/NoAds");
        // Cleared after the click, so the empty check below concerns the failed result alone.
        bus.clear();
        Deliver("snoopwellnoads", result);
        Frames(1);
        EXPECT_TRUE(bus.empty());
        EXPECT_TRUE(Alive());
        EXPECT_TRUE(Shown("ShopView(Clone)/PackageNode/NoAds"));
        EXPECT_TRUE(Shown("ShopView(Clone)/PackageNode/Gift"));
        EXPECT_FALSE(UserData::Single().IsNoADS());
    }
}

TEST_F(ShopViewTest, CloseShowsTheCounterAgainAndDestroysTheStore) {
    // The counter must exist before the store opens, since the test follows its visibility through
    // GoldView::ins: hidden while the store is open, shown again after the close.
    GoldView::Show();
    ASSERT_NE(Open(), nullptr);
    EXPECT_FALSE(GoldView::ins->con->gameObject()->ActiveSelf());
    bus.clear();
    Click("ShopView(Clone)/CloseBtn");
    EXPECT_EQ(bus, (std::vector<std::string>{"SHOW_OR_SHIDE_GOLD true", "HOME_CROSS 11 true"}));
    EXPECT_TRUE(GoldView::ins->con->gameObject()->ActiveSelf());
    Frames(1);
    EXPECT_FALSE(Alive());
    // A new opening is a fresh store.
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(Shown("ShopView(Clone)/PackageNode/Gift"));
}

// Screens narrower than 9:16 count as notched: the title moves down out of the notch.
TEST_F(ShopViewTest, OnANotchedScreenTheTitleMovesDown) {
    // Returns the title's height for a store opened at the given resolution, then closes that
    // store and steps a frame so the next call gets a new one. GoogleTest's ASSERT macros need a
    // function returning void, so this lambda uses EXPECT and guards each pointer itself; with no
    // title it returns 0.
    auto titleY = [](int width, int height) {
        engine::Screen::SetResolution(width, height);
        ShopView* shop = UIManager::OpenWindow<ShopView>();
        EXPECT_NE(shop, nullptr);
        auto* title =
            shop ? dynamic_cast<engine::RectTransform*>(shop->transform()->Find("Tittle")) : nullptr;
        EXPECT_NE(title, nullptr);
        const float y = title ? title->AnchoredPosition().y : 0;
        if (shop) shop->OnClose();
        Frames(1);
        return y;
    };
    // 1080 / 2340 is about 0.46, below 9/16 = 0.5625, while 1080 / 1920 equals it and does not
    // count as notched. The two calls may run in either order, because each sets its own
    // resolution and closes its own store.
    EXPECT_FLOAT_EQ(titleY(1080, 2340), titleY(1080, 1920) - ShopView::kNotchDrop);
}

}  // namespace
