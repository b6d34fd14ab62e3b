// The not-enough-coins popup and the two bundle offers, each opened and tapped as a player does.
#include <functional>

#include "StoreScreens.h"
#include "engine/prefs/PlayerPrefs.h"
#include "screens/CoinNotEnoughView.h"
#include "screens/GiftTipTestView.h"
#include "screens/GiftTipView.h"

namespace {

using IapResult = IapManager::IapResult;

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class OfferPopupsTest : public storetest::StoreScreens {};

// Both cases use the same popup object, because closing hides it instead of destroying it. The
// second pass therefore also checks that reopening a hidden popup brings back the tip page.
TEST_F(OfferPopupsTest, TheCoinPopupOpensOnItsTipAndBothCloseButtonsHideItAlive) {
    struct Case {
        const char* what;
        const char* close;
        bool finishedPage;
    };
    for (const Case& c :
         {Case{"the corner button", "CoinNotEnoughView(Clone)/Node/BG/Close", false},
          Case{"the finished page's button", "CoinNotEnoughView(Clone)/Node/FinishedNode/Close/BG", true}}) {
        SCOPED_TRACE(c.what);
        CoinNotEnoughView* view = UIManager::OpenWindow<CoinNotEnoughView>();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(Shown("CoinNotEnoughView(Clone)/Node/TipNode"));
        EXPECT_FALSE(Shown("CoinNotEnoughView(Clone)/Node/FinishedNode"));
        EXPECT_EQ(TextAt("CoinNotEnoughView(Clone)/Node/Title/Text"), "Not Enough Money");
        EXPECT_EQ(TextAt("CoinNotEnoughView(Clone)/Node/TipNode/Tip"), "");

        Click("CoinNotEnoughView(Clone)/Node/TipNode/GetButton/BG");
        EXPECT_TRUE(Shown("CoinNotEnoughView(Clone)")) << "the video button does nothing";

        // No tap in this test leads to the finished page, so it is switched on by hand to make its
        // close button reachable.
        if (c.finishedPage) view->FinishedNode->gameObject()->SetActive(true);
        Click(c.close);
        Frames(1);
        EXPECT_FALSE(Shown("CoinNotEnoughView(Clone)"));
        // Comparing with the earlier pointer proves that the same object is kept, not that a new
        // one was made.
        EXPECT_EQ(UIManager::GetWindow<CoinNotEnoughView>(), view) << "kept for the next opening";
        EXPECT_FALSE(view->IsActive);
    }
    // Opened again it is back on its tip page.
    ASSERT_NE(UIManager::OpenWindow<CoinNotEnoughView>(), nullptr);
    EXPECT_TRUE(Shown("CoinNotEnoughView(Clone)/Node/TipNode"));
    EXPECT_FALSE(Shown("CoinNotEnoughView(Clone)/Node/FinishedNode"));
}

// Describes one offer for the shared loops. The window type is a template argument, so opening and
// finding are stored as functions that return the common base type; find gives null once the offer
// is closed.
struct OfferCase {
    const char* name;
    std::function<BaseView*()> open;
    std::function<BaseView*()> find;
    const char* warning;
    const char* sku;
};

// The name doubles as the root of the node paths, with "(Clone)/" added, so it must match the
// window's object name exactly.
const OfferCase kOffers[] = {
    {"GiftTipView", [] { return UIManager::OpenWindow<GiftTipView>(); },
     [] { return UIManager::GetWindow<GiftTipView>(); },
     "Price will revert to $4.99 once you exit the screen.", "snoopwellbundle299"},
    {"GiftTipTestView", [] { return UIManager::OpenWindow<GiftTipTestView>(); },
     [] { return UIManager::GetWindow<GiftTipTestView>(); },
     "Price will revert to $6.99 once you exit the screen.", "snoopwellallinone499"},
};

// The loop leaves the offers open, which is why GiftTipView's price labels can still be read after
// it. Its warning names $4.99, the old price on the button, against a new price of $2.99.
TEST_F(OfferPopupsTest, TheOffersShowTheirGoodsAndTheirWarningPrice) {
    for (const OfferCase& c : kOffers) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.open(), nullptr);
        const std::string root = std::string(c.name) + "(Clone)/";
        EXPECT_EQ(TextAt(root + "Content/Grid/Skin/Count"), "New skin x 3!");
        EXPECT_EQ(TextAt(root + "Content/Grid/Furniture/Count"), "New furniture decoration X 3!");
        EXPECT_EQ(TextAt(root + "Tip"), c.warning);
    }
    EXPECT_EQ(TextAt("GiftTipView(Clone)/btns/Change/OldPrice"), "$4.99");
    EXPECT_EQ(TextAt("GiftTipView(Clone)/btns/Change/NewPrice"), "$2.99");
}

// The tap starts the purchase and Deliver then supplies the store's answer for the same product,
// so the two steps have to stay in this order.
TEST_F(OfferPopupsTest, ADeliveredBundleAnnouncesItselfAndClosesTheOffer) {
    for (const OfferCase& c : kOffers) {
        SCOPED_TRACE(c.name);
        // Both offers are checked through the same bought flag. Without dropping the loaded record
        // and wiping the stored one, the first bundle would already satisfy the check for the
        // second.
        UserData::Release();
        engine::PlayerPrefs::DeleteAll();
        ASSERT_NE(c.open(), nullptr);
        Click(std::string(c.name) + "(Clone)/btns/Change");
        // Clears what opening and tapping sent, so the two entries expected below come from the
        // delivery.
        bus.clear();
        Deliver(c.sku, IapResult::Success);
        // Once from the bundle's grant, once from the offer.
        EXPECT_EQ(bus, (std::vector<std::string>{"On_PAI_SUCCESS", "On_PAI_SUCCESS"}));
        EXPECT_TRUE(UserData::Single().CheckGiftPackageBought());
        // The offer is gone from the window list after a frame, not necessarily at the moment of
        // delivery.
        Frames(1);
        EXPECT_EQ(c.find(), nullptr);
    }
}

// A cancelled purchase must leave no trace: no success message, no bought flag, and the buy button
// still showing. Nothing is stored, so the second offer needs no wipe before it.
TEST_F(OfferPopupsTest, AFailedPurchaseKeepsTheOfferAndDecliningClosesIt) {
    for (const OfferCase& c : kOffers) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.open(), nullptr);
        const std::string root = std::string(c.name) + "(Clone)/";
        Click(root + "btns/Change");
        bus.clear();
        Deliver(c.sku, IapResult::UserCancelled);
        Frames(1);
        EXPECT_TRUE(bus.empty());
        EXPECT_FALSE(UserData::Single().CheckGiftPackageBought());
        EXPECT_TRUE(Shown(root + "btns/Change"));

        // Declining after the cancelled attempt also shows that the offer still answers taps.
        Click(root + "btns/NoThanks");
        Frames(1);
        EXPECT_EQ(c.find(), nullptr);
    }
}

}  // namespace
