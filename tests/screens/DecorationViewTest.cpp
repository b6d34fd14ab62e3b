// The furnishing screen: its purchase rules, the sale buttons' look, the panel's slide, the floor
// selector over the shipped home scene, and the purchase and reveal sequences, timed by stepping frames.
#include "screens/DecorationView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "LevelEndScreens.h"
#include "data/Common.h"
#include "data/PlayerDecorationInfo.h"
#include "data/RoomInfo.h"
#include "data/tables/DressUpItemTemplate.h"
#include "data/tables/FurnitureTemplate.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "screens/DecorationChangeSkinView.h"
#include "screens/DecorationItem.h"
#include "screens/DressSceneController.h"

namespace screenstest {
namespace {

using adverttest::ScriptVideo;
using adverttest::Toasts;

// Every node looked up in this file hangs under the opened window. The trailing slash lets a
// relative path be appended as it is.
constexpr const char* kRoot = "DecorationView(Clone)/";
// Seconds between CHANGE_FURNITURE and the piece's answer. The fixed waits below are counted
// against it: 0.55 or 0.6 seconds after the message is still inside the reveal, 1.1 seconds is
// just past it.
constexpr float kReveal = 1.0f;

// Slots count from 0, like CurrentSaleFurnitureInfoList, while the nodes count from 1: slot 1
// gives a path ending in DecorationItem2.
std::string ItemPath(int slot) {
    return std::string(kRoot) + "Con/UiNode/ButtonNode/DecorationItem" + std::to_string(slot + 1);
}

// A piece on a floor as the furniture objects behave: a second after CHANGE_FURNITURE it answers with
// the end message the flag asks for.
class AnsweringPiece : public engine::MonoBehaviour {
public:
    void Awake() override {
        MsgHandle::Instance().Add(
            Define::Msg::CHANGE_FURNITURE, GllobalDelegate<int, bool>(this, [this](int, bool completes) {
                // The empty tween only supplies the delay, so the answer comes as frames are
                // stepped and not inside the dispatch. The flag is captured by value because the
                // handler has returned by the time the tween completes.
                engine::Tweens::Empty(kReveal).SetTarget(this).OnComplete([completes] {
                    MsgHandle::Instance().Dispatcher(completes ? Define::Msg::UNLOCKED_NEXT
                                                               : Define::Msg::CHANGE_FURNITURE_FINISHED);
                });
            }));
    }
};

// Each test starts with floor 1 unlocked and no coins, and listens on the message bus. Messages
// are kept as text in order of arrival, so one comparison checks which were sent, with what
// arguments and in what order.
class DecorationViewTest : public LevelEndScreens {
protected:
    // Several tests call TearDown and SetUp again between table rows to get a fresh player. This
    // must therefore stay repeatable on the same fixture object, which is why the recorded
    // messages are cleared here.
    void SetUp() override {
        LevelEndScreens::SetUp();
        UserData::room_upgrade = 1;
        UserData::Single().UnlockedFloor(1);
        UserData::Single().SetGold(0);
        sent.clear();
        MsgHandle& bus = MsgHandle::Instance();
        bus.Add(
            Define::Msg::CHANGE_FURNITURE, GllobalDelegate<int, bool>(this, [this](int id, bool completes) {
                sent.push_back("CHANGE_FURNITURE " + std::to_string(id) + (completes ? " true" : " false"));
                changedAt = Now();
            }));
        bus.Add(Define::Msg::CHANGE_SKIN, GllobalDelegate<int>(this, [this](int skin) {
                    sent.push_back("CHANGE_SKIN " + std::to_string(skin));
                }));
    }
    void TearDown() override {
        // The value is static and outlives the fixture, so it is put back for whichever test runs
        // next.
        UserData::room_upgrade = 1;
        LevelEndScreens::TearDown();
    }

    // Durations are measured in game time, which moves with the stepped frames, so the speed of
    // the machine does not affect them.
    static float Now() { return engine::Time::GameTime(); }
    static void AddAnsweringPiece() { engine::GameObject::New("Piece")->AddComponent<AnsweringPiece>(); }
    static DecorationView* Open(const ViewArgs& args = {}) {
        return UIManager::OpenWindow<DecorationView>(-1, args);
    }
    // Returns the player's own record, so a SetData through it is what the screen reads. The
    // pointer is dereferenced unchecked and relies on SetUp having unlocked floor 1.
    static RoomInfo& Floor1() { return *UserData::Single().GetRoomInfoByFloorNum(1); }
    static DecorationItem* Item(int slot) {
        engine::Transform* node = Ui(ItemPath(slot));
        return node ? node->GetComponent<DecorationItem>() : nullptr;
    }
    static float ItemScale(int slot) { return Ui(ItemPath(slot))->LocalScale().x; }
    // The position is returned by value, so a resting place read before a sequence stays usable
    // after the row has moved.
    static engine::Vector3 ButtonRow() {
        return Ui(std::string(kRoot) + "Con/UiNode/ButtonNode")->Position();
    }
    static float Fill(DecorationView* view) { return view->BarImg->FillAmount(); }
    static bool Near(engine::Vector3 a, engine::Vector3 b) { return (a - b).Magnitude() < 1e-3f; }
    // Steps frames until the condition holds; the seconds it took, or a large number when it never did.
    static float Until(const std::function<bool()>& done, float limit = 6.0f) {
        const float start = Now();
        // The condition is tested before the first step: one that already holds returns 0 and no
        // frame passes.
        while (!done()) {
            // The large number makes a later EXPECT_NEAR on the duration fail. A caller that drops
            // the result has to notice the timeout through its own checks.
            if (Now() - start > limit) return 1e6f;
            Frames(1);
        }
        return Now() - start;
    }
    static void Owns(std::initializer_list<int> pieces) {
        // AddDecoration hands back an outfit id through this argument when a floor is completed.
        // It is dropped here, and a test that needs it calls AddDecoration directly.
        int skin = 0;
        for (int piece : pieces) UserData::Single().AddDecoration(piece, skin);
    }

    std::vector<std::string> sent;
    float changedAt = -1;
};

// ---- purchase rules ----

TEST_F(DecorationViewTest, CoinPurchaseTakesExactlyThePriceOrNothing) {
    struct Case {
        const char* name;
        int gold;
        int slotId;  // the piece in slot 0; 0 for an empty slot
        bool effectPlaying;
        const char* toast;  // nullptr: none
        bool bought;
    };
    // Piece 1 costs 150 coins.
    const Case cases[] = {
        {"coins exactly the price", 150, 1, false, nullptr, true},
        {"one coin short", 149, 1, false, "10032", false},
        {"while a sequence plays", 5000, 1, true, nullptr, false},
        {"an empty slot", 5000, 0, false, "10046", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a fresh player. Otherwise piece 1, bought in the first row, would still be
        // owned in the rows that expect no purchase.
        TearDown();
        SetUp();
        UserData::Single().SetGold(c.gold);
        // The slot is filled before the screen opens, so the button is drawn from this piece and
        // not from the default sale list.
        Floor1().CurrentSaleFurnitureInfoList[0].SetData(c.slotId, DecorationItem::kBuyForCoins);
        DecorationView* view = Open();
        ASSERT_NE(view, nullptr);
        // Raised after opening and right before the tap it has to block.
        DressSceneController::IsShowingEffect = c.effectPlaying;
        // Setting up the coins and opening the screen may refresh the gold display too, so only
        // the difference made by the tap is compared.
        const int refreshesBefore = goldRefreshes;
        Click(ItemPath(0));
        EXPECT_EQ(Toasts(), c.toast ? std::vector<std::string>{Common::GetString(c.toast)}
                                    : std::vector<std::string>{});
        // Having exactly the price is enough: 150 coins leave 0, while 149 coins stay 149 and
        // nothing is granted.
        const int left = c.bought ? c.gold - 150 : c.gold;
        EXPECT_EQ(UserData::Single().Gold(), left);
        // The stored balance is checked beside the one in memory, so a purchase that is not
        // written through fails here.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(UserData::KeyName(UserData::KEY::Gold)),
                  c.bought ? left : c.gold);
        EXPECT_EQ(goldRefreshes - refreshesBefore, c.bought ? 1 : 0);
        EXPECT_EQ(UserData::Single().CheckIsOwnFurniture(1, 1), c.bought);
        // Only a purchase starts the sequence (a test that set the flag keeps it).
        EXPECT_EQ(DressSceneController::IsShowingEffect, c.bought || c.effectPlaying);
    }
}

// The grant hangs on how the video ends and not on the tap. Coins are plentiful in every row, so
// an unchanged 5000 shows that the video route does not charge.
TEST_F(DecorationViewTest, VideoPurchaseGrantsOnlyAWatchedVideo) {
    struct Case {
        const char* name;
        std::vector<int> replies;
        bool secondTap;
        std::vector<std::string> toasts;
        bool bought;
    };
    // A second tap during the video gets its own toast but does not cancel the first: the piece is
    // still granted when the video ends.
    const Case cases[] = {
        {"watched to the end", kWatched, false, {}, true},
        {"closed early", kClosedEarly, false, {"10026"}, false},
        {"tapped again while it plays", kWatched, true, {"10000"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        UserData::Single().SetGold(5000);
        Floor1().CurrentSaleFurnitureInfoList[1].SetData(2, DecorationItem::kBuyForVideo);
        ASSERT_NE(Open(), nullptr);
        // The replies have to be in place before the tap that starts the video.
        ScriptVideo(Native(), c.replies);
        Click(ItemPath(1));
        if (c.secondTap) Click(ItemPath(1));
        // Steps two frames more than there are replies, so the outcome has been handled before it
        // is checked.
        Frames(static_cast<int>(c.replies.size()) + 2);
        std::vector<std::string> expected;
        for (const std::string& key : c.toasts) expected.push_back(Common::GetString(key));
        EXPECT_EQ(Toasts(), expected);
        EXPECT_EQ(UserData::Single().CheckIsOwnFurniture(1, 2), c.bought);
        EXPECT_EQ(UserData::Single().Gold(), 5000) << "a video costs no coins";
        // The mark is down again after an early close as well as after a grant, so an abandoned
        // video does not leave it set on the button.
        EXPECT_FALSE(Item(1)->IsClick);
        EXPECT_EQ(DressSceneController::IsShowingEffect, c.bought);
    }
}

// ---- the sale buttons ----

TEST_F(DecorationViewTest, SaleButtonsShowPriceColourVideoMarkAndSoldOut) {
    // 150 coins equal the price in slot 0 and fall short of the 200 in slot 1, so one balance
    // gives both text colours. Id 0 in slot 2 stands for nothing left to sell.
    UserData::Single().SetGold(150);
    RoomInfo& room = Floor1();
    room.CurrentSaleFurnitureInfoList[0].SetData(1, DecorationItem::kBuyForCoins);  // 150
    room.CurrentSaleFurnitureInfoList[1].SetData(4, DecorationItem::kBuyForCoins);  // 200
    room.CurrentSaleFurnitureInfoList[2].SetData(0, DecorationItem::kBuyForCoins);
    ASSERT_NE(Open(), nullptr);
    struct Case {
        int slot;
        bool gold, video, soldOut, icon;
        const char* price;
        engine::Color colour;
    };
    const Case cases[] = {
        {0, true, false, false, true, "150", DecorationItem::kPriceColor},
        {1, true, false, false, true, "200", DecorationItem::kShortColor},
        {2, false, false, true, false, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        const std::string at = ItemPath(c.slot);
        EXPECT_EQ(Shown(at + "/GoldNode"), c.gold);
        EXPECT_EQ(Shown(at + "/VideoNode"), c.video);
        EXPECT_EQ(Shown(at + "/SoldOutNode"), c.soldOut);
        EXPECT_EQ(Shown(at + "/Icon"), c.icon);
        // A sold-out slot has no price or icon to compare, and its null price must not reach the
        // text comparison.
        if (!c.price) continue;
        EXPECT_EQ(TextAt(at + "/GoldNode/MoneyIcon/MoneyCount"), c.price);
        auto* text = Ui(at + "/GoldNode/MoneyIcon/MoneyCount")->GetComponent<engine::Text>();
        EXPECT_EQ(text->color, c.colour);
        EXPECT_NE(Ui(at + "/Icon")->GetComponent<engine::Image>()->sprite, nullptr);
    }
    // The colour is decided at the refresh; coins earned meanwhile show at the next one.
    UserData::Single().SetGold(200);
    // The pointer is kept across the refresh below, which relies on RefreshBuyButton recolouring
    // this same text in place.
    auto* dear = Ui(ItemPath(1) + "/GoldNode/MoneyIcon/MoneyCount")->GetComponent<engine::Text>();
    EXPECT_EQ(dear->color, DecorationItem::kShortColor);
    UIManager::GetWindow<DecorationView>()->RefreshBuyButton();
    EXPECT_EQ(dear->color, DecorationItem::kPriceColor);
    // A video slot shows its mark instead of a price.
    room.CurrentSaleFurnitureInfoList[0].SetData(1, DecorationItem::kBuyForVideo);
    UIManager::GetWindow<DecorationView>()->RefreshBuyButton();
    EXPECT_FALSE(Shown(ItemPath(0) + "/GoldNode"));
    EXPECT_TRUE(Shown(ItemPath(0) + "/VideoNode"));
}

// Owning two of the floor's six pieces gives the text 2/6 and a third of the bar. The rows then
// vary only how the screen was reached.
TEST_F(DecorationViewTest, OpeningShowsTheCurrentFloorsProgressAndTheNextButtonAfterALevel) {
    Owns({1, 2});
    struct Case {
        const char* name;
        bool fromLevel;
        ViewArgs args;
        bool nextShown;
        bool flagAfter;
    };
    // The next-level button depends on having come from a level. The hand-off flag survives a
    // plain opening but is cleared when the screen opens with an argument after a floor's door,
    // although the button still shows.
    const Case cases[] = {
        {"from the home screen", false, {}, false, false},
        {"from a level", true, {}, true, true},
        {"after a floor's door", true, {1}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous row's window has to go first, with a frame to do so, or the next opening
        // would not start from a new screen.
        UIManager::CloseWindow<DecorationView>(true);
        Frames(1);
        DressSceneController::IsFromGameScene = c.fromLevel;
        // No piece is waiting to be revealed. Together with the from-level flag, a non-zero id
        // would start the reward sequence and change the count and flags checked here.
        DressSceneController::FurnitureId = 0;
        DecorationView* view = Open(c.args);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(TextAt(std::string(kRoot) + "Con/UiNode/ProgressNode/Progress/Text"), "2/6");
        EXPECT_FLOAT_EQ(Fill(view), 2.0f / 6.0f);
        // The mark at the end of the bar belongs to a full floor, so it stays hidden at 2/6.
        EXPECT_FALSE(Shown(std::string(kRoot) + "Con/UiNode/ProgressNode/Progress/BG"));
        EXPECT_EQ(Shown(std::string(kRoot) + "Con/UiNode/NextLevelButton"), c.nextShown);
        EXPECT_EQ(DressSceneController::IsFromGameScene, c.flagAfter);
        EXPECT_FALSE(DressSceneController::IsShowingEffect);
    }
}

// ---- the panel ----

TEST_F(DecorationViewTest, PanelSlidesAwayAndBackAndIgnoresTapsDuringASequence) {
    struct Case {
        const char* name;
        bool fromLevel;
    };
    for (const Case& c : {Case{"from the home screen", false}, Case{"from a level", true}}) {
        SCOPED_TRACE(c.name);
        UIManager::CloseWindow<DecorationView>(true);
        Frames(1);
        DressSceneController::IsFromGameScene = c.fromLevel;
        DecorationView* view = Open();
        ASSERT_NE(view, nullptr);
        const std::string con = std::string(kRoot) + "Con/";
        const engine::Vector3 rest = view->UiNode->Position();
        const engine::Vector3 away = view->HidePos->Position();
        // If both places were the same, the position checks below would pass without any movement.
        ASSERT_FALSE(Near(rest, away));

        DressSceneController::IsShowingEffect = true;
        Click(con + "HideUI");
        // 0.6 seconds is enough for a whole slide, as the later steps show, so a panel still at
        // rest means the tap was ignored and not merely that the slide is unfinished.
        Seconds(0.6f);
        EXPECT_TRUE(Near(view->UiNode->Position(), rest)) << "held while a sequence plays";
        DressSceneController::IsShowingEffect = false;

        Click(con + "HideUI");
        // The button goes at the tap, before the panel has moved, so it cannot be tapped again
        // during the slide.
        EXPECT_FALSE(Shown(con + "HideUI"));
        // The two waits add up to 0.6 seconds. At 0.25 the panel is still travelling and its
        // contents must be visible; by 0.6 it has arrived and they are switched off.
        Seconds(0.25f);
        EXPECT_TRUE(Shown(con + "UiNode/ButtonNode")) << "hidden only once it is away";
        Seconds(0.35f);
        EXPECT_TRUE(Near(view->UiNode->Position(), away));
        EXPECT_FALSE(view->IsShowUi);
        EXPECT_FALSE(Shown(con + "UiNode/ButtonNode"));
        EXPECT_FALSE(Shown(con + "UiNode/ProgressNode"));
        // The next-level button follows the panel only after a level.
        EXPECT_EQ(Shown(con + "UiNode/NextLevelButton"), false);
        EXPECT_TRUE(Shown(con + "ShowUI"));

        // Coming back runs in the opposite order: the contents are switched on at the tap, before
        // the slide, and HideUI returns only once the panel is at rest.
        Click(con + "ShowUI");
        EXPECT_TRUE(view->IsShowUi);
        EXPECT_TRUE(Shown(con + "UiNode/ButtonNode"));
        EXPECT_EQ(Shown(con + "UiNode/NextLevelButton"), c.fromLevel);
        EXPECT_FALSE(Shown(con + "ShowUI"));
        Seconds(0.6f);
        EXPECT_TRUE(Near(view->UiNode->Position(), rest));
        EXPECT_TRUE(Shown(con + "HideUI"));
    }
}

// Both rows take the same route to the button and differ only in whether the level exists. The
// hand-off flag tells the outcomes apart: cleared when the game goes on, kept when the player
// stays.
TEST_F(DecorationViewTest, NextLevelGoesOnToAShippedLevelAndSaysComingSoonForOneThatIsNot) {
    struct Case {
        const char* name;
        int level;
        bool goesOn;
    };
    const Case cases[] = {{"shipped", 1010, true}, {"not shipped", 1031, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserData::Single().SetMaxUnlockLevel(c.level);
        UserData::Single().SetCurrLevel(c.level);
        // The next-level button is shown only after a level, so without this there would be
        // nothing to tap.
        DressSceneController::IsFromGameScene = true;
        ASSERT_NE(Open(), nullptr);
        Click(std::string(kRoot) + "Con/UiNode/NextLevelButton");
        // Going on leaves the hand-off behind; staying keeps the screen and its button.
        EXPECT_EQ(DressSceneController::IsFromGameScene, !c.goesOn);
        EXPECT_EQ(Toasts(), c.goesOn ? std::vector<std::string>{} : std::vector<std::string>{"Coming Soon"});
        UIManager::CloseWindow<DecorationView>(true);
        Frames(1);
    }
}

// ---- the purchase sequence ----

TEST_F(DecorationViewTest, PurchaseShrinksSlidesRevealsFillsAndComesBackRefilled) {
    // Without an answering piece no end message arrives, and the sequence would stop with the row
    // off screen.
    AddAnsweringPiece();
    UserData::Single().SetGold(5000);
    DecorationView* view = Open();
    ASSERT_NE(view, nullptr);
    const engine::Vector3 rest = ButtonRow();
    const engine::Vector3 away = view->HideNode->Position();
    const std::string text = std::string(kRoot) + "Con/UiNode/ProgressNode/Progress/Text";
    // The rest of the test counts on the default sale list putting piece 2 in slot 1, so that is
    // settled before the tap.
    ASSERT_EQ(Floor1().CurrentSaleFurnitureInfoList[1].Id, 2);
    EXPECT_EQ(TextAt(text), "0/6");

    // The order under test is: button shrinks, row slides out, CHANGE_FURNITURE goes out, the
    // reveal runs for one second, row slides in, button grows. Each Until measures only its own
    // stage, so the stages are compared with their constants one by one.
    const float start = Now();
    Click(ItemPath(1));
    EXPECT_TRUE(DressSceneController::IsShowingEffect);
    EXPECT_EQ(view->CurrentChangeFurnitureIndex, 1);
    const float shrunk = Until([] { return ItemScale(1) == 0.0f; });
    EXPECT_TRUE(Near(ButtonRow(), rest)) << "the row waits for the button";
    EXPECT_TRUE(sent.empty());
    const float slidOut = Until([&] { return Near(ButtonRow(), away); });
    // The piece is revealed as the row arrives off screen, and the count moves on.
    EXPECT_EQ(sent, std::vector<std::string>{"CHANGE_FURNITURE 2 false"});
    // The message time is checked against the sum of the first two stages, so it must go out at
    // the end of the slide and neither at the tap nor after a pause.
    EXPECT_NEAR(changedAt - start, shrunk + slidOut, 0.05f);
    EXPECT_EQ(TextAt(text), "1/6");
    // The text jumps to the new count at once while the bar is still moving towards it, so it must
    // read less than a sixth here.
    EXPECT_LT(Fill(view), 1.0f / 6.0f);
    // Long enough for the bar to fill, yet short of the one-second reveal, so the row must still
    // be away.
    Seconds(0.55f);
    EXPECT_FLOAT_EQ(Fill(view), 1.0f / 6.0f);
    EXPECT_TRUE(Near(ButtonRow(), away)) << "off screen until the reveal ends";
    // The reveal's end brings the row back with the slot refilled, the used button still away.
    const float back = Until([&] { return Near(ButtonRow(), rest); });
    // The slot is refilled while the row is out of sight: piece 4 has replaced piece 2, and the
    // button's scale stays 0 until the row is back in place.
    EXPECT_EQ(Floor1().CurrentSaleFurnitureInfoList[1].Id, 4);
    EXPECT_EQ(Item(1)->Config, FurnitureTemplate::Tem(4));
    EXPECT_EQ(ItemScale(1), 0.0f);
    EXPECT_TRUE(DressSceneController::IsShowingEffect);
    // The effect flag falls only after the button has grown back, so input held by it stays held
    // through the whole sequence.
    const float grown = Until([] { return !DressSceneController::IsShowingEffect; });
    EXPECT_FLOAT_EQ(ItemScale(1), 1.0f);

    EXPECT_NEAR(shrunk, DecorationView::kButtonScaleSeconds, 0.1f);
    EXPECT_NEAR(slidOut, DecorationView::kButtonSlideSeconds, 0.1f);
    // 0.55 seconds of the one-second reveal had already passed, so 0.45 remain before the slide
    // back begins.
    EXPECT_NEAR(back, kReveal - 0.55f + DecorationView::kButtonSlideSeconds, 0.1f);
    EXPECT_NEAR(grown, DecorationView::kButtonScaleSeconds, 0.1f);
    EXPECT_EQ(DressSceneController::LastUpgradeRoomNum, 1);
    EXPECT_EQ(sent.size(), 1u) << "no outfit for a floor not completed";
}

// Buying the sixth piece moves the player's record to floor 2 at the tap, while the screen must go
// on showing floor 1 until its reveal and reward are over.
TEST_F(DecorationViewTest, LastPieceEndsWithConfettiTheOutfitAndTheRewardScreen) {
    AddAnsweringPiece();
    Owns({1, 2, 3, 4, 5});
    DressSceneController::LastUpgradeRoomNum = 1;
    RoomInfo& room = Floor1();
    // The slot that piece 6 would take is looked up, not assumed. A negative index would mean it
    // has none, and indexing the list with it would be invalid.
    const int slot = room.GetChangeShowFurnitureIndex(6);
    ASSERT_GE(slot, 0);
    room.CurrentSaleFurnitureInfoList[slot].SetData(6, DecorationItem::kBuyForCoins);
    UserData::Single().SetGold(200);
    DecorationView* view = Open();
    ASSERT_NE(view, nullptr);
    const engine::Vector3 away = view->HideNode->Position();
    // Checked beforehand so that the later check shows the confetti was started by the floor's
    // end.
    ASSERT_FALSE(view->EffectObj->IsPlaying());

    Click(ItemPath(slot));
    EXPECT_EQ(UserData::Single().GetCurrentFloorNum(), 2) << "the purchase completed floor 1";
    Until([&] { return !sent.empty(); });
    EXPECT_EQ(sent, std::vector<std::string>{"CHANGE_FURNITURE 6 true"});
    // The bar is floor 1's, to full, with its mark at the end.
    EXPECT_EQ(TextAt(std::string(kRoot) + "Con/UiNode/ProgressNode/Progress/Text"), "6/6");
    // Counted from the message: 0.6 seconds is inside the reveal with the bar already full, and
    // the next 0.5 brings it to 1.1, just after the reveal ended at 1.0.
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(Fill(view), 1.0f);
    EXPECT_TRUE(Shown(std::string(kRoot) + "Con/UiNode/ProgressNode/Progress/BG"));
    // The reveal ends with the floor: confetti, the panel's progress gone, the row still away.
    Seconds(0.5f);
    EXPECT_FALSE(Shown(std::string(kRoot) + "Con/UiNode/ProgressNode"));
    EXPECT_TRUE(view->EffectObj->IsPlaying());
    EXPECT_TRUE(Near(ButtonRow(), away));
    const int outfit = view->RewardSkinId;
    ASSERT_NE(outfit, 0);
    // This wait ends about 1.9 seconds after the reveal, short of the two-second delay. The
    // following 0.3 brings it to about 2.2, by which time the outfit must have been sent.
    Seconds(1.8f);
    EXPECT_EQ(sent.size(), 1u) << "the outfit waits two seconds";
    Seconds(0.3f);
    EXPECT_EQ(sent.back(), "CHANGE_SKIN " + std::to_string(outfit));
    auto* reward = UIManager::GetWindow<DecorationChangeSkinView>();
    ASSERT_NE(reward, nullptr);
    EXPECT_TRUE(reward->IsActive);
    EXPECT_EQ(reward->it, DressUpItemTemplate::Tem(outfit));
    EXPECT_TRUE(DressSceneController::IsShowingEffect) << "held until the next floor's door opens";
    EXPECT_TRUE(Near(ButtonRow(), away));
}

// An outfit id without a table row must not stop the sequence: the screen logs it, opens no reward
// window and closes itself.
TEST_F(DecorationViewTest, AFloorEndWithoutAnOutfitRowLogsAndLeavesForTheNextFloor) {
    DecorationView* view = Open();
    ASSERT_NE(view, nullptr);
    DressSceneController::IsShowingEffect = true;
    // The id is set by hand and the handler called directly, which reaches the missing row without
    // completing a floor.
    view->RewardSkinId = 999;  // no row of the outfit table
    // The capture has to exist before the handler runs, or the message would be missed.
    engine::LogCapture log;
    view->OnUnlockedNext();
    // Just past the two-second wait that comes before the outfit.
    Seconds(2.1f);
    EXPECT_TRUE(log.Contains("no outfit reward for outfit 999"));
    EXPECT_EQ(UIManager::GetWindow<DecorationChangeSkinView>(), nullptr);
    // The screen goes, as the reward's button would take it, instead of holding the house locked.
    Frames(1);
    EXPECT_EQ(UIManager::Find("DecorationView"), nullptr);
}

// ShowButton is the last step after a floor's door has opened: the row jumps off screen at once,
// slides in, and the effect flag falls on arrival.
TEST_F(DecorationViewTest, ShowButtonSlidesTheRowInAndEndsTheUnlock) {
    DressSceneController::IsShowingEffect = true;
    DecorationView* view = Open({1});
    ASSERT_NE(view, nullptr);
    // Read before ShowButton, which moves the row away immediately.
    const engine::Vector3 rest = ButtonRow();
    view->ShowButton();
    EXPECT_TRUE(Near(ButtonRow(), view->HideNode->Position()));
    const float in = Until([] { return !DressSceneController::IsShowingEffect; });
    EXPECT_NEAR(in, DecorationView::kButtonSlideSeconds, 0.1f);
    EXPECT_TRUE(Near(ButtonRow(), rest));
}

// ---- the reward from a level ----

TEST_F(DecorationViewTest, RewardFromALevelReplaysTheGrantFromTheHandOff) {
    // The player's record already holds the piece when the screen opens, so the count before the
    // grant has to come from the hand-off. The sale index then picks the sequence: -1 reveals at
    // once, and a slot runs the full shrink and slide.
    struct Case {
        const char* name;
        int saleIndex;  // -1: the piece was not on sale
    };
    for (const Case& c : {Case{"not on sale", -1}, Case{"from a sale slot", 1}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        AddAnsweringPiece();
        Owns({1, 3});
        // The reward grants piece 2, as the furniture offer does before loading the home.
        RoomInfo& room = Floor1();
        DressSceneController::CurrentIntoFloorNum = 1;
        // This is the count before the grant. Pieces 1 and 3 make 2 of 6, and piece 2 makes the
        // 3/6 expected at the end.
        DressSceneController::LastProgressCount = 2;
        DressSceneController::MaxProgressCount = 6;
        DressSceneController::SaleIndex = c.saleIndex;
        Owns({2});
        // The sale list is copied into the hand-off, and the buttons must show this copy. The
        // address comparison below tells the copy from the room's own list even when the contents
        // are equal.
        DressSceneController::BuyList.assign(room.CurrentSaleFurnitureInfoList.begin(),
                                             room.CurrentSaleFurnitureInfoList.end());
        DressSceneController::FurnitureId = 2;
        DressSceneController::IsFromGameScene = true;
        const std::string text = std::string(kRoot) + "Con/UiNode/ProgressNode/Progress/Text";

        DecorationView* view = Open();
        ASSERT_NE(view, nullptr);
        const engine::Vector3 rest = ButtonRow();
        EXPECT_TRUE(DressSceneController::IsShowingEffect);
        EXPECT_EQ(view->CurrentChangeFurnitureIndex, c.saleIndex);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Item(i)->Info, &DressSceneController::BuyList[i]) << "button " << i;
        if (c.saleIndex == -1) {
            // Revealed at once; the buttons never move.
            EXPECT_EQ(sent, std::vector<std::string>{"CHANGE_FURNITURE 2 false"});
            EXPECT_EQ(TextAt(text), "3/6");
            EXPECT_FLOAT_EQ(Fill(view), 2.0f / 6.0f);
            const float done = Until([&] {
                // Checked inside the condition, so it runs on every frame and catches even a brief
                // movement that a check at the end would miss.
                EXPECT_TRUE(Near(ButtonRow(), rest));
                return !DressSceneController::IsShowingEffect;
            });
            // The closing stage still takes the slide's time although the row does not move, so
            // the flag falls one slide after the one-second reveal.
            EXPECT_NEAR(done, kReveal + DecorationView::kButtonSlideSeconds, 0.15f);
            EXPECT_EQ(DressSceneController::LastUpgradeRoomNum, 1);
        } else {
            // The count before the grant until the row is away.
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(TextAt(text), "2/6");
            EXPECT_FLOAT_EQ(Fill(view), 2.0f / 6.0f);
            // The wait covers shrink and slide together, since the message is the first thing sent
            // on this route.
            const float out = Until([&] { return !sent.empty(); });
            EXPECT_NEAR(out, DecorationView::kButtonScaleSeconds + DecorationView::kButtonSlideSeconds, 0.1f);
            EXPECT_EQ(sent, std::vector<std::string>{"CHANGE_FURNITURE 2 false"});
            EXPECT_EQ(TextAt(text), "3/6");
            Until([] { return !DressSceneController::IsShowingEffect; });
            EXPECT_FLOAT_EQ(ItemScale(c.saleIndex), 1.0f);
            EXPECT_TRUE(Near(ButtonRow(), rest));
        }
        EXPECT_FLOAT_EQ(Fill(view), 3.0f / 6.0f);
    }
}

// The record is already on floor 2 when the screen opens, so the floor, the count and the outfit
// must all come from the hand-off for the bar to fill floor 1 from 5/6 to 6/6.
TEST_F(DecorationViewTest, RewardThatCompletesAFloorFillsTheCompletedFloor) {
    AddAnsweringPiece();
    Owns({1, 2, 3, 4, 5});
    // A player who reaches the reward before ever furnishing has no floor shown yet.
    DressSceneController::LastUpgradeRoomNum = 0;
    DressSceneController::CurrentIntoFloorNum = 1;
    DressSceneController::LastProgressCount = 5;
    DressSceneController::MaxProgressCount = 6;
    // With no sale slot the reveal starts during opening, which is why the message is checked
    // below before any frame is stepped.
    DressSceneController::SaleIndex = -1;
    int outfit = 0;
    // Only the piece that completes the floor yields an outfit id, and the hand-off needs that id
    // for the reward at the end.
    ASSERT_TRUE(UserData::Single().AddDecoration(6, outfit));
    ASSERT_NE(outfit, 0);
    DressSceneController::SkinId = outfit;
    DressSceneController::FurnitureId = 6;
    DressSceneController::IsFromGameScene = true;
    DecorationView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(sent, std::vector<std::string>{"CHANGE_FURNITURE 6 true"});
    EXPECT_EQ(TextAt(std::string(kRoot) + "Con/UiNode/ProgressNode/Progress/Text"), "6/6");
    // Together with the 0.5 below this makes 1.1 seconds: the bar is checked during the reveal and
    // the confetti just after its end.
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(Fill(view), 1.0f);
    EXPECT_TRUE(Shown(std::string(kRoot) + "Con/UiNode/ProgressNode/Progress/BG"));
    Seconds(0.5f);
    EXPECT_TRUE(view->EffectObj->IsPlaying());
    EXPECT_EQ(view->RewardSkinId, DressSceneController::SkinId);
}

// ---- the floor selector over the home scene ----

class DecorationFloorsTest : public DecorationViewTest {
protected:
    // The scene gets two frames before its controller is asked for. A missing controller is
    // returned as null, so the calling test must assert on it.
    DressSceneController* IntoFurnishing() {
        engine::SceneManager::LoadScene("DressScene");
        Frames(2);
        DressSceneController* house = DressSceneController::Instanse();
        if (house) house->IntoDressByFloorNumber();
        return house;
    }
    // Reads the three buttons from first to third and adds a star to the one whose highlight is
    // visible, so text and highlight are compared together.
    static std::vector<std::string> Labels() {
        std::vector<std::string> out;
        for (int n = 1; n <= 3; ++n) {
            const std::string at = std::string(kRoot) + "Con/FloorNode/Floor" + std::to_string(n);
            out.push_back(TextAt(at + "/Text") + (Shown(at + "/Select") ? "*" : ""));
        }
        return out;
    }
};

// The three buttons show the floor in view with its neighbours, held within the ends of the house:
// floor 3 shows 2 to 4, while floor 1 shows 1 to 3 and floor 5 shows 3 to 5. A tap goes to the
// labelled floor, so with floor 3 in view the first button leads to floor 2.
TEST_F(DecorationFloorsTest, SelectorLabelsTheFloorsAroundTheOneInViewAndMovesTheCamera) {
    DressSceneController* house = IntoFurnishing();
    ASSERT_NE(house, nullptr);
    ASSERT_TRUE(UIManager::IsActiveWindow<DecorationView>());
    struct Case {
        int floor;
        std::vector<std::string> labels;  // * marks the highlighted button
        int tapped;                       // the button then tapped
        int focused;
    };
    const Case cases[] = {
        {1, {"1F*", "-1F", "-2F"}, 3, 3},
        {3, {"-1F", "-2F*", "-3F"}, 1, 2},
        {5, {"-2F", "-3F", "-4F*"}, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.floor);
        house->Focus(c.floor);
        UIManager::GetWindow<DecorationView>()->RefreshFloor();
        EXPECT_EQ(Labels(), c.labels);
        // The floor buttons work while a sequence plays.
        DressSceneController::IsShowingEffect = true;
        Click(std::string(kRoot) + "Con/FloorNode/Floor" + std::to_string(c.tapped));
        DressSceneController::IsShowingEffect = false;
        EXPECT_EQ(house->CurrentFloorNumber(), c.focused);
    }
}

// The times bracket the fade: after a floor change the selector is still whole at 1.4 seconds,
// partly faded at 1.75 and gone by 2.15.
TEST_F(DecorationFloorsTest, SelectorFadesAwayAfterAFloorChange) {
    DressSceneController* house = IntoFurnishing();
    ASSERT_NE(house, nullptr);
    const std::string selector = std::string(kRoot) + "Con/FloorNode";
    auto* group = Ui(selector)->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    house->Focus(2);
    EXPECT_TRUE(Shown(selector));
    Seconds(1.4f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    Seconds(0.35f);
    EXPECT_GT(group->alpha, 0.0f);
    EXPECT_LT(group->alpha, 1.0f);
    // Another floor change brings it back whole and starts the wait again.
    house->Focus(3);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    // This is 3.15 seconds after the first floor change, so the selector is still visible only if
    // the second change cancelled the running fade and restarted the wait.
    Seconds(1.4f);
    EXPECT_TRUE(Shown(selector));
    Seconds(0.75f);
    EXPECT_FALSE(Shown(selector));
}

// Floor 1 is 1F and deeper floors count down from -1F, so floor n reads -(n-1)F and floor 5 gives
// -4F. The selector depends on both directions agreeing.
TEST(DecorationViewLabels, FloorLabelsReadBackToTheirFloor) {
    struct Case {
        int floor;
        const char* label;
    };
    for (const Case& c : {Case{1, "1F"}, Case{2, "-1F"}, Case{3, "-2F"}, Case{5, "-4F"}}) {
        SCOPED_TRACE(c.floor);
        EXPECT_EQ(DecorationView::FloorLabel(c.floor), c.label);
        EXPECT_EQ(DecorationView::FloorOfLabel(c.label), c.floor);
    }
    // Floors count from 1, so 0 can stand for a label that names no floor.
    EXPECT_EQ(DecorationView::FloorOfLabel("?"), 0);
}

}  // namespace
}  // namespace screenstest
