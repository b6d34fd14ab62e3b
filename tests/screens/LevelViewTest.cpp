// The level list: locked, unlocked and current cells from the player's levels, a tap that starts a
// level or only says it is locked, the way home when stamina is out, and the grid on two phone shapes.
#include "screens/LevelView.h"

#include "ListScreens.h"
#include "MiniFramework/Map.h"
#include "engine/ui/RectTransform.h"
#include "screens/LevelItem.h"
#include "screens/StaminaTipView.h"

namespace {

// Opens the level list over the list fixture, whose bus record and Restart() the tests use to tell
// one round from the next.
class LevelViewTest : public liststest::ListScreens {
protected:
    static void Levels(int maxUnlock, int current) {
        UserData& user = UserData::Single();
        user.SetMaxUnlockLevel(maxUnlock);
        user.SetCurrLevel(current);
    }
    static LevelView* Open() { return UIManager::OpenWindow<LevelView>(); }
    // Each cell's node is named after its level id, so level 1013 is found at ".../Content/1013".
    static std::string Cell(int id) {
        return "LevelView(Clone)/Con/ScrollView/Viewport/Content/" + std::to_string(id);
    }
};

TEST_F(LevelViewTest, CellsShowNumbersUpToTheHighestUnlockedLevelAndLocksBeyondWithTheCurrentOnePulsing) {
    Levels(1012, 1010);
    LevelView* view = Open();
    ASSERT_NE(view, nullptr);
    // Checked with ASSERT before the loop, because the loop's ids 1001 to 1120 rely on exactly 120
    // cells.
    ASSERT_EQ(view->LevelItemList.size(), static_cast<size_t>(Define::MAX_LEVEL_CNT));
    ASSERT_EQ(Define::MAX_LEVEL_CNT, 120);
    for (int id = 1001; id <= 1120; ++id) {
        SCOPED_TRACE(id);
        const std::string cell = Cell(id);
        // The highest unlocked level itself is open, so locks begin at 1013. Every cell shows
        // exactly one of Lock, Current and Normal.
        const bool locked = id > 1012;
        const bool current = id == 1010;
        EXPECT_EQ(Shown(cell + "/Lock"), locked);
        EXPECT_EQ(Shown(cell + "/Name"), !locked);
        EXPECT_EQ(Shown(cell + "/Current"), current);
        EXPECT_EQ(Shown(cell + "/Normal"), !locked && !current);
        if (!locked) {
            EXPECT_EQ(TextAt(cell + "/Name"), std::to_string(id - 1000));
        }
    }
    // The whole list in order: opening the window hides the guide pointer and the coin counter and
    // marks slot 1, the level list's own.
    EXPECT_EQ(bus, (std::vector<std::string>{"GUIDE_SHOW false", "SHOW_OR_SHIDE_GOLD false",
                                             "HOME_CROSS 1 false"}));

    // The pulse: up to 1.1 over 0.6 s and back, again and again; other cells keep their size.
    engine::Transform* pulsing = Ui(Cell(1010));
    // Lets the pulse start before time is measured. After that 0.6 s is the top, 1.2 s the rest
    // size and 1.8 s the top again; the tolerance absorbs the frame steps.
    Frames(1);
    Seconds(0.6f);
    EXPECT_NEAR(pulsing->LocalScale().x, LevelItem::kPulseScale, 0.02f);
    Seconds(0.6f);
    EXPECT_NEAR(pulsing->LocalScale().x, 1.0f, 0.02f);
    Seconds(0.6f);
    EXPECT_NEAR(pulsing->LocalScale().x, LevelItem::kPulseScale, 0.02f);
    EXPECT_FLOAT_EQ(Ui(Cell(1009))->LocalScale().x, 1.0f);

    // Opened again after the current level moved: the same cells, the pulse moved with it.
    UIManager::CloseWindow<LevelView>(false);
    Levels(1013, 1013);
    ASSERT_EQ(Open(), view);
    EXPECT_EQ(view->LevelItemList.size(), 120u);
    EXPECT_TRUE(Shown(Cell(1013) + "/Current"));
    EXPECT_TRUE(Shown(Cell(1010) + "/Normal"));
    EXPECT_FLOAT_EQ(pulsing->LocalScale().x, 1.0f) << "the old current cell stops growing";
    // Waits through more than one rise, so a pulse still running on the old cell would show up.
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(pulsing->LocalScale().x, 1.0f);
}

TEST_F(LevelViewTest, ALockedCellOnlySaysSoWithOrWithoutTheStaminaRule) {
    for (int rule : {0, 1}) {
        SCOPED_TRACE(rule);
        UserData::stamina_cooldown = rule;
        // With the rule on, no stamina would send the player home. A locked cell must be dealt
        // with before that check, so both rounds end in the same toast.
        CooldownManager::CurrentStaminaCount = 0;
        Levels(1012, 1010);
        ASSERT_NE(Open(), nullptr);
        bus.clear();
        Click(Cell(1013));
        EXPECT_EQ(adverttest::Toasts(), std::vector<std::string>{"Pass previous levels to unlock！"});
        EXPECT_TRUE(bus.empty());
        EXPECT_EQ(UserData::Single().CurrLevel(), 1010);
        EXPECT_TRUE(UIManager::IsActiveWindow<LevelView>());
        EXPECT_FALSE(CooldownManager::NeedShowSupplementTip);
        // Starts the second round afresh; the toast list is compared as a whole and may hold only
        // that round's entry.
        Restart(2340);
    }
}

TEST_F(LevelViewTest, AnUnlockedLevelWhoseStageIsNotShippedSaysComingSoonAndStartsNothing) {
    Levels(1012, 1010);
    // A build whose levels document holds none of the scripts.
    Map::JsonDic.Clear();
    // Marks the document as read, so that the emptied dictionary is taken as it is and not filled
    // again by the lookup.
    Map::documentRead = true;
    ASSERT_FALSE(Map::HasStage(1005));
    ASSERT_NE(Open(), nullptr);
    bus.clear();
    // 1005 lies below the highest unlocked 1012, so the lock cannot be the reason for the refusal.
    Click(Cell(1005));
    EXPECT_EQ(adverttest::Toasts(), std::vector<std::string>{"Coming Soon"});
    EXPECT_TRUE(bus.empty());
    EXPECT_EQ(UserData::Single().CurrLevel(), 1010);
    EXPECT_TRUE(UIManager::IsActiveWindow<LevelView>());
    // Undoes the empty document, so that later tests find the shipped levels again.
    Map::ResetStatics();
}

TEST_F(LevelViewTest, TappingAnEarlierLevelMakesItCurrentRefillsTheReplayListAndStartsIt) {
    Levels(1012, 1010);
    // Emptied first, so that a filled list afterwards can only come from the tap.
    UserData::Single().ClearRandomStory();
    ASSERT_NE(Open(), nullptr);
    bus.clear();
    Click(Cell(1003));
    // The second tap lands before the scene has changed. The bus record below must still hold a
    // single start.
    Click(Cell(1003));
    EXPECT_EQ(UserData::Single().CurrLevel(), 1003);
    EXPECT_FALSE(UserData::Single().GetRandomStoryList().empty());
    EXPECT_EQ(bus, (std::vector<std::string>{"GAME_START_YK_TAG 6", "HOME_CROSS 1 true"}))
        << "a second tap starts nothing";
    EXPECT_EQ(UserData::currType, UserData::GameStartType::LEVEL_SELECT);
    Frames(2);
    EXPECT_EQ(ActiveScene(), "GameScene");
    EXPECT_EQ(Map::currRoomId, 1003);
}

// The home screen then takes the stamina prompt over (it opens the stamina popup, which clears the flag).
TEST_F(LevelViewTest, WithoutStaminaATapOrTheCloseButtonGivesWayToTheHomeScreen) {
    struct Case {
        const char* what;
        bool tapLevel;
        bool supplement;
    };
    // What the list sends on leaving, in this order: its slot is released, then the guide pointer
    // and the coin counter come back.
    const std::vector<std::string> leaving = {"HOME_CROSS 1 true", "GUIDE_SHOW true",
                                              "SHOW_OR_SHIDE_GOLD true"};
    for (const Case c : {Case{"no stamina left", true, true}, Case{"close", false, false}}) {
        SCOPED_TRACE(c.what);
        UserData::stamina_cooldown = 1;
        CooldownManager::CurrentStaminaCount = 0;
        Levels(1012, 1010);
        LevelView* view = Open();
        ASSERT_NE(view, nullptr);
        bus.clear();
        Click(c.tapLevel ? Cell(1005) : "LevelView(Clone)/Con/CloseBtn");
        ASSERT_GE(bus.size(), leaving.size());
        // Only the first three entries are compared, because the home screen that opens next adds
        // messages of its own.
        EXPECT_EQ(std::vector<std::string>(bus.begin(), bus.begin() + 3), leaving);
        // Either sign is enough: the flag is still set, or the home screen has already turned it
        // into the popup. After the close button neither may be true.
        EXPECT_EQ(CooldownManager::NeedShowSupplementTip || UIManager::IsActiveWindow<StaminaTipView>(),
                  c.supplement);
        EXPECT_EQ(UIManager::GetWindow<LevelView>(), view) << "closed, not destroyed";
        EXPECT_FALSE(view->gameObject()->ActiveSelf());
        EXPECT_EQ(UserData::Single().CurrLevel(), 1010);
        Frames(1);
        EXPECT_NE(ActiveScene(), "GameScene");
        Restart(2340);
    }
}

// 1080 x 2340 counts as a notched screen, 1080 x 1920 does not.
TEST_F(LevelViewTest, TheGridShrinksOnlyOnScreensNarrowerThanItsOwnAndTheTitleLeavesTheNotch) {
    struct Case {
        int height;
        float factor;
    };
    std::vector<float> titleY;
    // The factor is the screen's aspect over the reference, at most 1. 1080 / 1920 = 0.5625 is
    // just above the reference of about 0.56, so nothing shrinks; 1080 / 2340 = 0.4615 gives about
    // 0.82.
    for (const Case c : {Case{1920, 1.0f}, Case{2340, (1080.0f / 2340.0f) / LevelView::kReferenceAspect}}) {
        SCOPED_TRACE(c.height);
        Restart(c.height);
        LevelView* view = Open();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->group);
        // size and space hold the unscaled measures, so the expected values are always taken from
        // them and never from a grid that has been shrunk already.
        EXPECT_NEAR(view->group->cellSize.x, view->size.x * c.factor, 0.01f);
        EXPECT_NEAR(view->group->cellSize.y, view->size.y * c.factor, 0.01f);
        EXPECT_NEAR(view->group->spacing.x, view->space.x * c.factor, 0.01f);
        EXPECT_NEAR(view->group->spacing.y, view->space.y * c.factor, 0.01f);
        auto* title = dynamic_cast<engine::RectTransform*>(Ui("LevelView(Clone)/Con/Tittle"));
        ASSERT_NE(title, nullptr);
        titleY.push_back(title->AnchoredPosition().y);
    }
    // Index 0 is the 1920 screen and index 1 the 2340 one, in the order of the cases. A smaller y
    // is lower on the screen.
    EXPECT_FLOAT_EQ(titleY[1], titleY[0] - LevelView::kNotchDrop);
    EXPECT_NEAR((1080.0f / 2340.0f) / LevelView::kReferenceAspect, 0.8245f, 0.0005f);
}

}  // namespace
