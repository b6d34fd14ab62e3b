// The outfit rewards played through on the shipped content: a story win that fills the outfit bar
// offers an outfit for a video and then leads on to the level's tip bonus, and the last level of a
// side story gives its outfit at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MiniFramework/ActionMap.h"
#include "MiniFramework/UIManager.h"
#include "data/Branch.h"
#include "data/UserData.h"
#include "data/tables/BranchTemplate.h"
#include "data/tables/DressUpItemTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/DesktopPanels.h"
#include "game/GameFixture.h"
#include "game/LevelStart.h"
#include "native/NativeAction.h"
#include "screens/ChangeSkinBranchView.h"
#include "screens/ChangeSkinView.h"
#include "screens/RemunerationView.h"
#include "screens/ResultBView.h"
#include "screens/ResultBranchView.h"
#include "support/AdvertScript.h"

namespace {

// Drives whole levels through the real scene with taps, so the rewards come from the game's own
// end-of-level path and not from calls made by the test.
class OutfitRewardFlow : public gametest::GameTest {
protected:
    // Answers the level's choices in order and then waits for its end. An ASSERT here leaves Play
    // only, and the caller's next wait then fails in turn.
    void Play(const std::vector<int>& answers) {
        int shown = 0;
        for (int answer : answers) {
            ASSERT_TRUE(ReachChoice(++shown)) << "choice " << shown << " never came\n" << ErrorText();
            Frames(2);
            // An advert may come up with the choice and hold the game's time; a tap is sent only
            // once time runs at full speed again.
            ASSERT_TRUE(RunUntil([] { return engine::Time::TimeScale() == 1.0f; }, 30))
                << "the advert never closed";
            ASSERT_TRUE(TapAnswer(answer)) << TapError();
        }
        ASSERT_TRUE(RunUntil([this] { return Count(Define::Msg::LEVEL_END) > 0; }, 90))
            << "the level never ended\n"
            << ErrorText();
    }
    // Level 1003 won with the outfit bar filling up; the offer taken for a video or declined.
    void WinWithAFullBar(bool watch);
    // Answers false both for a path that does not exist and for an object hidden by itself or by a
    // parent.
    static bool Shown(const std::string& path) {
        engine::GameObject* go = engine::GameObject::Find(path);
        return go && go->ActiveInHierarchy();
    }
};

void OutfitRewardFlow::WinWithAFullBar(bool watch) {
    gametest::StandBefore(1003, -1);
    UserData::Single().SetSkinRewardProgress(75);  // level 1003 brings the last quarter
    // The native side is scripted before the scene loads, so that the game meets the scripted
    // library from its first call.
    engine::ScriptedNativeLibrary& native = ScriptNative();
    ASSERT_TRUE(LoadScene("GameScene"));
    Play({1, 1});
    ASSERT_TRUE(RunUntil([] { return UIManager::IsActiveWindow<ChangeSkinView>(); }, 10))
        << "no outfit offer\n"
        << ErrorText();
    ChangeSkinView* offer = UIManager::GetWindow<ChangeSkinView>();
    ASSERT_TRUE(offer->it);
    // The number is read while the offer is open, because the window is gone by the time the
    // ownership is checked.
    const int outfit = std::stoi(offer->it->key);
    EXPECT_FALSE(UserData::Single().NewCheckIsOwn(outfit));
    EXPECT_EQ(offer->CurrentLevelId, 1003);
    EXPECT_FALSE(UIManager::IsActiveWindow<RemunerationView>()) << "the tip waits for the outfit";
    // Noted before the tap, since declining must leave her in the same outfit.
    const int worn = UserData::Single().GetNewEquipDressIndex();
    if (watch) {
        // The reward event comes between start and close, as for a video watched to its end; that
        // is what earns the outfit.
        adverttest::ScriptVideo(
            native, {ARDEO::REWARDED_VIDEO_START, ARDEO::REWARDED_VIDEO_REWARD, ARDEO::REWARDED_VIDEO_CLOSE});
        ASSERT_TRUE(Tap("UiRoot/ChangeSkinView(Clone)/btns/Change")) << TapError();
    } else {
        ASSERT_TRUE(Tap("UiRoot/ChangeSkinView(Clone)/btns/NoThanks")) << TapError();
    }
    ASSERT_TRUE(RunUntil([] { return UIManager::IsActiveWindow<RemunerationView>(); }, 5))
        << "the tip bonus never followed\n"
        << ErrorText();
    EXPECT_FALSE(UIManager::IsActiveWindow<ChangeSkinView>());
    EXPECT_EQ(UIManager::GetWindow<RemunerationView>()->CurrentLevel, 1003);
    // Owned exactly when the video was watched: the same line checks the grant in one test and the
    // refusal in the other.
    EXPECT_EQ(UserData::Single().NewCheckIsOwn(outfit), watch);
    EXPECT_EQ(UserData::Single().GetNewEquipDressIndex(), watch ? outfit : worn);
    // The win's buttons come back once the offer is gone, without its bar.
    ASSERT_TRUE(RunUntil([this] { return Shown("UiRoot/ResultBView(Clone)/btns/Continue"); }, 5));
    EXPECT_FALSE(Shown("UiRoot/ResultBView(Clone)/skinProgress"));
    // Kept across a restart.
    UserData::Release();
    EXPECT_EQ(UserData::Single().NewCheckIsOwn(outfit), watch);
    // The bar starts over after the offer, whether it was taken or declined.
    EXPECT_EQ(UserData::Single().SkinRewardProgress(), 0);
}

TEST_F(OutfitRewardFlow, AFullOutfitBarOffersTheOutfitForAVideoThenTheTipBonus) {
    WinWithAFullBar(true);
}

TEST_F(OutfitRewardFlow, ADeclinedOutfitStaysLockedAndTheTipBonusStillFollows) {
    WinWithAFullBar(false);
}

TEST_F(OutfitRewardFlow, TheLastLevelOfASideStoryGivesItsOutfitAtOnce) {
    // Level index 2, counted from 0, is the third level of the first side story. StandBefore also
    // switches the level runner to the branch and sets the story progress to 1002.
    gametest::StandBefore(2003, 2);
    UserData::Single().GetBranchByIndex(1)->CurrentLevelIndex = 2;  // the first two levels are won
    ASSERT_TRUE(LoadScene("GameScene"));
    const BranchTemplate* side = BranchTemplate::Tem(1);
    ASSERT_NE(side, nullptr);
    // The row holds the reward as text, and it is the number of the outfit.
    const int outfit = std::stoi(side->Bonus);
    EXPECT_FALSE(UserData::Single().NewCheckIsOwn(outfit));
    Play({0, 0});
    ASSERT_TRUE(RunUntil([] { return UIManager::IsActiveWindow<ChangeSkinBranchView>(); }, 10))
        << "no side-story outfit\n"
        << ErrorText();
    EXPECT_TRUE(UserData::Single().NewCheckIsOwn(outfit)) << "granted before any tap";
    // The outfit is already worn while its window is still open, so the tap below merely has to
    // close that window.
    EXPECT_EQ(UserData::Single().GetNewEquipDressIndex(), outfit);
    ASSERT_TRUE(Tap("UiRoot/ChangeSkinBranchView(Clone)/btns/Change")) << TapError();
    Frames(2);
    EXPECT_FALSE(UIManager::IsActiveWindow<ChangeSkinBranchView>());
    ASSERT_TRUE(RunUntil([this] { return Shown("UiRoot/ResultBranchView(Clone)/btns/Finished"); }, 5))
        << "the side-story win's buttons never came back";
    // As in the story win, the outfit must come back from the stored data.
    UserData::Release();
    EXPECT_TRUE(UserData::Single().NewCheckIsOwn(outfit));
}

}  // namespace
