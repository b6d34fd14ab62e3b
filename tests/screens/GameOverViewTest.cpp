/*
 * Opens the game-over screen on a failed level and follows where it leads: a replay, a revive
 * offer, the home scene or an immediate reset. The level is loaded and the choice count set before
 * the screen opens, since the count decides between replay and revive. Results are read from the
 * recorded level starts, the user data and the open windows. Looped cases tear the fixture down
 * and set it up again, so each starts from a fresh state.
 */
#include "screens/GameOverView.h"

#include <gtest/gtest.h>

#include <string>

#include "LevelEndScreens.h"
#include "MiniFramework/MainView.h"
#include "data/Common.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "screens/RelifeView.h"
#include "screens/StaminaTipView.h"

namespace {

using screenstest::LevelEndScreens;

class GameOverViewTest : public LevelEndScreens {
protected:
    // A failure at the given choice count of a level loaded on the stage, as the play screen opens it.
    GameOverView* Fail(int level, int chooseId) {
        Stage();
        Map::Ins->LoadRoom(level, false);
        Frames(1);
        // Set after the load and its frame, so that nothing done while loading can change the
        // count the test asks for.
        UserData::Single().SetChooseId(chooseId);
        return UIManager::OpenWindow<GameOverView>();
    }
    // Stricter than Find, which can still return a view that is closed but not yet destroyed. An
    // unknown name gives false.
    static bool Open(const char* name) {
        BaseView* view = UIManager::Find(name);
        return view && view->IsActive && view->gameObject()->ActiveInHierarchy();
    }
};

TEST_F(GameOverViewTest, AfterThreeSecondsAFirstChoiceFailureReplaysTheLevelAndALaterOneOffersARevive) {
    struct Case {
        int chooseId;
        bool revive;
    };
    for (const Case c : {Case{1, false}, Case{2, true}, Case{4, true}}) {
        SCOPED_TRACE(c.chooseId);
        TearDown();
        SetUp();
        UserData::Single().SetMaxUnlockLevel(1003);
        ASSERT_NE(Fail(1002, c.chooseId), nullptr);
        EXPECT_TRUE(Common::IsPlaySoundEffect(GameOverView::kFailSound));
        EXPECT_FALSE(Voice::IsPlayingBackMusic);
        // The two waits stand either side of the three-second mark: nothing has moved on at 2.9 s,
        // and at 3.1 s the choice has been made.
        Seconds(2.9f);
        EXPECT_TRUE(Open("GameOverView"));
        EXPECT_FALSE(UIManager::Find("RelifeView"));
        EXPECT_TRUE(startTags.empty());

        Seconds(0.2f);
        EXPECT_FALSE(Common::IsPlaySoundEffect(GameOverView::kFailSound))
            << "the fail sound ends with the screen";
        EXPECT_FALSE(Open("GameOverView"));
        EXPECT_EQ(Open("RelifeView"), c.revive);
        if (c.revive) {
            EXPECT_TRUE(startTags.empty());
            // The screen is hidden at once but destroyed later, so its absence is checked only
            // after another frame.
            Frames(1);
            EXPECT_FALSE(UIManager::Find("GameOverView")) << "destroyed when the revive offer opens";
            continue;
        }
        ASSERT_EQ(startTags.size(), 1u);
        EXPECT_EQ(startTags[0], UserData::GameStartType::FIRST_RESTART);
        EXPECT_EQ(UserData::Single().ChooseId(), 0) << "the level starts again from its first choice";
        EXPECT_EQ(Map::currRoomId, 1002);
        EXPECT_EQ(UserData::Single().CurrLevel(), 1002);
        EXPECT_TRUE(Open("MainView"));
    }
}

TEST_F(GameOverViewTest, UnderTheStaminaRuleShowsWhatIsLeftAndAnEmptyStockGoesHome) {
    struct Case {
        int rule;
        int stamina;
        bool home;
    };
    // An empty stock matters only under the rule: {0, 0} still replays the level, while {1, 0}
    // goes home.
    for (const Case c : {Case{0, 0, false}, Case{1, 3, false}, Case{1, 0, true}}) {
        SCOPED_TRACE(testing::Message() << "rule " << c.rule << ", stamina " << c.stamina);
        TearDown();
        SetUp();
        UserData::stamina_cooldown = c.rule;
        CooldownManager::CurrentStaminaCount = c.stamina;
        GameOverView* view = Fail(1001, 1);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(Shown("GameOverView(Clone)/StaminaNode"), c.rule == 1);
        if (c.rule == 1) {
            std::string expected = Common::GetString("10061");
            // Puts the count in place of the three characters "{0}". If the text had no such mark,
            // replace would throw and the test would fail.
            expected.replace(expected.find("{0}"), 3, std::to_string(c.stamina));
            EXPECT_EQ(view->StaminaTxt->text(), expected);
        }
        Seconds(3.1f);
        Frames(1);
        // At home the home screen shows the stamina popup the empty stock asked for.
        EXPECT_EQ(CooldownManager::NeedShowSupplementTip || UIManager::IsActiveWindow<StaminaTipView>(),
                  c.home);
        engine::Scene* scene = engine::SceneManager::GetActiveScene();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->Name() == "DressScene", c.home);
        EXPECT_EQ(startTags.empty(), c.home) << "going home starts no level";
    }
}

TEST_F(GameOverViewTest, ResetRestartsTheLevelThatFailedAtOnceAndNothingElseFollows) {
    struct Case {
        const char* name;
        int level;
        bool sideStory;
    };
    for (const Case c : {Case{"story", 1002, false}, Case{"side story", 2001, true}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        UserData::Single().SetMaxUnlockLevel(1003);
        // The main story's place is set apart from the failed level. In the side story row 2001 is
        // restarted, and this must still read 1002 afterwards.
        UserData::Single().SetCurrLevel(1002);
        if (c.sideStory) {
            ActionMap::IsInBranch = true;
            ActionMap::BranchIndex = 1;
            ActionMap::BranchLevelIndex = 0;
            ActionMap::BranchLevelId = c.level;
        }
        // A count of 2 is one that would bring the revive offer, so a wait that outlived the reset
        // would show itself.
        ASSERT_NE(Fail(c.level, 2), nullptr);
        Seconds(1);
        Click("GameOverView(Clone)/btns/Reset");
        EXPECT_EQ(Map::currRoomId, c.level) << "the failed level, not the game's first";
        EXPECT_EQ(UserData::Single().ChooseId(), 0) << "a new attempt: a wrong first answer restarts again";
        EXPECT_EQ(startTags, std::vector<UserData::GameStartType>{UserData::GameStartType::FIRST_RESTART});
        startTags.clear();
        EXPECT_EQ(UserData::Single().CurrLevel(), 1002);
        EXPECT_FALSE(Common::IsPlaySoundEffect(GameOverView::kFailSound));
        EXPECT_TRUE(Open("MainView"));
        EXPECT_FALSE(ActionMap::isGameover) << "the script runs from its beginning";
        // Four seconds after the failure in all, past the moment when the three-second wait would
        // have run out.
        Seconds(3);
        EXPECT_FALSE(UIManager::Find("RelifeView")) << "the pending wait ended with the screen";
        EXPECT_TRUE(startTags.empty());
    }
}

}  // namespace
