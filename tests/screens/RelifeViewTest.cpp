/*
 * Checks the revive offer that follows a failed choice: its countdown, the revive for coins, the
 * revive for a video, and the decline. The tests reach the offer through the fail screen on a
 * loaded stage, move game time on by seconds or frames, and tap the controls by their path. What
 * happened is then read from the player's data, the stored prefs, the open windows and the
 * recorded level starts. Loops over cases tear the fixture down and set it up again on each pass,
 * so coins, windows and recorded starts do not carry over.
 */
#include "screens/RelifeView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelEndScreens.h"
#include "MiniFramework/MainView.h"
#include "data/Common.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "screens/GameOverView.h"
#include "screens/StaminaTipView.h"

namespace {

using adverttest::ScriptVideo;
using adverttest::Toasts;
using screenstest::kClosedEarly;
using screenstest::kWatched;
using screenstest::LevelEndScreens;

class RelifeViewTest : public LevelEndScreens {
protected:
    // The offer after a failure at the second choice of a level on the stage, as the fail screen
    // hands over to it.
    RelifeView* Offer(int gold) {
        Stage();
        Map::Ins->LoadRoom(1002, false);
        Frames(1);
        UserData::Single().SetGold(gold);
        UserData::Single().SetChooseId(2);
        UIManager::OpenWindow<GameOverView>();
        engine::Engine::RunUntil([] { return UIManager::IsActiveWindow<RelifeView>(); }, 4, kDt);
        return UIManager::GetWindow<RelifeView>();
    }
    // Looks the window up afresh and does not check it for null, so call it only while the offer
    // is open.
    static std::string Number() { return UIManager::GetWindow<RelifeView>()->timeValue->text(); }
};

// The number is the time left rounded up: at 0.97 s there are 4.03 s left and it still reads 5, at
// 1.5 s there are 3.5 s left and it reads 4. Thanks appears once the number is 2, so it is absent
// at 2.9 s and present at 3.1 s.
TEST_F(RelifeViewTest, CountsDownInWholeSecondsShowsThanksFromTwoLeftAndDeclinesAtZero) {
    RelifeView* view = Offer(150);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(Shown("RelifeView(Clone)/Gold")) << "150 coins do not pay for a revive";
    EXPECT_TRUE(Shown("RelifeView(Clone)/Video"));
    EXPECT_FALSE(Shown("RelifeView(Clone)/Thanks"));
    EXPECT_EQ(Number(), "5");
    struct Step {
        float at;  // seconds since the opening
        const char* shown;
        bool thanks;
    };
    float now = 0;
    for (const Step s : {Step{0.5f, "5", false}, Step{0.97f, "5", false}, Step{1.5f, "4", false},
                         Step{2.9f, "3", false}, Step{3.1f, "2", true}, Step{4.9f, "1", true}}) {
        SCOPED_TRACE(s.at);
        // The steps give times since the opening while Seconds takes a span, so the time already
        // spent is subtracted: 0.97 after 0.5 runs 0.47 s.
        Seconds(s.at - now);
        now = s.at;
        EXPECT_EQ(Number(), s.shown);
        EXPECT_EQ(Shown("RelifeView(Clone)/Thanks"), s.thanks);
        // The ring follows the exact time, not the rounded number: at 1.5 s it is (5 - 1.5) / 5 =
        // 0.7 full. The tolerance of 0.02 equals 0.1 s of countdown.
        EXPECT_NEAR(view->timeImg->FillAmount(), (5 - now) / 5, 0.02f);
    }
    EXPECT_TRUE(startTags.empty());
    // Moves from 4.9 s to 5.1 s, across the zero, so the decline has to come from the countdown
    // itself.
    Seconds(0.2f);
    ASSERT_EQ(startTags.size(), 1u);
    EXPECT_EQ(startTags[0], UserData::GameStartType::FAILED_RESTART);
    EXPECT_EQ(UserData::Single().ChooseId(), 0);
    EXPECT_FALSE(UserData::IsRelife);
    Frames(1);
    EXPECT_FALSE(UIManager::Find("RelifeView"));
    EXPECT_FALSE(UIManager::Find("GameOverView"));
    EXPECT_TRUE(UIManager::IsActiveWindow<MainView>()) << "the level plays again from its beginning";
    EXPECT_EQ(UserData::Single().Gold(), 150);
}

TEST_F(RelifeViewTest, TheCoinReviveTakesTheCostStoresItAndOffersTheChoiceAgainAfterTheFlash) {
    struct Case {
        int rule;
        int staminaAfter;
    };
    // The revive costs 200, so 250 coins become 50 in both cases. Rule 1 also gives one stamina
    // point back, 2 to 3, while rule 0 leaves the count at 2.
    for (const Case c : {Case{0, 2}, Case{1, 3}}) {
        SCOPED_TRACE(c.rule);
        TearDown();
        SetUp();
        UserData::stamina_cooldown = c.rule;
        CooldownManager::CurrentStaminaCount = 2;
        ASSERT_NE(Offer(250), nullptr);
        EXPECT_TRUE(Shown("RelifeView(Clone)/Gold"));
        Seconds(1);
        Click("RelifeView(Clone)/Gold");
        EXPECT_EQ(UserData::Single().Gold(), 50);
        // Read from the prefs right after the tap, so the payment is stored before the flash and
        // the new start.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(UserData::KeyName(UserData::KEY::Gold)), 50);
        EXPECT_EQ(goldRefreshes, 1);
        EXPECT_EQ(CooldownManager::CurrentStaminaCount, c.staminaAfter);
        EXPECT_TRUE(UserData::IsRelife);
        Click("RelifeView(Clone)/Gold");  // a second tap pays nothing more
        EXPECT_EQ(UserData::Single().Gold(), 50);
        Frames(1);
        EXPECT_FALSE(UIManager::Find("GameOverView"));
        EXPECT_TRUE(startTags.empty()) << "the revive waits for the flash";
        Seconds(0.6f);
        ASSERT_EQ(startTags.size(), 1u);
        EXPECT_EQ(startTags[0], UserData::GameStartType::FAILED_GOLD_RELIVE);
        EXPECT_EQ(UserData::Single().ChooseId(), 1) << "the failed choice keeps its number";
        // About four seconds of the countdown were left at the tap, so five more would bring a
        // decline if it were still running.
        Seconds(5);
        EXPECT_FALSE(UIManager::Find("RelifeView"));
        EXPECT_EQ(startTags.size(), 1u) << "no decline follows";
    }
}

TEST_F(RelifeViewTest, AVideoPausesTheCountdownAndRevivesOnlyWhenWatched) {
    struct Case {
        const char* name;
        std::vector<int> replies;
        bool ready;
        bool revives;
    };
    const Case cases[] = {
        {"watched", kWatched, true, true},
        {"closed early", kClosedEarly, true, false},
        {"none ready", {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        RelifeView* view = Offer(0);
        ASSERT_NE(view, nullptr);
        ScriptVideo(Native(), c.replies, c.ready);
        // Leaves about 3.4 s on the countdown, a value clearly different from a fresh start, so a
        // reset would show.
        Seconds(1.6f);
        const float left = view->TotalTime;
        Click("RelifeView(Clone)/Video");
        if (c.ready) {
            EXPECT_FALSE(view->CanCountDown) << "paused while the video plays";
            Click("RelifeView(Clone)/Video");
            EXPECT_EQ(Toasts(), std::vector<std::string>{Common::GetString("10000")}) << "a second tap waits";
        }
        // Frame by frame up to the video's close.
        for (int i = 0; i < 10 && !view->CanCountDown && !UserData::IsRelife; ++i) Frames(1);
        if (c.revives) {
            EXPECT_TRUE(UserData::IsRelife);
            Seconds(0.6f);
            ASSERT_EQ(startTags.size(), 1u);
            EXPECT_EQ(startTags[0], UserData::GameStartType::FAILED_VEDIO_RELIVE);
            Seconds(5);
            EXPECT_FALSE(UIManager::Find("RelifeView"));
            EXPECT_EQ(startTags.size(), 1u);
            continue;
        }
        EXPECT_FALSE(UserData::IsRelife);
        EXPECT_TRUE(view->CanCountDown);
        // The loop above stops on the first frame in which the countdown runs again, so at most
        // one frame may have been taken off.
        EXPECT_NEAR(view->TotalTime, left, 1.01f * kDt) << "the countdown goes on from where it paused";
        Seconds(left + 0.1f);
        ASSERT_EQ(startTags.size(), 1u);
        EXPECT_EQ(startTags[0], UserData::GameStartType::FAILED_RESTART);
    }
}

TEST_F(RelifeViewTest, DeclineWithTheStaminaEmptyGoesHomeInsteadOfReplaying) {
    UserData::stamina_cooldown = 1;
    CooldownManager::CurrentStaminaCount = 0;
    ASSERT_NE(Offer(0), nullptr);
    // Thanks is hidden until two seconds are left, so the tap has to come after the 3 s mark.
    Seconds(3.2f);
    Click("RelifeView(Clone)/Thanks");
    Frames(1);
    // The tip may still be waiting to be shown or already be open at this point; either one
    // counts.
    EXPECT_TRUE(CooldownManager::NeedShowSupplementTip || UIManager::IsActiveWindow<StaminaTipView>());
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->Name(), "DressScene");
    EXPECT_TRUE(startTags.empty());
}

}  // namespace
