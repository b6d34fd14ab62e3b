// The level loop on the shipped content: levels won with the right answers end on their win screen,
// which pays, moves the outfit bar on a first pass only and leads on to the next level in place, and
// after the first story's last level to the home scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MiniFramework/Map.h"
#include "MiniFramework/UIManager.h"
#include "data/Branch.h"
#include "data/Define.h"
#include "data/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/DesktopPanels.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/GameFixture.h"
#include "game/LevelStart.h"
#include "screens/RemunerationView.h"
#include "screens/ResultBView.h"
#include "screens/ResultBranchView.h"

namespace {

constexpr const char* kStoryWin = "UiRoot/ResultBView(Clone)/";

class WinFlow : public gametest::GameTest {
protected:
    // Answers the level's choices from its first one on, counting choices since SetUp from `shown`
    // on, and waits for its end.
    void PlayToTheEnd(const std::vector<int>& answers, int& shown) {
        for (int answer : answers) {
            ASSERT_TRUE(ReachChoice(++shown)) << "choice " << shown << " never came\n" << ErrorText();
            Frames(2);
            ASSERT_TRUE(RunUntil([] { return engine::Time::TimeScale() == 1.0f; }, 30))
                << "the advert never closed";
            ASSERT_TRUE(TapAnswer(answer)) << TapError();
        }
        const int ends = Count(Define::Msg::LEVEL_END);
        ASSERT_TRUE(RunUntil([this, ends] { return Count(Define::Msg::LEVEL_END) > ends; }, 90))
            << "the level never ended\n"
            << ErrorText();
    }
    // Steps until the buttons that leave the win screen are there.
    bool WaitForContinue(const std::string& view = kStoryWin) {
        return RunUntil(
            [&view] {
                engine::GameObject* go = engine::GameObject::Find(view + "btns/Continue");
                // The win's interstitial, as the desktop stand-in draws it, covers the screen until it ends.
                return go && go->ActiveInHierarchy() &&
                       !engine::GameObject::Find(engine::DesktopPanels::kAdvertName);
            },
            15);
    }
    static int StoredGold() { return engine::PlayerPrefs::GetInt(UserData::KeyName(UserData::KEY::Gold)); }
};

TEST_F(WinFlow, AFreshPlayerWinsTheFirstLevelIsPaidAndContinuesInPlace) {
    ASSERT_TRUE(LoadScene("GameScene"));
    const int goldBefore = UserData::Single().Gold();
    int shown = 0;
    PlayToTheEnd({0, 0}, shown);
    Frames(1);
    ASSERT_TRUE(UIManager::IsActiveWindow<ResultBView>());
    EXPECT_EQ(UserData::Single().Gold(), goldBefore + Define::Pass_level_gold);
    EXPECT_EQ(StoredGold(), goldBefore + Define::Pass_level_gold);
    EXPECT_EQ(UserData::Single().SkinRewardProgress(), 25) << "level 1001 fills a quarter of the bar";
    EXPECT_EQ(UserData::Single().CurrLevel(), 1002);

    // Replayed: paid again, the bar stays.
    ASSERT_TRUE(WaitForContinue());
    ASSERT_TRUE(Tap(std::string(kStoryWin) + "btns/Reset")) << TapError() << "\n" << ErrorText();
    EXPECT_EQ(Map::currRoomId, 1001);
    PlayToTheEnd({0, 0}, shown);
    Frames(1);
    ASSERT_TRUE(UIManager::IsActiveWindow<ResultBView>());
    EXPECT_EQ(StoredGold(), goldBefore + 2 * Define::Pass_level_gold);
    EXPECT_EQ(UserData::Single().SkinRewardProgress(), 25);

    ASSERT_TRUE(WaitForContinue());
    ASSERT_TRUE(Tap(std::string(kStoryWin) + "btns/Continue")) << TapError();
    EXPECT_EQ(Map::currRoomId, 1002);
    EXPECT_FALSE(UIManager::IsActiveWindow<ResultBView>());
    ASSERT_TRUE(ReachChoice(++shown)) << "level 1002 never offered its first choice\n" << ErrorText();
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->Name(), "GameScene");
}

TEST_F(WinFlow, TheFirstStoryPlayedInARowEndsInTheHomeScene) {
    ASSERT_TRUE(LoadScene("GameScene"));
    struct Level {
        int id;
        std::vector<int> answers;
    };
    int shown = 0;
    for (const Level& level : {Level{1001, {0, 0}}, Level{1002, {1, 0}}, Level{1003, {1, 1}}}) {
        SCOPED_TRACE(level.id);
        EXPECT_EQ(Map::currRoomId, level.id);
        PlayToTheEnd(level.answers, shown);
        ASSERT_TRUE(WaitForContinue());
        if (level.id == 1003) {
            // The tip bonus of the story's last level comes first.
            ASSERT_TRUE(UIManager::IsActiveWindow<RemunerationView>());
            ASSERT_TRUE(Tap("UiRoot/RemunerationView(Clone)/btns/NoThanks")) << TapError();
            Frames(2);
        }
        ASSERT_TRUE(Tap(std::string(kStoryWin) + "btns/Continue")) << TapError();
    }
    Frames(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->Name(), "DressScene");
    UserData::Release();
    EXPECT_EQ(UserData::Single().CurrLevel(), 1004);
    EXPECT_EQ(UserData::Single().MaxUnlockLevel(), 1004);
    EXPECT_EQ(UserData::Single().SkinRewardProgress(), 75);
}

TEST_F(WinFlow, ASideStoryLevelWonEndsOnTheSideStoryWinScreen) {
    gametest::StandBefore(2001, 0);
    ASSERT_TRUE(LoadScene("GameScene"));
    const int goldBefore = UserData::Single().Gold();
    int shown = 0;
    PlayToTheEnd({0, 0}, shown);
    Frames(1);
    ASSERT_TRUE(UIManager::IsActiveWindow<ResultBranchView>());
    EXPECT_FALSE(UIManager::IsActiveWindow<ResultBView>());
    EXPECT_EQ(StoredGold(), goldBefore + Define::Pass_Premiumlevel_gold);
    EXPECT_EQ(UserData::Single().CurrLevel(), gametest::kStoryLevelBeforeSideStory)
        << "the story level stays";
    ASSERT_TRUE(WaitForContinue("UiRoot/ResultBranchView(Clone)/"));
    EXPECT_EQ(UserData::Single().GetBranchByIndex(1)->CurrentLevelIndex, 1);
}

}  // namespace
