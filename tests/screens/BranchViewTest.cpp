// The side-story list and the side-story invitation: cells from the table and the stored progress,
// the placeholders, the grid on two phone shapes, and the way into a side story for a watched video,
// one closed early, one that is not available and a second tap.
#include "screens/BranchView.h"

#include <algorithm>

#include "ListScreens.h"
#include "MiniFramework/MainView.h"
#include "MiniFramework/Map.h"
#include "data/Branch.h"
#include "data/Utils.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "screens/BranchItem.h"
#include "screens/BranchTipView.h"
#include "screens/LevelView.h"

namespace {

// Path prefix of the list's cells, to which a test adds a child such as "1/BG". The cell names
// count from 1 while ItemList counts from 0, so "1/ProgressNum" belongs to ItemList[0].
constexpr const char* kList = "BranchView(Clone)/Con/ScrollView/Viewport/Content/";

// Shared helpers for both side-story screens. Those that read the UI accept a null pointer and
// answer with false or a marker text, so a missing node does not crash the test.
class BranchViewTest : public liststest::ListScreens {
protected:
    static BranchView* Open() { return UIManager::OpenWindow<BranchView>(); }
    // Puts a side story at a given level index and saves it. Call it before the window is opened,
    // because the tests expect the cells to take up stored progress on opening. When the side
    // story does not exist, the ASSERT leaves just this helper and the calling test goes on.
    static void Progress(int index, int frontier, bool finished) {
        UserData& user = UserData::Single();
        Branch* branch = user.GetBranchByIndex(index);
        ASSERT_NE(branch, nullptr);
        branch->CurrentLevelIndex = frontier;
        branch->Finished = finished;
        user.SaveBranchInfo();
    }
    // The marker differs from the one Picture returns, so an image without a sprite and a picture
    // missing from the resources cannot compare as equal.
    static std::string IconName(engine::Image* image) {
        return image && image->sprite ? image->sprite->name : "<no picture>";
    }
    static std::string Picture(const std::string& icon) {
        auto sprite = Utils::GetSprite("BranchIcon/" + icon);
        return sprite ? sprite->name : "<no sprite " + icon + ">";
    }
    // Looks at the state in the hierarchy, so a node under a hidden parent counts as hidden even
    // when its own flag is set. A null node counts as hidden too.
    static bool Shown(engine::Transform* node) { return node && node->gameObject()->ActiveInHierarchy(); }
    static std::string Text(engine::Text* text) { return text ? text->text() : "<no text>"; }
};

TEST_F(BranchViewTest, TheShippedSideStoriesComeInTableOrderThenThreeComingSoonCellsThatIgnoreTaps) {
    BranchView* view = Open();
    ASSERT_NE(view, nullptr);
    // The zeros are the cells without a side story: from index 3 on, the loop below expects no
    // Config, picture or progress.
    EXPECT_EQ(view->Indexlist, (std::vector<int>{1, 2, 3, 0, 0, 0}));
    ASSERT_EQ(view->ItemList.size(), 6u);
    const char* names[] = {"World of Woocraft", "Pink Witch",  "Cleopatra",
                           "Coming Soon",       "Coming Soon", "Coming Soon"};
    const char* pictures[] = {"jq_6", "jq_1", "jq_7"};
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        BranchItem* cell = view->ItemList[i];
        // This flag drives the expectations below: cells 0 to 2 must have a table row and show
        // picture, video mark and progress, cells 3 to 5 must have none of these.
        const bool story = i < 3;
        EXPECT_TRUE(cell->gameObject()->ActiveInHierarchy());
        EXPECT_EQ(Text(cell->NameTxt.Get()), names[i]);
        EXPECT_EQ(cell->Config != nullptr, story);
        EXPECT_EQ(Shown(cell->Icon->transform()), story);
        EXPECT_EQ(Shown(cell->VideoIcon.Get()), story);
        EXPECT_EQ(Shown(cell->ProgressNode.Get()), story);
        EXPECT_EQ(Shown(cell->ProgressTxt->transform()), story);
        if (story) {
            EXPECT_EQ(Text(cell->ProgressTxt.Get()), "0/3");
            EXPECT_EQ(IconName(cell->Icon.Get()), Picture(pictures[i]));
        }
    }
    // Compares the whole bus, so it has to come before the taps, and it also catches an extra or
    // reordered message.
    EXPECT_EQ(bus, (std::vector<std::string>{"SHOW_OR_SHIDE_GOLD false", "HOME_CROSS 8 false"}));

    // A watched video is scripted although none should be asked for, so the zero count below is
    // the cell's doing and not a lack of videos.
    adverttest::ScriptVideo(Native(), liststest::kWatched);
    // Calls the handler directly, without a pointer event. Two taps are needed: had the first been
    // accepted, the second would raise the "Click too often" toast and the toast list would not be
    // empty.
    for (int tap = 0; tap < 2; ++tap) view->ItemList[4]->OnIntoLevel(nullptr);
    Frames(5);
    EXPECT_EQ(Native().CountOf(ARDEO::SHOW_REWARDED_VIDEO), 0);
    EXPECT_TRUE(adverttest::Toasts().empty());
    // Still -1, so the taps did not even set a position; a tap on a real side story sets it at
    // once.
    EXPECT_EQ(ActionMap::BranchIndex, -1);
}

TEST_F(BranchViewTest, ProgressAtTheSecondOfThreeLevelsAndAfterCompletion) {
    struct Case {
        const char* what;
        int frontier;
        bool finished;
        const char* progress;
        int lit;
        const char* picture;
    };
    // The completed case goes with frontier 0, so its text, bars and picture equal those of an
    // untouched side story: "0/3", none lit, "jq_6". The finished mark and the hidden box are what
    // tells it apart here.
    const Case cases[] = {
        {"frontier 2 of 3", 2, false, "2/3", 2, "jq_4"},
        {"completed", 0, true, "0/3", 0, "jq_6"},
    };
    BranchView* view = Open();
    ASSERT_NE(view, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Closing with false keeps the window object, which is why the next opening can return the
        // same pointer. The progress changes while the list is closed, so the new values must come
        // in through reopening.
        UIManager::CloseWindow<BranchView>(false);
        Progress(1, c.frontier, c.finished);
        ASSERT_EQ(Open(), view) << "opened again, the same list refreshed";
        BranchItem* cell = view->ItemList[0];
        EXPECT_EQ(TextAt(std::string(kList) + "1/ProgressNum"), c.progress);
        ASSERT_EQ(cell->BarList.size(), 3u);
        // Bars count from 1 in the check and from 0 in the list: with lit = 2, BarList[0] and
        // BarList[1] are shown and BarList[2] is hidden.
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(Shown(cell->BarList[k - 1].Get()), k <= c.lit) << k;
        EXPECT_EQ(Shown(cell->BoxNode.Get()), !c.finished);
        EXPECT_EQ(Shown(cell->FinishedNode.Get()), c.finished);
        EXPECT_EQ(IconName(cell->Icon.Get()), Picture(c.picture));
        EXPECT_EQ(TextAt(std::string(kList) + "2/ProgressNum"), "0/3") << "other side stories keep theirs";
    }
}

TEST_F(BranchViewTest, AWatchedVideoStartsTheSideStorysNextLevel) {
    // Level index 1 is the second level, so the tap has to lead to id 2002; an untouched side
    // story leads to 2001.
    Progress(1, 1, false);
    ASSERT_NE(Open(), nullptr);
    adverttest::ScriptVideo(Native(), liststest::kWatched);
    // Drops the messages of the opening, so that bus.front() below is the first message after the
    // tap.
    bus.clear();
    Click(std::string(kList) + "1/BG");
    // The position is set within the tap itself, before a frame has run; IsInBranch follows once
    // the video has been watched.
    EXPECT_EQ(ActionMap::BranchIndex, 1);
    EXPECT_EQ(ActionMap::BranchLevelIndex, 1);
    EXPECT_EQ(ActionMap::BranchLevelId, 2002);
    EXPECT_FALSE(ActionMap::IsInBranch) << "nothing starts before the video's end";
    Frames(5);
    ASSERT_FALSE(bus.empty());
    EXPECT_EQ(bus.front(), "GAME_START_YK_TAG 12") << "then the level's own messages";
    EXPECT_TRUE(ActionMap::IsInBranch);
    EXPECT_EQ(ActiveScene(), "GameScene");
    EXPECT_EQ(Native().CountOf(ARDEO::SHOW_REWARDED_VIDEO), 1);
}

TEST_F(BranchViewTest, AVideoClosedEarlyOrNotAvailableStartsNothingAndTheCellWorksAgain) {
    struct Case {
        const char* what;
        std::vector<int> replies;
        bool ready;
        const char* toast;
    };
    // Two ways to get no reward. In the second no video is ready, so there are no replies to
    // script and the toast is a different one.
    const Case cases[] = {
        {"closed early", liststest::kClosedEarly, true, "The video is not finished playing."},
        {"no video ready", {}, false, "Ads are not ready yet. Please try again in a few seconds."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BranchView* view = Open();
        ASSERT_NE(view, nullptr);
        adverttest::ScriptVideo(Native(), c.replies, c.ready);
        Click(std::string(kList) + "1/BG");
        Frames(5);
        EXPECT_EQ(adverttest::Toasts(), std::vector<std::string>{c.toast});
        // The flag has to be cleared on both failure paths for the cell to take another tap.
        EXPECT_FALSE(view->ItemList[0]->IsClick);
        EXPECT_FALSE(ActionMap::IsInBranch);
        EXPECT_EQ(ActionMap::BranchLevelId, 2001) << "the position stays set";
        // Ties the fixture's helper to the engine's own answer, so the inequality on the next line
        // speaks about the real active scene.
        EXPECT_EQ(ActiveScene(), engine::SceneManager::GetActiveScene()->Name());
        EXPECT_NE(ActiveScene(), "GameScene");
        // A new game for the next case, so that position, toasts and window do not carry over. The
        // argument is the screen height, as in the grid test.
        Restart(2340);
    }
}

TEST_F(BranchViewTest, ASideStoryWhoseStagesAreNotShippedSaysComingSoonAndAsksForNoVideo) {
    // A build whose levels document holds none of the side story's scripts.
    Map::JsonDic.Clear();
    // The flag belongs to the emptied dictionary: together they stand for a document that was read
    // and held no stages.
    Map::documentRead = true;
    // Side story 1 starts at 2001 and has three levels, so 2004 is where side story 2 starts. The
    // check makes sure the setup above really took that stage away.
    ASSERT_FALSE(Map::HasStage(2004));
    ASSERT_NE(Open(), nullptr);
    adverttest::ScriptVideo(Native(), liststest::kWatched);
    Click(std::string(kList) + "2/BG");
    Frames(5);
    EXPECT_EQ(adverttest::Toasts(), std::vector<std::string>{"Coming Soon"});
    EXPECT_EQ(Native().CountOf(ARDEO::SHOW_REWARDED_VIDEO), 0);
    EXPECT_FALSE(ActionMap::IsInBranch);
    EXPECT_NE(ActiveScene(), "GameScene");
    // The dictionary and the flag are static, so the emptied state would otherwise reach the tests
    // that run afterwards.
    Map::ResetStatics();
}

TEST_F(BranchViewTest, ASecondTapWhileTheVideoIsPendingOnlyShowsTheToast) {
    ASSERT_NE(Open(), nullptr);
    adverttest::ScriptVideo(Native(), liststest::kWatched);
    Click(std::string(kList) + "1/BG");
    // No frame runs between the two taps, so the first video's reply is still outstanding. The
    // count of 1 shows that the second tap asked for no video of its own.
    Click(std::string(kList) + "1/BG");
    EXPECT_EQ(adverttest::Toasts(), std::vector<std::string>{"Click too often, please try again later!"});
    EXPECT_EQ(Native().CountOf(ARDEO::SHOW_REWARDED_VIDEO), 1);
}

TEST_F(BranchViewTest, ClosingGoesBackToTheHomeScreenAndKeepsTheList) {
    BranchView* view = Open();
    ASSERT_NE(view, nullptr);
    bus.clear();
    Click("BranchView(Clone)/Con/CloseBtn");
    // Closing takes back the two messages of the opening in the opposite order, with the guide's
    // message between them.
    EXPECT_EQ(bus,
              (std::vector<std::string>{"HOME_CROSS 8 true", "GUIDE_SHOW true", "SHOW_OR_SHIDE_GOLD true"}));
    // Closed here means inactive but still registered, so a later opening finds the same view. The
    // invitation behaves differently: it is destroyed.
    EXPECT_EQ(UIManager::GetWindow<BranchView>(), view);
    EXPECT_FALSE(view->gameObject()->ActiveSelf());
}

// The grid and the cells follow the screen's shape both ways; 1080 x 2340 is a notched screen.
TEST_F(BranchViewTest, TheGridAndItsCellsScaleByTheScreenShapeAndTheTitleLeavesTheNotch) {
    struct Case {
        int height;
        float factor;
    };
    // The aspect is width over height. 1080 / 1920 = 0.5625 gives a factor near 1.005 and 1080 /
    // 2340 = 0.4615 gives about 0.82, so a cell's width goes from roughly 924 to roughly 758.
    const Case cases[] = {{1920, 0.5625f / LevelView::kReferenceAspect},
                          {2340, (1080.0f / 2340.0f) / LevelView::kReferenceAspect}};
    std::vector<float> titleY;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        Restart(c.height);
        BranchView* view = Open();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->LayoutGroup);
        EXPECT_NEAR(view->LayoutGroup->cellSize.x, 920 * c.factor, 0.01f);
        EXPECT_NEAR(view->LayoutGroup->cellSize.y, 360 * c.factor, 0.01f);
        EXPECT_NEAR(view->LayoutGroup->spacing.y, 30 * c.factor, 0.01f);
        EXPECT_NEAR(view->ItemPrefab->LocalScale().x, c.factor, 1e-4f);
        EXPECT_NEAR(view->ItemPrefab->LocalScale().y, c.factor, 1e-4f);
        EXPECT_FLOAT_EQ(view->ItemPrefab->LocalScale().z, 1.0f);
        EXPECT_NEAR(view->ItemList[0]->transform()->LocalScale().x, c.factor, 1e-4f);
        auto* title = dynamic_cast<engine::RectTransform*>(Ui("BranchView(Clone)/Con/Tittle"));
        ASSERT_NE(title, nullptr);
        titleY.push_back(title->AnchoredPosition().y);
    }
    // The expected factors are computed from kReferenceAspect itself, so a changed constant could
    // shift both sides alike. This line pins the number.
    EXPECT_NEAR(cases[0].factor, 1.0048f, 0.0005f);
    // Entry 0 is the 1920 screen and entry 1 the notched one, where the title sits lower by the
    // full kNotchDrop, not scaled by the factor.
    EXPECT_FLOAT_EQ(titleY[1], titleY[0] - BranchView::kNotchDrop);
}

class BranchTipViewTest : public BranchViewTest {
protected:
    void SetUp() override {
        BranchViewTest::SetUp();
        // The level scene's stage the invitation plays the side story on.
        engine::GameObject* stage = engine::GameObject::New("Stage");
        // The invitation plays the level in the current scene, so this node and the two components
        // must exist before it opens.
        engine::GameObject::New("SceneRoot", stage->transform());
        stage->AddComponent<ActionMap>();
        stage->AddComponent<Map>();
    }
    // The first value comes back as the view's CurrentLevel, the second picks the side story.
    static BranchTipView* Invite(int index) {
        return UIManager::OpenWindow<BranchTipView>(-1, {1004, index});
    }
    static constexpr const char* kGoto = "BranchTipView(Clone)/btns/Goto";
};

TEST_F(BranchTipViewTest, TheInvitationShowsTheSideStoryAndSetsItsNextLevel) {
    Progress(3, 2, false);
    BranchTipView* tip = Invite(3);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->CurrentLevel, 1004);
    EXPECT_EQ(TextAt("BranchTipView(Clone)/BranchNode/Name"), "Cleopatra");
    EXPECT_EQ(TextAt("BranchTipView(Clone)/BranchNode/ProgressNum"), "2/3");
    EXPECT_EQ(IconName(tip->Icon.Get()), Picture("jq_9"));
    // Set by the opening alone, before a button is touched; in the list the tap does this. Two
    // side stories of three levels come before this one, so it starts at 2007 and level index 2
    // gives 2009.
    EXPECT_EQ(ActionMap::BranchIndex, 3);
    EXPECT_EQ(ActionMap::BranchLevelIndex, 2);
    EXPECT_EQ(ActionMap::BranchLevelId, 2009);

    Click("BranchTipView(Clone)/btns/NoThanks");
    Frames(1);
    EXPECT_EQ(UIManager::GetWindow<BranchTipView>(), nullptr) << "declined, it is destroyed";
    EXPECT_FALSE(ActionMap::IsInBranch);
}

TEST_F(BranchTipViewTest, AWatchedVideoPlaysTheSideStoryInPlace) {
    Progress(1, 1, false);
    ASSERT_NE(Invite(1), nullptr);
    adverttest::ScriptVideo(Native(), liststest::kWatched);
    bus.clear();
    Click(kGoto);
    // The second tap comes before a frame has run, so the first video is still pending, and its
    // toast is checked before the replies are let through.
    Click(kGoto);
    EXPECT_EQ(adverttest::Toasts(), std::vector<std::string>{"Click too often, please try again later!"});
    Frames(5);
    EXPECT_TRUE(ActionMap::IsInBranch);
    EXPECT_EQ(Map::currRoomId, 2002);
    EXPECT_TRUE(UIManager::IsActiveWindow<MainView>());
    EXPECT_FALSE(UIManager::IsActiveWindow<BranchTipView>());
    // Searches the whole bus, since the level sends other messages around this one. The tag is 10
    // here and 12 from the list, which tells the two ways in apart.
    EXPECT_NE(std::find(bus.begin(), bus.end(), "GAME_START_YK_TAG 10"), bus.end());
    EXPECT_NE(std::find(bus.begin(), bus.end(), "SHOW_OR_SHIDE_GOLD false"), bus.end())
        << "no coin counter in play";
}

TEST_F(BranchTipViewTest, AVideoClosedEarlyOrNotAvailableLeavesTheInvitationOpen) {
    struct Case {
        const char* what;
        std::vector<int> replies;
        bool ready;
        const char* toast;
    };
    const Case cases[] = {
        {"closed early", liststest::kClosedEarly, true, "The video is not finished playing."},
        {"no video ready", {}, false, "Ads are not ready yet. Please try again in a few seconds."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BranchTipView* tip = Invite(2);
        ASSERT_NE(tip, nullptr);
        adverttest::ScriptVideo(Native(), c.replies, c.ready);
        Click(kGoto);
        Frames(5);
        EXPECT_EQ(adverttest::Toasts(), std::vector<std::string>{c.toast});
        EXPECT_FALSE(tip->IsClick);
        EXPECT_FALSE(ActionMap::IsInBranch);
        EXPECT_TRUE(UIManager::IsActiveWindow<BranchTipView>());
        EXPECT_FALSE(UIManager::IsActiveWindow<MainView>());
        // Closing with true and running a frame removes the invitation, so the next case starts
        // with a new one and not with a refreshed one.
        UIManager::CloseAllWindows(true);
        Frames(1);
    }
}

}  // namespace
