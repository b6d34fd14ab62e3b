// The win screens drawn off screen over a level, in every language of the text table: every text on
// them stands out and fits, and their main parts are where a player looks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MiniFramework/ActionMap.h"
#include "MiniFramework/UIManager.h"
#include "data/Branch.h"
#include "data/UserData.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/GameFixture.h"
#include "game/LevelStart.h"
#include "game/ScreenProbe.h"
#include "screens/ChangeSkinBranchView.h"
#include "screens/ResultBView.h"
#include "screens/ResultBranchView.h"

namespace {

using engine::Color32;
using screenprobe::InEveryLanguage;
using screenprobe::On;
using screenprobe::ScreenRect;
using screenprobe::Shot;

constexpr Color32 kBrickRed(184, 73, 47, 255);
constexpr Color32 kLeafGreen(46, 122, 34, 255);
constexpr Color32 kHoney(232, 169, 58, 255);
constexpr Color32 kCoinGold(242, 193, 78, 255);

class WinScreenShot : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Screen::SetResolution(1080, 2340);
    }
    // The level at its first choice, with the win screen opened over it and its buttons out.
    template <class View>
    View* OverLevel() {
        EXPECT_TRUE(LoadScene("GameScene"));
        EXPECT_TRUE(ReachChoice(1)) << ErrorText();
        Seconds(1);
        View* view = UIManager::OpenWindow<View>();
        // Past an outfit reward's second and the buttons' 2.5 s.
        Seconds(4);
        return view;
    }
};

TEST_F(WinScreenShot, TheStoryWinShowsItsCoinsBarDoubleAndContinueInEveryLanguage) {
    // Interstitials do not come yet, so nothing covers the screen.
    UserData::Single().SetMaxUnlockLevel(1001);
    UserData::Single().SetSkinRewardProgress(25);
    ResultBView* view = OverLevel<ResultBView>();
    ASSERT_NE(view, nullptr);
    engine::GameObject* root = view->gameObject();
    EXPECT_EQ(view->CurrentRate(), 25);
    InEveryLanguage(root, "win", 6u, [root](Shot& shot) {
        // Title, coins, percentage, the doubled sum and its multiplier, and Continue.
        EXPECT_GT(shot.Near(On(root, "Gold/Icon"), kCoinGold, 30), 4000) << "the coin " << shot.Save();
        const engine::Rect dbl = On(root, "btns/Double");
        EXPECT_GT(shot.Share(screenprobe::Part(dbl, 0.02f, 0.4f, 0.05f, 0.6f), kLeafGreen, 16), 0.8f)
            << "the video button is green " << shot.Save();
        const engine::Rect go = On(root, "btns/Continue");
        EXPECT_GT(shot.Share(screenprobe::Part(go, 0.02f, 0.4f, 0.05f, 0.6f), kBrickRed, 16), 0.8f)
            << "Continue is brick red " << shot.Save();
        // A quarter of the bar is honey, the rest the dark groove.
        const engine::Rect bar = On(root, "skinProgress/Image");
        EXPECT_GT(shot.Share(screenprobe::Part(bar, 0.1f, 0.3f, 0.2f, 0.5f), kHoney, 16), 0.8f)
            << shot.Save();
        EXPECT_LT(shot.Share(screenprobe::Part(bar, 0.3f, 0.3f, 0.4f, 0.5f), kHoney, 40), 0.05f)
            << shot.Save();
        for (const char* icon : {"Home", "btns/Reset", "Share"})
            EXPECT_GT(shot.Near(On(root, icon), Color32(255, 243, 220, 255), 12), 3000)
                << icon << "'s cream face " << shot.Save();
    });
}

TEST_F(WinScreenShot, TheSideStoryWinShowsTheDetectiveAndFinishedInEveryLanguage) {
    gametest::StandBefore(2003, 2);
    UserData::Single().SetMaxUnlockLevel(1001);
    Branch* branch = UserData::Single().GetBranchByIndex(1);
    ASSERT_NE(branch, nullptr);
    branch->CurrentLevelIndex = 2;
    ResultBranchView* view = OverLevel<ResultBranchView>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->IsFinished);
    // The side story's outfit comes first; its buttons follow once the player takes it.
    ASSERT_TRUE(UIManager::IsActiveWindow<ChangeSkinBranchView>());
    ASSERT_TRUE(Tap("UiRoot/ChangeSkinBranchView(Clone)/btns/Change")) << TapError();
    Seconds(3);
    engine::GameObject* root = view->gameObject();
    InEveryLanguage(root, "side-win", 5u, [root](Shot& shot) {
        // Title, coins, the doubled sum and its multiplier, and Finished.
        EXPECT_GT(shot.Near(On(root, "zhentan"), Color32(217, 130, 74, 255), 20), 3000)
            << "the squirrel sleuth " << shot.Save();
        const engine::Rect done = On(root, "btns/Finished");
        EXPECT_GT(shot.Share(screenprobe::Part(done, 0.02f, 0.4f, 0.05f, 0.6f), kBrickRed, 16), 0.8f)
            << shot.Save();
    });
}

}  // namespace
