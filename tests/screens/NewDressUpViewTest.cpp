// The wardrobe: which outfits it lists, what each cell shows, and what a tap does for each way of
// getting an outfit (worn, coins, video, home floor, side story); the figure's moves and the way home.
#include "screens/NewDressUpView.h"

#include <algorithm>
#include <string>
#include <vector>

#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/UIManager.h"
#include "StoreScreens.h"
#include "data/Define.h"
#include "data/UserData.h"
#include "data/tables/DressUpItemTemplate.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "engine/world/Animator.h"
#include "native/NativeAction.h"
#include "screens/GoldView.h"
#include "screens/HomeView.h"
#include "screens/NewDressUpItem.h"
#include "services/PellwickHelper.h"
#include "support/AdvertScript.h"

namespace {

using MiniFramework::GllobalDelegate;
using MiniFramework::MsgHandle;

// The path prefixes end in a slash, so a child's path is appended directly.
constexpr const char* kView = "NewDressUpView(Clone)/";
constexpr const char* kCells = "NewDressUpView(Clone)/DressNode/DressTypeScrollView/Viewport/Content/";
constexpr const char* kTooOften = "Click too often, please try again later!";

// Adds a second log, wardrobe, beside the inherited bus, and a tracking client whose held events
// can be read back. The tests set up a player, open the wardrobe, tap by node path, then compare
// the stored record, both logs, the toasts and the cell's signs.
class NewDressUpViewTest : public storetest::StoreScreens {
protected:
    void SetUp() override {
        StoreScreens::SetUp();
        MsgHandle& handle = MsgHandle::Instance();
        handle.Add(Define::Msg::CHANGE_SKIN, GllobalDelegate<int>(this, [this](int index) {
                       wardrobe.push_back("CHANGE_SKIN " + std::to_string(index));
                   }));
        handle.Add(Define::Msg::SHOW_DRESS_EFF, GllobalDelegate<int>(this, [this](int layer) {
                       wardrobe.push_back("SHOW_DRESS_EFF " + std::to_string(layer));
                   }));
        handle.Add(Define::Msg::REFRESH_GOLD,
                   GllobalDelegate<>(this, [this] { wardrobe.push_back("REFRESH_GOLD"); }));
        // A tracking client that has not started holds the events it is given.
        PellwickHelper::list.clear();
        // The list is emptied first and the client is added but not started here, so skin events
        // stay readable in the list.
        engine::GameObject::New(PellwickHelper::ObjectName)->AddComponent<PellwickHelper>();
    }
    // The event list is static, so it is emptied here too and no event reaches a later test.
    void TearDown() override {
        PellwickHelper::list.clear();
        StoreScreens::TearDown();
    }

    // The player owns these outfits, wears `worn` and has `coins`, stored as the game stores them.
    static void Player(const std::vector<int>& owned, int worn, int coins) {
        UserData& user = UserData::Single();
        // This adds to what the record already owns. A test that calls Player once per case
        // therefore needs Restart between cases, or outfits won earlier would still be owned.
        for (int index : owned) user.AddBoughtDress(index);
        user.SetEquipDressIndex(worn);
        user.SaveNewDressInfo();
        user.SetGold(coins);
    }
    static NewDressUpView* Open() { return UIManager::OpenWindow<NewDressUpView>(); }
    static NewDressUpView* Wardrobe() { return UIManager::GetWindow<NewDressUpView>(); }
    // Cells are named by outfit index, not by position in the list: Cell(6) ends in "Content/6"
    // and Cell(6, "BuyNode") in "Content/6/BuyNode".
    static std::string Cell(int index, const std::string& part = "") {
        return kCells + std::to_string(index) + (part.empty() ? "" : "/" + part);
    }
    // A missing node or text gives a transparent colour, so the caller's comparison still runs
    // instead of a null pointer being read.
    static engine::Color PriceColour(int index) {
        engine::Transform* node = Ui(Cell(index, "BuyNode/Coin/Text"));
        auto* text = node ? node->gameObject()->GetComponent<engine::Text>() : nullptr;
        return text ? text->color : engine::Color(0, 0, 0, 0);
    }
    // What the cell shows of how the outfit is got, e.g. "worn", "coins", "video", "floor", "story".
    static std::string Shows(int index) {
        // Words are joined by a space in the fixed order below, so an unexpected extra sign shows
        // up as, say, "worn coins" and fails an exact comparison. An empty result means that none
        // of the six signs is showing, as for an outfit that is owned but not worn.
        std::string out;
        auto add = [&](const char* part, const char* word) {
            if (Shown(Cell(index, part))) out += out.empty() ? word : std::string(" ") + word;
        };
        add("Select", "worn");
        add("New", "new");
        add("BuyNode/Coin", "coins");
        add("BuyNode/Video", "video");
        add("FurnitureNode", "floor");
        add("BranchNode", "story");
        return out;
    }
    // The skin events reported, oldest first, as "outfit how source".
    static std::vector<std::string> SkinEvents() {
        std::vector<std::string> out;
        // The newest event stands at the front of the list, so walking it backwards gives the
        // order of sending.
        for (auto it = PellwickHelper::list.rbegin(); it != PellwickHelper::list.rend(); ++it)
            if (it->key == "getSkin")
                out.push_back(it->param[0].Text() + " " + it->param[1].Text() + " " + it->param[2].Text());
        return out;
    }
    // A closed wardrobe gives an empty list rather than a null access.
    static std::vector<int> Listed() { return Wardrobe() ? Wardrobe()->Indexlist : std::vector<int>{}; }

    // CHANGE_SKIN, SHOW_DRESS_EFF and REFRESH_GOLD as sent.
    std::vector<std::string> wardrobe;
};

// The balance of 250 lies between the prices 100 and 500, so one opening shows both price colours,
// and the tap on outfit 6 takes the refusal path.
TEST_F(NewDressUpViewTest, TheWornOutfitIsMarkedAndACoinOutfitBeyondTheBalanceIsRedAndCannotBeBought) {
    Player({1, 3}, 3, 250);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Shows(3), "worn");
    EXPECT_EQ(Shows(1), "");
    EXPECT_EQ(Shows(2), "video");
    EXPECT_EQ(Shows(5), "coins");
    EXPECT_EQ(TextAt(Cell(6, "BuyNode/Coin/Text")), "500");
    EXPECT_EQ(PriceColour(6), NewDressUpItem::kShortColor);
    EXPECT_EQ(PriceColour(5), NewDressUpItem::kPriceColor) << "100 coins are within 250";

    // Opening may have sent messages of its own; clearing here leaves just those caused by the
    // tap.
    wardrobe.clear();
    Click(Cell(6, "BuyNode"));
    EXPECT_EQ(adverttest::Toasts(), std::vector<std::string>{"Not Enough Money"});
    UserData& user = UserData::Single();
    EXPECT_EQ(user.Gold(), 250);
    EXPECT_FALSE(user.NewCheckIsOwn(6));
    EXPECT_EQ(user.GetNewEquipDressIndex(), 3);
    EXPECT_TRUE(wardrobe.empty());
    EXPECT_TRUE(SkinEvents().empty());
}

// The boundary case: 100 coins against a price of 100 must count as enough. The balance then drops
// to 0, which turns the remaining coin prices red without the wardrobe being reopened.
TEST_F(NewDressUpViewTest, BuyingWithExactlyThePriceLeavesNoCoinsWearsTheOutfitAndRedsEveryOtherPrice) {
    Player({1}, 1, 100);
    ASSERT_NE(Open(), nullptr);
    wardrobe.clear();
    // The tap lands on the cell's background instead of its buy sign; both lead to the purchase.
    Click(Cell(5, "BG"));
    UserData& user = UserData::Single();
    EXPECT_EQ(user.Gold(), 0);
    EXPECT_TRUE(user.NewCheckIsOwn(5));
    EXPECT_EQ(user.GetNewEquipDressIndex(), 5);
    // The order is part of the check: the coins are refreshed before the skin changes, and the
    // effect comes last.
    EXPECT_EQ(wardrobe, (std::vector<std::string>{"REFRESH_GOLD", "CHANGE_SKIN 5", "SHOW_DRESS_EFF 0"}));
    // The middle value tells how the outfit was got: 1 here for coins, 2 in the video test.
    EXPECT_EQ(SkinEvents(), std::vector<std::string>{"5 1 2"});
    EXPECT_EQ(TextAt("GoldView(Clone)/con/Text"), "0");
    EXPECT_EQ(Shows(5), "worn");
    EXPECT_EQ(Shows(1), "") << "the mark moves";
    for (int index : {6, 7, 8, 9, 10, 11}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(PriceColour(index), NewDressUpItem::kShortColor);
    }
    EXPECT_TRUE(adverttest::Toasts().empty());
}

TEST_F(NewDressUpViewTest, AnOwnedOutfitIsPutOnAgainWithoutCost) {
    Player({1, 5}, 5, 40);
    ASSERT_NE(Open(), nullptr);
    wardrobe.clear();
    Click(Cell(1, "BG"));
    UserData& user = UserData::Single();
    EXPECT_EQ(user.GetNewEquipDressIndex(), 1);
    EXPECT_EQ(user.Gold(), 40);
    // No REFRESH_GOLD appears, so the tap took the path for owned outfits and never touched the
    // balance.
    EXPECT_EQ(wardrobe, (std::vector<std::string>{"CHANGE_SKIN 1", "SHOW_DRESS_EFF 0"}));
    EXPECT_TRUE(SkinEvents().empty()) << "wearing is not getting";
    EXPECT_EQ(Shows(1), "worn");
    EXPECT_EQ(Shows(5), "");
    // Stored: a fresh read of the player's record wears it too.
    UserData::Release();
    EXPECT_EQ(UserData::Single().GetNewEquipDressIndex(), 1);
}

// The list is built when the wardrobe opens, while the badge depends on a stored mark. The test
// therefore wins outfit 18 after opening, puts on 17, then closes and reopens to see which of the
// two states was carried over.
TEST_F(NewDressUpViewTest, SideStoryOutfitsShowOnlyWhenOwnedAtOpeningAndTheirBadgeClearsForGood) {
    Player({1, 17}, 1, 0);
    ASSERT_NE(Open(), nullptr);
    // Table order, with the floor rewards as the table holds them.
    EXPECT_EQ(Listed(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 12, 13, 16, 15, 17}));
    EXPECT_EQ(Shows(17), "new");
    EXPECT_TRUE(UserData::Single().CheckDressNew());

    // Won while the wardrobe is open: the list stays as it was made.
    UserData::Single().NewUnlock(18);
    // Sets the worn outfit to 1 explicitly, so the next steps start from it whatever the unlock
    // did to the worn outfit.
    UserData::Single().SetEquipDressIndex(1);
    Wardrobe()->RefreshItem();
    EXPECT_EQ(Ui(Cell(18)), nullptr);

    Click(Cell(17, "BG"));
    EXPECT_EQ(UserData::Single().GetNewEquipDressIndex(), 17);
    // The seen mark is kept in the preferences under "NewSkin" plus the outfit's index, which is
    // why it still holds after the window is closed and opened again.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("NewSkin17"), 1);
    EXPECT_EQ(Shows(17), "worn");
    EXPECT_TRUE(UserData::Single().CheckDressNew()) << "18 is still unseen";

    Click(std::string(kView) + "DressNode/CloseBtn");
    // Closing takes effect over a frame; without it the next Open could meet the old window and
    // its old list.
    Frames(1);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Shows(17), "worn") << "no badge again";
    EXPECT_EQ(Shows(18), "new");
    EXPECT_EQ(Ui(Cell(19)), nullptr);
}

// With 5000 coins the player could afford any price seen in these tests, so a refusal can't come
// from the balance. Outfits 14 and 12 are tapped at different places in the cell and must give the
// same toast.
TEST_F(NewDressUpViewTest, FloorAndSideStoryOutfitsSayWhereTheyComeFromAndChangeNothing) {
    struct Case {
        int index;
        const char* tap;  // the sign tapped; empty: the wardrobe's rule asked directly
        const char* shows;
        const char* toast;
    };
    // An unowned side-story outfit has no cell; its rule still answers.
    for (const Case& c : {Case{14, "FurnitureNode", "floor", "Claim it in your base"},
                          Case{12, "BG", "floor", "Claim it in your base"},
                          Case{18, "", "", "Claim it in Premium Stories"}}) {
        SCOPED_TRACE(c.index);
        Player({1}, 1, 5000);
        NewDressUpView* view = Open();
        ASSERT_NE(view, nullptr);
        wardrobe.clear();
        if (*c.tap) {
            EXPECT_EQ(Shows(c.index), c.shows);
            Click(Cell(c.index, c.tap));
        } else {
            EXPECT_EQ(Ui(Cell(c.index)), nullptr);
            // Hands the table row straight to the rule, since outfit 18 has no cell to tap.
            view->RefreshDressByItem(DressUpItemTemplate::Tem(c.index));
        }
        EXPECT_EQ(adverttest::Toasts(), std::vector<std::string>{c.toast});
        UserData& user = UserData::Single();
        EXPECT_FALSE(user.NewCheckIsOwn(c.index));
        EXPECT_EQ(user.GetNewEquipDressIndex(), 1);
        EXPECT_EQ(user.Gold(), 5000);
        EXPECT_TRUE(wardrobe.empty());
        // Starts over at screen height 2340, so this case's toasts and player record don't count
        // in the next one. The view pointer must not be used past this point.
        Restart(2340);
    }
}

// Runs the same tap through three endings. Just the watched video may grant the outfit; the other
// two must keep outfit 1 on, leave the video sign in place and explain themselves with a toast.
TEST_F(NewDressUpViewTest, AVideoOutfitIsOnlyUnlockedWhenTheVideoPays) {
    struct Case {
        const char* what;
        std::vector<int> replies;
        bool ready;
        bool owned;
        std::vector<std::string> toasts;
    };
    const Case cases[] = {
        {"watched", screenstest::kWatched, true, true, {}},
        {"closed early", screenstest::kClosedEarly, true, false, {"The video is not finished playing."}},
        {"no video ready", {}, false, false, {"Ads are not ready yet. Please try again in a few seconds."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player({1}, 1, 0);
        NewDressUpView* view = Open();
        ASSERT_NE(view, nullptr);
        // The replies have to be scripted before the tap, because the tap is what asks the native
        // side for the video.
        adverttest::ScriptVideo(Native(), c.replies, c.ready);
        wardrobe.clear();
        Click(Cell(3, "BuyNode"));
        // The replies arrive over the following frames, so the outcome can't be checked right
        // after the tap.
        Frames(5);
        UserData& user = UserData::Single();
        EXPECT_EQ(adverttest::Toasts(), c.toasts);
        EXPECT_EQ(user.NewCheckIsOwn(3), c.owned);
        EXPECT_EQ(user.GetNewEquipDressIndex(), c.owned ? 3 : 1);
        // If this flag stayed set after a failed video, the wardrobe would go on refusing taps.
        EXPECT_FALSE(view->IsClick) << "every outcome frees the wardrobe";
        if (c.owned) {
            EXPECT_EQ(wardrobe, (std::vector<std::string>{"CHANGE_SKIN 3", "SHOW_DRESS_EFF 0"}));
            EXPECT_EQ(SkinEvents(), std::vector<std::string>{"3 2 2"});
            EXPECT_EQ(Shows(3), "worn");
        } else {
            EXPECT_TRUE(wardrobe.empty());
            EXPECT_EQ(Shows(3), "video");
        }
        Restart(2340);
    }
}

// No frame runs between the two taps, so the first video is still unanswered when the second tap
// comes. The refused tap must not cancel that video either: once frames run, outfit 2 is granted
// and worn.
TEST_F(NewDressUpViewTest, ATapWhileAnOutfitVideoIsPendingOnlyShowsTheToast) {
    Player({1, 5}, 5, 0);
    ASSERT_NE(Open(), nullptr);
    adverttest::ScriptVideo(Native(), screenstest::kWatched);
    Click(Cell(2, "BuyNode"));
    wardrobe.clear();
    Click(Cell(1, "BG"));
    EXPECT_EQ(adverttest::Toasts(), std::vector<std::string>{kTooOften});
    EXPECT_EQ(UserData::Single().GetNewEquipDressIndex(), 5);
    EXPECT_TRUE(wardrobe.empty());
    Frames(5);
    EXPECT_TRUE(UserData::Single().NewCheckIsOwn(2));
    EXPECT_EQ(UserData::Single().GetNewEquipDressIndex(), 2);
    // One request in total proves that the second tap did not start another video.
    EXPECT_EQ(Native().CountOf(ARDEO::SHOW_REWARDED_VIDEO), 1);
}

TEST_F(NewDressUpViewTest, OpeningAndClosingMarkTheCrossSlotAndClosingGoesBackToTheHomeScreen) {
    Player({1}, 1, 320);
    ASSERT_NE(Open(), nullptr);
    // Other messages may share the bus here, so the test looks for this entry instead of comparing
    // the whole log.
    EXPECT_NE(std::find(bus.begin(), bus.end(), "HOME_CROSS 3 false"), bus.end());
    EXPECT_TRUE(Shown("GoldView(Clone)/con"));
    EXPECT_EQ(TextAt("GoldView(Clone)/con/Text"), "320");
    bus.clear();
    Click(std::string(kView) + "DressNode/CloseBtn");
    Frames(1);
    EXPECT_EQ(Wardrobe(), nullptr);
    EXPECT_NE(UIManager::GetWindow<HomeView>(), nullptr);
    EXPECT_NE(std::find(bus.begin(), bus.end(), "HOME_CROSS 3 true"), bus.end());
    EXPECT_TRUE(Shown("GoldView(Clone)/con")) << "the counter stays across the switch";
}

// The cases run on one cell in sequence, so an ignored value shows as the index before it: "x" and
// 2.5 both leave the 14 set by the string "14". A number without a table row, such as 99, is still
// taken as the index, but Config becomes null.
TEST_F(NewDressUpViewTest, ACellTakesItsIndexAsAnyWholeNumberAndKeepsItsOutfitOnAnythingElse) {
    Player({1}, 1, 0);
    ASSERT_NE(Open(), nullptr);
    NewDressUpItem* cell = Wardrobe()->ItemList.front();
    ASSERT_NE(cell, nullptr);
    struct Case {
        std::any index;
        int expected;
    };
    for (const Case& c : {Case{5L, 5}, Case{static_cast<short>(7), 7}, Case{std::string("14"), 14},
                          Case{std::string("x"), 14}, Case{2.5, 14}, Case{std::string("99"), 99}}) {
        cell->Refresh({c.index});
        EXPECT_EQ(cell->Index, c.expected);
    }
    EXPECT_EQ(cell->Config, nullptr) << "an outfit the table lacks has no row";
}

// A tap restarts the idle at once and begins a short wait before the fade. The test counts frames
// to show that a second tap renews that wait instead of adding a second fade.
TEST_F(NewDressUpViewTest, PlayAniRestartsTheIdleThenCrossFadesIntoTheMove) {
    Player({1, 5}, 1, 0);
    NewDressUpView* view = Open();
    ASSERT_NE(view, nullptr);
    engine::Animator* ani = view->Ani.Get();
    ASSERT_NE(ani, nullptr);
    ASSERT_GE(ani->LayerCount(), 2);
    EXPECT_EQ(ani->GetLayerWeight(NewDressUpView::kFaceLayer), 1.0f) << "the face layer plays while open";

    // Lets the idle run past 0.1 of its length, so that a time of exactly 0 after the tap can only
    // mean a restart.
    Frames(10);
    ASSERT_EQ(ani->GetCurrentAnimatorStateInfo(0).name, NewDressUpView::kIdleState);
    ASSERT_GT(ani->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f);
    Click(Cell(5, "BG"));
    EXPECT_EQ(ani->GetCurrentAnimatorStateInfo(0).name, NewDressUpView::kIdleState);
    EXPECT_EQ(ani->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f) << "the idle starts over";
    // A second tap within the wait starts the wait again: one fade only.
    Frames(2);
    Click(Cell(1, "BG"));
    Frames(2);
    // Four frames after the first tap but two after the second, no fade has begun, so the first
    // tap's wait was dropped. Two frames later the fade is running.
    EXPECT_FALSE(ani->IsInTransition(0));
    Frames(2);
    EXPECT_TRUE(ani->IsInTransition(0));
    // Half a second is enough for the fade to finish, after which the layer reports the new state
    // as its current one.
    Seconds(0.5f);
    EXPECT_EQ(ani->GetCurrentAnimatorStateInfo(0).name, NewDressUpView::kPleasedState);
    // The move ends back in the idle.
    Seconds(2.0f);
    EXPECT_EQ(ani->GetCurrentAnimatorStateInfo(0).name, NewDressUpView::kIdleState);
}

}  // namespace
