/*
 * Checks the screen shown after a won level: coins, outfit bar, doubling for a video, tip bonus,
 * the ways on, sharing and sound. A win is prepared by writing the player's data and the level's
 * counters as the level's end leaves them, and then the window is opened. The opening pays and
 * stores at once, while the bar, the extra windows and the later buttons follow on game time, so
 * the tests step just short of a moment and then just past it. Taps are checked through the loaded
 * room, the recorded starts, the active scene and the stored values.
 */
#include "screens/ResultBView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LevelEndScreens.h"
#include "MiniFramework/MainView.h"
#include "data/Common.h"
#include "data/Utils.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "screens/ChangeSkinView.h"
#include "screens/DressSceneController.h"
#include "screens/RemunerationView.h"

namespace {

using adverttest::ScriptVideo;
using adverttest::Toasts;
using screenstest::kClosedEarly;
using screenstest::kWatched;
using screenstest::LevelEndScreens;

// Prefix of the paths on this screen; it ends with a slash so that a child's path can be appended
// directly.
constexpr const char* kView = "ResultBView(Clone)/";

class ResultBViewTest : public LevelEndScreens {
protected:
    // The player has just won the level, as the level's end leaves it: the next level unlocked, the
    // level's starts counted and, on a first pass, the pass stored at the latest start.
    static void Won(int level, bool firstPass, int barProgress = 0, int gold = 0) {
        UserData& user = UserData::Single();
        // Taking the larger value keeps a higher unlock: with every level already open, winning
        // 1003 does not pull the limit back to 1004.
        user.SetMaxUnlockLevel(std::max(user.MaxUnlockLevel(), level + 1));
        user.SetCurrLevel(level);
        user.SetGold(gold);
        user.SetSkinRewardProgress(barProgress);
        // The pass is stored at start number 1. With a count of 1 the two agree and the win is a
        // first pass; with a count of 2 the latest start came after the stored pass, so it is a
        // replay.
        engine::PlayerPrefs::SetInt("YK_LevelCnt" + std::to_string(level), firstPass ? 1 : 2);
        engine::PlayerPrefs::SetInt("YK_LevelPass" + std::to_string(level), 1);
    }
    // The win over the level loaded on a stage.
    ResultBView* WinOnStage(int level, bool firstPass, int barProgress = 0) {
        Stage();
        Map::Ins->LoadRoom(level, false);
        Frames(1);
        // Written after the room is loaded, so these are the values the screen finds when it
        // opens.
        Won(level, firstPass, barProgress);
        return UIManager::OpenWindow<ResultBView>();
    }
    static std::string TextAt(const std::string& path) { return LevelEndScreens::TextAt(kView + path); }
    static bool On(const std::string& path) { return Shown(kView + path); }
    static bool LaterButtonsShown() { return On("btns/Continue") && On("Home") && On("btns/Reset"); }
    // Not the opposite of LaterButtonsShown: each demands the same state of all three buttons, so
    // with only one or two of them visible both return false.
    static bool NoLaterButtons() { return !On("btns/Continue") && !On("Home") && !On("btns/Reset"); }
    // Reads the prefs and not the player's data in memory, to tell a stored payment from one that
    // is merely credited.
    static int StoredGold() { return engine::PlayerPrefs::GetInt(UserData::KeyName(UserData::KEY::Gold)); }
    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene()->Name(); }
};

// The level brings 50 coins and the offer shows four times that, 200. At this point no game time
// has been run, so the payment, its storing and the step to level 1002 all belong to the opening
// itself.
TEST_F(ResultBViewTest, PaysTheLevelCoinsAtOnceAndShowsTheDoubleOffer) {
    ASSERT_NE(WinOnStage(1001, true, 25), nullptr);
    EXPECT_EQ(TextAt("Gold/Text"), "50");
    EXPECT_EQ(TextAt("btns/Double/cnt/Text"), "x4");
    EXPECT_EQ(TextAt("btns/Double/value"), "200");
    EXPECT_EQ(UserData::Single().Gold(), 50);
    EXPECT_EQ(StoredGold(), 50) << "stored before the coins have flown";
    EXPECT_EQ(UserData::Single().CurrLevel(), 1002) << "the next level is current before any button shows";
}

TEST_F(ResultBViewTest, TheBarMovesOnAFirstPassOnlyAndTheButtonsFollowTwoAndAHalfSecondsAfterDouble) {
    struct Case {
        const char* name;
        bool firstPass;
        const char* shownAfter;
        int storedAfter;
    };
    // Both cases start at 25. The first pass adds 25 and ends at 50; the replay leaves the bar
    // where it was.
    for (const Case c : {Case{"first pass", true, "50%", 50}, Case{"replay", false, "25%", 25}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ResultBView* view = WinOnStage(1001, c.firstPass, 25);
        ASSERT_NE(view, nullptr);
        // The text still shows the old value although the new one is already stored: the movement
        // is display only, and leaving early would lose nothing.
        EXPECT_EQ(TextAt("skinProgress/Text"), "25%");
        EXPECT_TRUE(On("skinProgress"));
        EXPECT_TRUE(On("btns/Double"));
        EXPECT_TRUE(NoLaterButtons());
        EXPECT_EQ(UserData::Single().SkinRewardProgress(), c.storedAfter) << "stored at once";
        Seconds(1.1f);
        EXPECT_EQ(TextAt("skinProgress/Text"), c.shownAfter);
        EXPECT_NEAR(view->skinProgress->FillAmount(), c.storedAfter / 100.0f, 1e-4f);
        // Total since the opening is 1.1 + 1.3 = 2.4 s, just short of the 2.5 s delay; the next
        // step of 0.2 s passes it.
        Seconds(1.3f);
        EXPECT_TRUE(NoLaterButtons()) << "2.4 s";
        Seconds(0.2f);
        EXPECT_TRUE(LaterButtonsShown()) << "2.6 s";
        EXPECT_FALSE(UIManager::Find("RemunerationView")) << "level 1001 has no tip bonus";
    }
}

TEST_F(ResultBViewTest, ReachingAHundredResetsTheBarAndTheButtonsWaitForTheOutfitReward) {
    // 90 plus the 25 for a first pass gives 115, which reaches 100, so the stored value goes to 0
    // and not to 15.
    ResultBView* view = WinOnStage(1001, true, 90);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(UserData::Single().SkinRewardProgress(), 0) << "the 15 points above 100 are dropped";
    EXPECT_FALSE(On("btns/Double")) << "no button before the outfit reward";
    Seconds(0.9f);
    // The display runs on to the full 115% although the stored value has been 0 since the opening.
    EXPECT_EQ(TextAt("skinProgress/Text"), "115%");
    EXPECT_FALSE(On("btns/Double"));
    // The outfit reward opens; its closing brings the buttons.
    Seconds(0.2f);
    ASSERT_TRUE(UIManager::IsActiveWindow<ChangeSkinView>());
    EXPECT_FALSE(On("btns/Double"));
    Click("ChangeSkinView(Clone)/btns/NoThanks");
    Frames(1);
    EXPECT_TRUE(On("btns/Double"));
    EXPECT_FALSE(On("skinProgress"));
    EXPECT_TRUE(NoLaterButtons());
    // The 2.5 s count from the moment Double appears, here after the outfit window closes, and not
    // from the opening of the screen.
    Seconds(2.6f);
    EXPECT_TRUE(LaterButtonsShown());
    EXPECT_EQ(UserData::Single().SkinRewardProgress(), 0);
}

TEST_F(ResultBViewTest, AFirstPassOfALevelWithATipBonusOpensItASecondLater) {
    struct Case {
        const char* name;
        bool firstPass;
        bool opens;
    };
    for (const Case c : {Case{"first pass", true, true}, Case{"replay", false, false}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Level 1003 is one with a tip bonus. The two steps below look at 0.9 s and 1.1 s, on
        // either side of the one second delay.
        ASSERT_NE(WinOnStage(1003, c.firstPass), nullptr);
        Seconds(0.9f);
        EXPECT_FALSE(UIManager::IsActiveWindow<RemunerationView>());
        Seconds(0.2f);
        EXPECT_EQ(UIManager::IsActiveWindow<RemunerationView>(), c.opens);
    }
}

TEST_F(ResultBViewTest, DoublingPaysThreeTimesMoreOnlyForAWatchedVideo) {
    struct Case {
        const char* name;
        std::vector<int> replies;
        bool ready;
        int goldAfter;
        bool grey;
        std::vector<std::string> toasts;
    };
    // Every case has been paid 50 by the opening. A watched video adds three times that, 50 + 150
    // = 200, which is the x4 of the offer; the other two stay at 50 and each bring their own
    // message.
    const Case cases[] = {
        {"watched", kWatched, true, 200, true, {}},
        {"closed early", kClosedEarly, true, 50, false, {"10026"}},
        {"none ready", {}, false, 50, false, {"10014"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ResultBView* view = WinOnStage(1001, false);
        ASSERT_NE(view, nullptr);
        ScriptVideo(Native(), c.replies, c.ready);
        Click(std::string(kView) + "btns/Double");
        Seconds(0.5f);
        EXPECT_EQ(UserData::Single().Gold(), c.goldAfter);
        EXPECT_EQ(StoredGold(), c.goldAfter);
        auto* image = Ui(std::string(kView) + "btns/Double")->gameObject()->GetComponent<engine::Image>();
        EXPECT_EQ(image->raycastTarget, !c.grey) << "a paid doubling takes no more taps";
        // The grey look comes from a material set on the image, so an unpaid button must have
        // none.
        EXPECT_EQ(image->material != nullptr, c.grey);
        std::vector<std::string> expected;
        // The cases hold text keys, while Toasts gives the texts as shown, so the keys are looked
        // up first.
        for (const std::string& key : c.toasts) expected.push_back(Common::GetString(key));
        EXPECT_EQ(Toasts(), expected);
        // The lock is already off after half a second in all three cases, so an outcome releases
        // it sooner than the timeout does.
        EXPECT_FALSE(view->isClickDouble);
    }
}

TEST_F(ResultBViewTest, ASecondDoublingTapWithinTheLockOnlyWarns) {
    ResultBView* view = WinOnStage(1001, false);
    ASSERT_NE(view, nullptr);
    // A video that never reports back: the lock still ends after 1.1 s of game time.
    Native().SetAnswer(ARDEO::IS_REWARDED_VIDEO_READY, "1");
    Click(std::string(kView) + "btns/Double");
    Seconds(1.0f);
    Click(std::string(kView) + "btns/Double");
    EXPECT_EQ(Toasts(), std::vector<std::string>{Common::GetString("10000")});
    EXPECT_TRUE(view->isClickDouble);
    // Now 1.2 s after the first tap and 0.2 s after the second. The lock is off, so the second tap
    // did not start it anew.
    Seconds(0.2f);
    EXPECT_FALSE(view->isClickDouble);
    EXPECT_EQ(UserData::Single().Gold(), 50);
}

TEST_F(ResultBViewTest, ContinueStartsTheNextLevelInPlaceAndTheNextWinReopensTheSameScreen) {
    ResultBView* view = WinOnStage(1001, true);
    ASSERT_NE(view, nullptr);
    Seconds(2.6f);
    Click(std::string(kView) + "btns/Continue");
    EXPECT_EQ(Map::currRoomId, 1002);
    EXPECT_EQ(startTags, std::vector<UserData::GameStartType>{UserData::GameStartType::SUCCESS_CONTINUE});
    // The window is closed but kept: the same object comes back when it is opened for the next
    // win.
    EXPECT_FALSE(UIManager::IsActiveWindow<ResultBView>());
    EXPECT_TRUE(UIManager::IsActiveWindow<MainView>());
    Click(std::string(kView) + "SingleContinue");  // hidden and already taken: nothing more
    EXPECT_EQ(startTags.size(), 1u);

    // Sets the gold back to 0, so the 50 checked below comes from this second opening alone.
    Won(1002, true);
    EXPECT_EQ(UIManager::OpenWindow<ResultBView>(), view);
    EXPECT_TRUE(NoLaterButtons()) << "the opening runs again";
    EXPECT_EQ(UserData::Single().Gold(), 50);
    EXPECT_EQ(UserData::Single().CurrLevel(), 1003);
}

TEST_F(ResultBViewTest, TheEndOfAStoryLeadsHomeWithTheDecorationEntryFromLevel1005On) {
    struct Case {
        int level;
        bool decoration;
    };
    // Levels 1003 and 1006 each end a story, so Continue goes to the home scene and not to the
    // next level. The first lies below 1005 and brings no decoration entry; the second lies above
    // it.
    for (const Case c : {Case{1003, false}, Case{1006, true}}) {
        SCOPED_TRACE(c.level);
        TearDown();
        SetUp();
        Won(c.level, true);
        ASSERT_NE(UIManager::OpenWindow<ResultBView>(), nullptr);
        Seconds(2.6f);
        Click(std::string(kView) + "btns/Continue");
        Frames(1);
        EXPECT_EQ(ActiveScene(), "DressScene");
        EXPECT_EQ(DressSceneController::IsFromGameScene, c.decoration);
        // With the decoration entry the home scene is given the player's current floor; otherwise
        // the floor stays 0.
        EXPECT_EQ(DressSceneController::CurrentIntoFloorNum,
                  c.decoration ? UserData::Single().GetCurrentFloorNum() : 0);
        EXPECT_EQ(DressSceneController::FurnitureId, 0);
        EXPECT_EQ(UserData::Single().CurrLevel(), c.level + 1);
    }
}

TEST_F(ResultBViewTest, OnceEveryLevelIsPassedTheEndOfAStoryDrawsAStoryToReplay) {
    struct Case {
        const char* name;
        std::vector<int> toDraw;  // the stories still to replay before the win
        std::vector<int> drawable;
        std::vector<int> left;  // the list after the draw; empty: any refill of every story
    };
    // Level 1003 belongs to story 1, so the win takes 1 off the list. From {1, 4, 7} that leaves
    // {4, 7}, and the drawn story stays on the list until it is won itself. From {1} nothing is
    // left, so the list is filled with every story again.
    const Case cases[] = {
        {"from those left", {1, 4, 7}, {4, 7}, {4, 7}},
        {"refilled when the won story was the last", {1}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        UserData& user = UserData::Single();
        // Opens every level before the win is written; Won keeps the higher limit.
        user.SetMaxUnlockLevel(1001 + user.maxLevelCnt);
        Won(1003, false);
        // The getter gives a reference, so this changes the player's own list; the save then makes
        // the stored copy agree with it.
        user.GetRandomStoryList() = c.toDraw;
        user.SaveRandomStory();
        ResultBView* view = UIManager::OpenWindow<ResultBView>();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->IsRandom);
        // Copied as a plain number because it is needed again after the player's data has been
        // released.
        const int drawn = user.CurrLevel();
        const int story = user.GetStoryIndexByLevel(drawn);
        ASSERT_NE(story, 0) << drawn;
        EXPECT_EQ(user.StoryLevelDic.Find(story)->front(), drawn) << "the first level of the drawn story";
        if (!c.drawable.empty()) {
            EXPECT_NE(std::find(c.drawable.begin(), c.drawable.end(), story), c.drawable.end()) << story;
            EXPECT_EQ(user.GetRandomStoryList(), c.left);
        } else {
            // After a refill any story may be drawn, so just the length of the list is compared
            // with the number of stories.
            EXPECT_EQ(user.GetRandomStoryList().size(), user.StoryLevelDic.Size());
        }
        // Drops the instance in memory, so the next access has to load the level from the store.
        // The reference taken above must not be used from here on.
        UserData::Release();
        EXPECT_EQ(UserData::Single().CurrLevel(), drawn) << "stored";
        Seconds(2.6f);
        Click(std::string(kView) + "btns/Continue");
        Frames(1);
        EXPECT_EQ(ActiveScene(), "DressScene");
    }
}

TEST_F(ResultBViewTest, HomeLeavesEvenWhileADoublingWaitsAndReplayReloadsTheLevelJustWon) {
    ASSERT_NE(WinOnStage(1002, true), nullptr);
    Seconds(2.6f);
    Click(std::string(kView) + "btns/Reset");
    EXPECT_EQ(Map::currRoomId, 1002);
    EXPECT_EQ(UserData::Single().CurrLevel(), 1002) << "the won level is current again";
    EXPECT_EQ(startTags, std::vector<UserData::GameStartType>{UserData::GameStartType::SUCCESS_RESET});
    EXPECT_TRUE(UIManager::IsActiveWindow<MainView>());

    // A fresh fixture, because the replay above has closed the screen and recorded a start.
    TearDown();
    SetUp();
    ASSERT_NE(WinOnStage(1002, true), nullptr);
    Seconds(2.6f);
    // Ready but never answered: the doubling stays pending while the other two buttons are tapped.
    // Replay is refused during that time, Home is not.
    Native().SetAnswer(ARDEO::IS_REWARDED_VIDEO_READY, "1");
    Click(std::string(kView) + "btns/Double");
    Click(std::string(kView) + "btns/Reset");
    EXPECT_TRUE(startTags.empty()) << "Replay waits for the doubling";
    Click(std::string(kView) + "Home");
    Frames(1);
    EXPECT_EQ(ActiveScene(), "DressScene");
    // Still the next level, because the refused Replay did not make 1002 current again.
    EXPECT_EQ(UserData::Single().CurrLevel(), 1003);
}

TEST_F(ResultBViewTest, ShareWritesThePictureOnceAndHandsItToTheNativeSide) {
    ASSERT_NE(WinOnStage(1001, false), nullptr);
    const std::string path = Common::GetShareIconPath();
    // Removes a picture left by an earlier run, so the file found after the tap was written by it.
    std::filesystem::remove(path);
    Click(std::string(kView) + "Share");
    ASSERT_TRUE(std::filesystem::exists(path));
    std::ifstream in(path, std::ios::binary);
    std::string head(8, '\0');
    in.read(head.data(), 8);
    // A PNG file begins with an eight byte signature whose second to fourth bytes are the letters
    // PNG.
    EXPECT_EQ(head.substr(1, 3), "PNG");
    // A find result of 0 means the parameter begins with this text: a bar, the path, a bar, the
    // message and a line break.
    EXPECT_EQ(
        Native().LastParam(ARDEO::SHARE_PHOTO).find("|" + path + "|" + Common::GetString("10025") + "\n"), 0u)
        << Native().LastParam(ARDEO::SHARE_PHOTO);

    // The temporary stream is closed at the end of the statement, so the marker is on disk before
    // the next tap. If Share wrote the picture again, the marker would be gone.
    std::ofstream(path, std::ios::trunc) << "kept";
    Click(std::string(kView) + "Share");
    std::ifstream again(path);
    std::stringstream kept;
    kept << again.rdbuf();
    EXPECT_EQ(kept.str(), "kept") << "an existing picture is not written again";
    EXPECT_EQ(Native().CountOf(ARDEO::SHARE_PHOTO), 2);
    std::filesystem::remove(path);
}

TEST_F(ResultBViewTest, ANotchedScreenDropsShareAndTheShineTurnsOnceEveryThreeSeconds) {
    struct Case {
        int height;
        float shareDrop;
    };
    for (const Case c : {Case{1920, 0.0f}, Case{2340, 85.0f}}) {
        SCOPED_TRACE(c.height);
        TearDown();
        SetUp();
        // Set before the window opens, because the offset for a tall screen is already in place
        // when the position is read. At 2340 the button sits at -130 - 85 = -215, at 1920 at -130.
        engine::Screen::SetResolution(1080, c.height);
        ASSERT_NE(WinOnStage(1001, false), nullptr);
        // The template places it 130 below the top.
        const float y =
            dynamic_cast<engine::RectTransform*>(Ui(std::string(kView) + "Share"))->AnchoredPosition().y;
        EXPECT_FLOAT_EQ(y, -130.0f - c.shareDrop);
        engine::Transform* shine = Ui(std::string(kView) + "goldBg");
        // One turn in 3 s is 120 degrees a second: 90 at 0.75 s, 270 at 2.25 s, and 450 at 3.75 s,
        // which reads as 90 again. The tolerance of 3 degrees is 0.025 s of turning.
        Seconds(0.75f);
        EXPECT_NEAR(shine->LocalEulerAngles().z, 90.0f, 3.0f);
        Seconds(1.5f);
        EXPECT_NEAR(shine->LocalEulerAngles().z, 270.0f, 3.0f);
        Seconds(1.5f);
        EXPECT_NEAR(shine->LocalEulerAngles().z, 90.0f, 3.0f) << "round again";
    }
}

TEST_F(ResultBViewTest, TheVictorySoundReplacesTheMusicUntilTheScreenCloses) {
    ASSERT_NE(WinOnStage(1001, true), nullptr);
    EXPECT_TRUE(Common::IsPlaySoundEffect(ResultBView::kVictorySound));
    EXPECT_FALSE(Voice::IsPlayingBackMusic);
    // Continue appears after 2.5 s, so the wait is needed before it can be tapped.
    Seconds(2.6f);
    Click(std::string(kView) + "btns/Continue");
    EXPECT_FALSE(Common::IsPlaySoundEffect(ResultBView::kVictorySound));
    EXPECT_TRUE(Voice::IsPlayingBackMusic) << "the level's music is back";
}

}  // namespace
