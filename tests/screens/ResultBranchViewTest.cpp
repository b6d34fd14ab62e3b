/*
 * Checks the screen shown after a won level of a side story: the coins, the progress bar, the
 * outfit at the end, the ways on and the doubling. A win is set up by pointing the static
 * ActionMap fields at a level, loading its room and opening the window, which pays and moves the
 * stored progress at once. The bar, the outfit window and the later buttons follow on game time.
 * Progress is checked by dropping the player's data and loading it again, so a change that was
 * never saved would show.
 */
#include "screens/ResultBranchView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelEndScreens.h"
#include "MiniFramework/MainView.h"
#include "data/Branch.h"
#include "data/Common.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "screens/ChangeSkinBranchView.h"
#include "screens/DressSceneController.h"

namespace {

using adverttest::ScriptVideo;
using adverttest::Toasts;
using screenstest::kClosedEarly;
using screenstest::kWatched;
using screenstest::LevelEndScreens;

constexpr const char* kView = "ResultBranchView(Clone)/";
constexpr int kSideStory = 1;
// Ordered by position, so the index given to Win is also the value of BranchLevelIndex: 0 is 2001,
// 2 is 2003.
constexpr int kLevels[] = {2001, 2002, 2003};

class ResultBranchViewTest : public LevelEndScreens {
protected:
    // Every test here needs a stage, as Win loads a room through Map::Ins. The looping test calls
    // this again after TearDown and gets a new stage each time.
    void SetUp() override {
        LevelEndScreens::SetUp();
        Stage();
    }

    // Plays the side story's level at the position (from 0) and wins it.
    static ResultBranchView* Win(int index) {
        ActionMap::IsInBranch = true;
        ActionMap::BranchIndex = kSideStory;
        ActionMap::BranchLevelIndex = index;
        ActionMap::BranchLevelId = kLevels[index];
        Map::Ins->LoadRoom(kLevels[index], false);
        Frames(1);
        return UIManager::OpenWindow<ResultBranchView>();
    }
    static std::string TextAt(const std::string& path) { return LevelEndScreens::TextAt(kView + path); }
    static bool On(const std::string& path) { return Shown(kView + path); }
    // The side story's record as stored.
    static Branch Stored() {
        UserData::Release();
        Branch* branch = UserData::Single().GetBranchByIndex(kSideStory);
        return branch ? *branch : Branch{};
    }
};

TEST_F(ResultBranchViewTest, ASideStoryPlayedFromItsStartFillsItsBarAndEndsWithFinished) {
    struct Step {
        const char* from;
        const char* to;
        bool finished;
        int frontierStored;
    };
    // Three levels give thirds with the fraction dropped: 1/3 is 33%, 2/3 is 66%, 3/3 is 100%. The
    // stored position moves on to 1 and 2 and returns to 0 when the last level finishes the story.
    const Step steps[] = {{"0%", "33%", false, 1}, {"33%", "66%", false, 2}, {"66%", "100%", true, 0}};
    int gold = UserData::Single().Gold();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(kLevels[i]);
        const Step& s = steps[i];
        ResultBranchView* view = Win(i);
        ASSERT_NE(view, nullptr);
        // The expected sum runs across the passes because the fixture is not reset between them:
        // 150, 300 and 450 above the start.
        gold += 150;
        EXPECT_EQ(UserData::Single().Gold(), gold) << "every side-story win pays";
        EXPECT_EQ(TextAt("Gold/Text"), "150");
        EXPECT_EQ(TextAt("btns/Double/value"), "600");
        EXPECT_EQ(TextAt("skinProgress/Text"), s.from);
        EXPECT_TRUE(On("skinProgress"));
        EXPECT_FALSE(On("zhentan"));
        // Read before any game time has run, so the progress is stored at the opening, ahead of
        // the bar.
        const Branch stored = Stored();
        EXPECT_EQ(stored.Finished, s.finished);
        EXPECT_EQ(stored.CurrentLevelIndex, s.frontierStored);
        EXPECT_EQ(view->IsFinished, s.finished);
        EXPECT_EQ(On("btns/Double"), !s.finished) << "the bonus outfit comes first";
        Seconds(1.1f);
        EXPECT_EQ(TextAt("skinProgress/Text"), s.to);
        // The side story's outfit opens over the bar; its closing brings the detective and the buttons.
        EXPECT_EQ(UIManager::IsActiveWindow<ChangeSkinBranchView>(), s.finished);
        if (s.finished) {
            EXPECT_FALSE(On("btns/Double"));
            Click("ChangeSkinBranchView(Clone)/btns/Change");
            Frames(1);
        }
        EXPECT_EQ(On("zhentan"), s.finished);
        EXPECT_TRUE(On("btns/Double"));
        Seconds(2.6f);
        EXPECT_EQ(On("btns/Continue"), !s.finished);
        EXPECT_EQ(On("btns/Finished"), s.finished);
        EXPECT_TRUE(On("Home"));
        EXPECT_TRUE(On("btns/Reset"));
        // The last pass leaves its window open, because the Finished button is tapped after the
        // loop.
        if (!s.finished) UIManager::CloseAllWindows(false);
    }
    Click(std::string(kView) + "btns/Finished");
    Frames(1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->Name(), "DressScene");
    // The home scene read the flag: it opened the side-story list instead of the home screen.
    EXPECT_FALSE(ActionMap::IsFinishedFlag);
    EXPECT_NE(UIManager::Find("BranchView"), nullptr);
    EXPECT_EQ(UIManager::Find("HomeView"), nullptr);
}

TEST_F(ResultBranchViewTest, AReplayOfACompletedSideStoryShowsTheDetectiveAndMovesNoBar) {
    Branch* branch = UserData::Single().GetBranchByIndex(kSideStory);
    ASSERT_NE(branch, nullptr);
    // The record is changed in place and then saved, so the win starts from a story that is
    // already completed, both in memory and in the store.
    branch->Finished = true;
    branch->CurrentLevelIndex = 0;
    UserData::Single().SaveBranchInfo();
    ASSERT_NE(Win(0), nullptr);
    EXPECT_FALSE(On("skinProgress"));
    EXPECT_TRUE(On("zhentan"));
    EXPECT_TRUE(On("btns/Double"));
    // Asked after the checks on the screen, since it releases the player's data: winning position
    // 0 stores position 1 even for a completed story.
    EXPECT_EQ(Stored().CurrentLevelIndex, 1) << "the frontier still moves";
    Seconds(2.6f);
    EXPECT_TRUE(On("btns/Continue"));
}

TEST_F(ResultBranchViewTest, ContinueOffersTheNextLevelForAVideoAndKeepsTheOfferWhenItIsNotWatched) {
    struct Case {
        const char* name;
        std::vector<int> replies;
        bool ready;
        bool plays;
        std::vector<std::string> toasts;
    };
    // A watched video brings no message and starts level 2002. The other two leave everything at
    // 2001 and each show their own message.
    const Case cases[] = {
        {"watched", kWatched, true, true, {}},
        {"closed early", kClosedEarly, true, false, {"10026"}},
        {"none ready", {}, false, false, {"10014"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ResultBranchView* view = Win(0);
        ASSERT_NE(view, nullptr);
        Seconds(2.6f);
        ScriptVideo(Native(), c.replies, c.ready);
        Click(std::string(kView) + "btns/Continue");
        Seconds(0.5f);
        std::vector<std::string> expected;
        for (const std::string& key : c.toasts) expected.push_back(Common::GetString(key));
        EXPECT_EQ(Toasts(), expected);
        // The lock has to be off after each outcome; the second try further down depends on it.
        EXPECT_FALSE(view->isClick);
        if (c.plays) {
            EXPECT_EQ(ActionMap::BranchLevelIndex, 1);
            EXPECT_EQ(Map::currRoomId, 2002);
            EXPECT_EQ(startTags,
                      std::vector<UserData::GameStartType>{UserData::GameStartType::BRANCH_POP_NEXT});
            EXPECT_TRUE(UIManager::IsActiveWindow<MainView>());
            EXPECT_FALSE(UIManager::IsActiveWindow<ResultBranchView>());
            continue;
        }
        EXPECT_EQ(ActionMap::BranchLevelIndex, 0) << "the same next level stays on offer";
        // The position and the loaded room must not move before the video is paid for, or the next
        // offer would skip a level.
        EXPECT_EQ(ActionMap::BranchLevelId, 2001);
        EXPECT_EQ(Map::currRoomId, 2001);
        EXPECT_TRUE(startTags.empty());
        EXPECT_TRUE(On("btns/Continue"));
        // Offered again, and watched this time.
        ScriptVideo(Native(), kWatched);
        Click(std::string(kView) + "btns/Continue");
        Seconds(0.5f);
        EXPECT_EQ(Map::currRoomId, 2002);
    }
}

TEST_F(ResultBranchViewTest, DoublingPaysThreeTimesTheSideStoryCoinsMore) {
    ASSERT_NE(Win(1), nullptr);
    // Taken after the win, so the level's own 150 is already included and the 450 is purely the
    // doubling, 3 x 150.
    const int gold = UserData::Single().Gold();
    ScriptVideo(Native(), kWatched);
    Click(std::string(kView) + "btns/Double");
    Seconds(0.5f);
    EXPECT_EQ(UserData::Single().Gold(), gold + 450);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(UserData::KeyName(UserData::KEY::Gold)), gold + 450);
}

TEST_F(ResultBranchViewTest, ReplayReloadsTheSideStoryLevelAndHomeLeaves) {
    ASSERT_NE(Win(1), nullptr);
    Seconds(2.6f);
    Click(std::string(kView) + "btns/Reset");
    // The second tap falls on a screen already left: one start is recorded, not two.
    Click(std::string(kView) + "btns/Reset");
    EXPECT_EQ(Map::currRoomId, 2002);
    EXPECT_EQ(startTags, std::vector<UserData::GameStartType>{UserData::GameStartType::SUCCESS_RESET});
    EXPECT_TRUE(UIManager::IsActiveWindow<MainView>());

    // The same level is won again on the same stage, this time to leave by Home.
    ASSERT_NE(Win(1), nullptr);
    Seconds(2.6f);
    Click(std::string(kView) + "Home");
    Frames(1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->Name(), "DressScene");
    // Leaving by Home before the story is finished must not set the flag that sends the home scene
    // to the side-story list.
    EXPECT_FALSE(ActionMap::IsFinishedFlag);
}

TEST_F(ResultBranchViewTest, ContinueAfterTheLastLevelOfACompletedSideStoryStartsItAgain) {
    Branch* branch = UserData::Single().GetBranchByIndex(kSideStory);
    ASSERT_NE(branch, nullptr);
    // Already completed, so the win at the last level offers Continue and not Finished.
    branch->Finished = true;
    branch->CurrentLevelIndex = 0;
    ASSERT_NE(Win(2), nullptr);
    Seconds(2.6f);
    ASSERT_TRUE(On("btns/Continue"));
    ScriptVideo(Native(), kWatched);
    Click(std::string(kView) + "btns/Continue");
    Seconds(0.5f);
    // There is no level after position 2, so the next one is position 0 again, level 2001.
    EXPECT_EQ(ActionMap::BranchLevelIndex, 0);
    EXPECT_EQ(Map::currRoomId, 2001);
}

}  // namespace
