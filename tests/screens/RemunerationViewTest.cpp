/*
 * Checks the tip offered after a level: the amount shown, the payment for a watched video, and the
 * way out without coins. A tip is opened for a given level, its buttons are tapped, and the
 * outcome is read from the player's coins, the messages shown and the windows left open. Each test
 * starts with 100 coins and a fresh coin counter, so a payment shows as a difference from 100. A
 * log capture runs from before the window opens, because a character that fails to load is
 * reported there.
 */
#include "screens/RemunerationView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelEndScreens.h"
#include "data/Common.h"
#include "data/PlayerDecorationInfo.h"
#include "engine/core/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "screens/ChangeFurnitureView.h"
#include "screens/GoldView.h"

namespace {

using adverttest::ScriptVideo;
using adverttest::Toasts;
using screenstest::LevelEndScreens;

class RemunerationViewTest : public LevelEndScreens {
protected:
    // The coins are set before the counter is shown. The counter is reset first, so that it does
    // not carry over from an earlier test.
    void SetUp() override {
        LevelEndScreens::SetUp();
        log_ = std::make_unique<engine::LogCapture>();
        UserData::Single().SetGold(100);
        GoldView::ins.Reset();
        GoldView::Show();
    }
    // Undoes SetUp in reverse order: the log capture ends before the base fixture is taken down.
    // The looping tests also call this pair directly between cases.
    void TearDown() override {
        log_.reset();
        LevelEndScreens::TearDown();
    }
    RemunerationView* Tip(int level) { return UIManager::OpenWindow<RemunerationView>(-1, {level}); }
    // A closed window can still exist until the next frame, so being found is not enough; it must
    // also be active.
    static bool Open() {
        RemunerationView* view = UIManager::GetWindow<RemunerationView>();
        return view && view->IsActive;
    }
    // Whether the furniture reward was opened.
    static bool AskedForFurniture() { return UIManager::IsActiveWindow<ChangeFurnitureView>(); }
    std::unique_ptr<engine::LogCapture> log_;
};

TEST_F(RemunerationViewTest, ShowsTheTipOfTheTableAndPaysItForAWatchedVideo) {
    RemunerationView* view = Tip(1003);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->CurrentLevel, 1003);
    EXPECT_EQ(view->MoneyCountTxt->text(), "600");
    ScriptVideo(Native(), screenstest::kWatched);
    Click("RemunerationView(Clone)/btns/Change");
    // The second tap arrives while the video is still pending: it brings a message and no second
    // payment, so the sum ends at 100 + 600 = 700 and not 1300.
    Click("RemunerationView(Clone)/btns/Change");
    EXPECT_EQ(Toasts(), std::vector<std::string>{Common::GetString("10000")});
    Frames(4);
    EXPECT_EQ(UserData::Single().Gold(), 700);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(UserData::KeyName(UserData::KEY::Gold)), 700);
    EXPECT_FALSE(Open());
    // The coins are credited at once, but the counter climbs to the new sum, so its text is read
    // after it has had time to finish.
    Seconds(2);
    EXPECT_EQ(GoldView::ins->tex->text(), "700") << "the counter counted the tip up";
    EXPECT_FALSE(AskedForFurniture()) << "level 1003 brings no furniture";
}

TEST_F(RemunerationViewTest, AVideoClosedEarlyOrMissingLeavesTheOfferOpenAndUnlocked) {
    for (const screenstest::UnpaidVideo& c : screenstest::kUnpaidVideos) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ASSERT_NE(Tip(1003), nullptr);
        ScriptVideo(Native(), c.replies, c.ready);
        Click("RemunerationView(Clone)/btns/Change");
        // One frame for each scripted reply and one more; with no replies, a single frame.
        Frames(static_cast<int>(c.replies.size()) + 1);
        EXPECT_EQ(Toasts(), std::vector<std::string>{Common::GetString(c.toast)});
        EXPECT_TRUE(Open());
        // The tap lock must be released here, or the player could not try the video again.
        EXPECT_FALSE(UIManager::GetWindow<RemunerationView>()->isClick);
        EXPECT_EQ(UserData::Single().Gold(), 100);
    }
}

TEST_F(RemunerationViewTest, NoThanksClosesWithoutCoinsAndAsksForFurnitureOnlyOnABonusLevel) {
    struct Case {
        int level;
        int roomUpgrade;
        bool furniture;
    };
    // 1005 carries the furniture bonus, 1003 does not.
    for (const Case c : {Case{1005, 1, true}, Case{1005, 0, false}, Case{1003, 1, false}}) {
        SCOPED_TRACE(testing::Message() << c.level << " room_upgrade " << c.roomUpgrade);
        TearDown();
        SetUp();
        UserData::room_upgrade = c.roomUpgrade;
        ASSERT_NE(Tip(c.level), nullptr);
        Click("RemunerationView(Clone)/btns/NoThanks");
        EXPECT_FALSE(Open());
        EXPECT_EQ(UserData::Single().Gold(), 100);
        EXPECT_EQ(AskedForFurniture(), c.furniture);
        Frames(1);
        EXPECT_FALSE(UIManager::Find("RemunerationView"));
        // The switch is static and one case sets it to 0, so it is put back for whatever runs
        // next.
        UserData::room_upgrade = 1;
    }
}

TEST_F(RemunerationViewTest, AMissingCharacterIsLoggedAndTheOfferStillWorks) {
    ASSERT_NE(Tip(1003), nullptr);
    engine::Transform* npcPos = Ui("RemunerationView(Clone)/NpcPos");
    ASSERT_NE(npcPos, nullptr);
    // Accepts both outcomes. Without a child under NpcPos the failed load must have left an error
    // naming the character; with one, the figure must stand on the local origin and be on the UI
    // layer. The amount is checked in either case.
    if (npcPos->ChildCount() == 0) {
        bool logged = false;
        for (const engine::LogEntry& e : log_->Entries())
            logged |= e.type == engine::LogType::Error &&
                      e.message.find("RemunerationNpc/thanks_nvzhu") != std::string::npos;
        EXPECT_TRUE(logged);
    } else {
        engine::Transform* npc = npcPos->GetChild(0);
        EXPECT_EQ(npc->LocalPosition(), engine::Vector3(0, 0, 0));
        EXPECT_EQ(npc->gameObject()->Layer(), RemunerationView::kUiLayer);
    }
    EXPECT_EQ(UIManager::GetWindow<RemunerationView>()->MoneyCountTxt->text(), "600");
}

}  // namespace
