/*
 * Drives the play screen MainView through its message bus, windows and input, with the native
 * calls scripted. Open shows the screen, Offer makes the runner reach a choice so that the answer
 * cells appear, Tap picks a cell, and a dispatched verdict or a scripted advert outcome moves the
 * screen on. Tests then read cells, panel, progress bar, toasts and native calls. Order matters:
 * Offer needs the runner from SetUp and an open screen that listens to it.
 */
#include "MiniFramework/MainView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MiniFramework/ActionMap.h"
#include "MiniFramework/MiniFrameworkComponents.h"
#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/Role.h"
#include "MiniFramework/SelectAction.h"
#include "MiniFramework/SelectItem.h"
#include "MiniFramework/UIManager.h"
#include "data/CooldownManager.h"
#include "data/Define.h"
#include "data/UserData.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/net/Network.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/world/Animator.h"
#include "native/BridgeFixture.h"
#include "native/NativeAction.h"
#include "screens/ScreensComponents.h"
#include "screens/Widget/NewLevelProgress.h"
#include "services/AdsManager.h"
#include "services/PellwickHelper.h"
#include "support/AdvertScript.h"

namespace {

using adverttest::AdEvents;
using adverttest::Toasts;
using MiniFramework::GllobalDelegate;
using MiniFramework::MsgHandle;

constexpr int kLevel = 1003;
constexpr int kChoiceId = 1;
// Starts well above 1, the id of the choice node itself, so answers never overwrite it in the
// runner's table.
constexpr int kFirstAnswerNode = 10;

// Counts the runner's verdicts, which show which answer node ran.
class Verdicts : public engine::MonoBehaviour {
public:
    // Kept in order of arrival; opening the screen already adds 'gold off', so a single verdict
    // after that makes two entries.
    std::vector<std::string> seen;
    void Awake() override {
        MsgHandle& bus = MsgHandle::Instance();
        bus.Add(Define::Msg::SELECT_OK, GllobalDelegate<>(this, [this] { seen.push_back("ok"); }));
        bus.Add(Define::Msg::SELECT_ERROR, GllobalDelegate<>(this, [this] { seen.push_back("error"); }));
        bus.Add(Define::Msg::SHOW_OR_SHIDE_GOLD,
                GllobalDelegate<bool>(this, [this](bool v) { seen.push_back(v ? "gold on" : "gold off"); }));
    }
};

// The play screen on a 1080 x 1920 screen, with a level runner whose answer nodes do nothing unless a
// test gives them a kind, and the advert manager on the scripted native side.
class MainViewTest : public nativetest::BridgeTest {
protected:
    // The fresh bus is installed before any component is created, so the components subscribe to
    // it and not to one left by an earlier test. Statics are reset for the same reason: they
    // outlive a single test. The stamina rule is saved here because a test changes it.
    void SetUp() override {
        BridgeTest::SetUp();
        engine::Screen::SetResolution(1080, 1920);
        MsgHandle::SetInstance(std::make_shared<MsgHandle>());
        RegisterMiniFrameworkComponents();
        RegisterScreensComponents();
        PellwickHelper::ResetStatics();
        AdsManager::ResetStatics();
        ActionMap::ResetStatics();
        UserData::Release();
        UserData::IsRelife = false;
        staminaRule = UserData::stamina_cooldown;
        engine::GameObject::New("Ads")->AddComponent<AdsManager>();
        runner = engine::GameObject::New("Runner")->AddComponent<ActionMap>();
        verdicts = engine::GameObject::New("Verdicts")->AddComponent<Verdicts>();
        engine::Network::SetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        User().SetMaxUnlockLevel(1005);
        User().SetCurrLevel(kLevel);
        User().SetChooseId(kChoiceId);
    }
    // Undoes the static state used by this fixture. The bus is taken away last, after the base
    // teardown, so code run there still finds this test's instance.
    void TearDown() override {
        UserData::stamina_cooldown = staminaRule;
        UserData::IsRelife = false;
        MiniFramework::Role::isGameing = false;
        ActionMap::ResetStatics();
        AdsManager::ResetStatics();
        PellwickHelper::ResetStatics();
        UserData::Release();
        engine::Network::Reset();
        BridgeTest::TearDown();
        MsgHandle::SetInstance(nullptr);
    }

    static UserData& User() { return UserData::Single(); }

    // The number of choices must be set before the window opens, because the progress bar gets its
    // length from it at that point: Open(4) gives four marks.
    MainView* Open(int choices = 3) {
        ActionMap::selectionCnt = choices;
        MainView* view = UIManager::OpenWindow<MainView>(-1, {});
        Frames(1);  // its start hook listens to the runner
        return view;
    }
    // The runner reaches a choice with these answers; answer i runs node kFirstAnswerNode + i.
    void Offer(std::vector<std::string> answers, const std::vector<std::string>& kinds = {}) {
        auto choice = std::make_shared<MiniFramework::SelectAction>();
        choice->Id = 1;
        for (size_t i = 0; i < answers.size(); ++i) {
            // Builds the answer text the runner would read: Answers(2) becomes 'clue0:$Answer
            // 0#clue1:$Answer 1', with act {10, 11} in step.
            choice->icons += (i ? "#" : "") + answers[i];
            const int id = kFirstAnswerNode + static_cast<int>(i);
            choice->act.push_back(id);
            auto node = std::make_shared<MiniFramework::EntityLogic>();
            node->Id = id;
            // Answers beyond the end of kinds get no kind, so {"Right"} with two answers gives a
            // verdict node only to the first.
            node->n = i < kinds.size() ? kinds[i] : "";
            runner->actionDic[id] = node;
        }
        runner->actionDic[1] = choice;
        ActionMap::Action({1});
        Frames(1);  // the answer grid lays out
    }
    static std::vector<std::string> Answers(int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i)
            out.push_back("clue" + std::to_string(i) + ":$Answer " + std::to_string(i));
        return out;
    }

    static MainView* View() { return UIManager::GetWindow<MainView>(); }
    // Null when no screen is open or the index is past the list. A surplus cell that is merely
    // hidden is still returned, so check it with ActiveSelf or Shown.
    static SelectItem* Cell(int i) {
        MainView* view = View();
        return view && i < static_cast<int>(view->SelectList.size()) ? view->SelectList[i].Get() : nullptr;
    }
    static bool Shown(const engine::Ref<engine::Transform>& node) {
        return node && node->gameObject()->ActiveInHierarchy();
    }
    static bool PanelShown() { return View() && Shown(View()->actions); }
    // A real tap on the cell's centre through the UI root's event system.
    static void Tap(int i) {
        SelectItem* cell = Cell(i);
        ASSERT_NE(cell, nullptr);
        auto* rect = dynamic_cast<engine::RectTransform*>(cell->transform());
        ASSERT_NE(rect, nullptr);
        auto corners = rect->GetWorldCorners();
        engine::Input::SetMousePosition(
            {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
        // Press and release get a frame each; set within one frame, the event system would not see
        // the button go down and up.
        engine::Input::SetMouseButton(0, true);
        Frames(1);
        engine::Input::SetMouseButton(0, false);
        Frames(1);
    }
    void VideoReady(std::vector<int> replies) { adverttest::ScriptVideo(*native, replies); }
    std::string AnimatorState() const {
        return View()->ani ? View()->ani->GetCurrentAnimatorStateInfo(0).name : "";
    }

    ActionMap* runner = nullptr;
    Verdicts* verdicts = nullptr;
    // The end-of-level screens that are open, by class.
    static std::vector<std::string> Opened() {
        // The names are tried in a fixed order, so results can be compared as lists. A window that
        // is still registered but not active is left out.
        std::vector<std::string> open;
        for (const char* name : {"GameOverView", "ResultBView", "ResultBranchView"})
            if (BaseView* view = UIManager::Find(name); view && view->IsActive) open.push_back(name);
        return open;
    }
    int staminaRule = 0;
};

TEST_F(MainViewTest, OpeningHidesHomeAndTheCoinsAndSizesTheBarToTheLevel) {
    MainView* view = Open(4);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(Shown(view->homeBtn));
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(MiniFramework::Role::isGameing);
    EXPECT_EQ(verdicts->seen, std::vector<std::string>{"gold off"});
    ASSERT_TRUE(view->lp);
    EXPECT_EQ(view->lp->ItemList.size(), 4u);

    UIManager::CloseWindow<MainView>(true);
    EXPECT_FALSE(MiniFramework::Role::isGameing);
    // The flag falls at once, but the window itself is gone only after a frame.
    Frames(1);
    EXPECT_EQ(View(), nullptr);
    // The destroyed screen listens no more.
    MsgHandle::Instance().Dispatcher(Define::Msg::SHOW_ACTION, std::vector<std::string>{"a:1"});
    MsgHandle::Instance().Dispatcher(Define::Msg::SELECT_OK);
}

TEST_F(MainViewTest, InterstitialFromTheSecondChoiceOfAStoryLevelButNotAfterARevive) {
    struct Case {
        int choiceId;
        bool relife;
        bool branch;
        int interstitials;
    };
    // The first three rows vary the choice number alone: 0 shows none, 1 and 3 show one each. The
    // last two repeat choice 1 with a revive, then in a branch, and either one is enough to stop
    // the advert.
    const Case cases[] = {{0, false, false, 0},
                          {1, false, false, 1},
                          {3, false, false, 1},
                          {1, true, false, 0},
                          {1, false, true, 0}};
    native->SetAnswer(ARDEO::IS_INTERSTITIAL_READY, "1");
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.choiceId) + (c.relife ? " relife" : "") + (c.branch ? " branch" : ""));
        native->ClearCalls();
        User().SetChooseId(c.choiceId);
        UserData::IsRelife = c.relife;
        ActionMap::IsInBranch = c.branch;
        Offer(Answers(2));
        EXPECT_TRUE(PanelShown());
        EXPECT_EQ(native->CountOf(ARDEO::SHOW_INTERSTITIAL), c.interstitials);
    }
}

TEST_F(MainViewTest, OnlyTheThirdAnswerCarriesBadgeAndShineUntilItsVideoWasWatched) {
    Open();
    Offer(Answers(2));
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(Shown(Cell(i)->VideoIcon));
        EXPECT_FALSE(Shown(Cell(i)->EffectNode));
    }
    Offer(Answers(3));
    EXPECT_FALSE(Cell(1)->IsVipSelect);
    EXPECT_TRUE(Cell(2)->IsVipSelect);
    EXPECT_TRUE(Shown(Cell(2)->VideoIcon));
    EXPECT_TRUE(Shown(Cell(2)->EffectNode));
    // The shine turns a full circle every 3 s.
    engine::Transform* shine = Cell(2)->EffectNode->Find("Shine");
    const float from = shine->LocalEulerAngles().z;
    Frames(30);
    // A full turn in 3 s is 120 degrees a second, so the 30 frames amount to one second.
    EXPECT_NEAR(shine->LocalEulerAngles().z - from, 120, 0.5);

    // The unlock is stored under level and choice together: it removes the badge here, the shine
    // stays, and the next choice id shows the badge again.
    User().UnLockThirdOption(kLevel, kChoiceId);
    Offer(Answers(3));
    EXPECT_FALSE(Shown(Cell(2)->VideoIcon));
    EXPECT_TRUE(Shown(Cell(2)->EffectNode));
    // Another choice of the level is still locked.
    User().SetChooseId(kChoiceId + 1);
    Offer(Answers(3));
    EXPECT_TRUE(Shown(Cell(2)->VideoIcon));
}

// One advert outcome. replies is what the native side sends after the video is asked for, runs
// tells whether the picked answer may go on, and toasts and events hold the expected messages in
// order.
struct VideoCase {
    const char* name;
    bool online;
    bool ready;
    std::vector<int> replies;
    bool runs;
    std::vector<std::string> toasts;
    std::vector<std::string> events;
};

// A tracking client that has not started holds every advert event where the test reads it. These
// cases stay well below the four seconds after which it would start (and start the game).
class MainViewVideoCases : public MainViewTest, public ::testing::WithParamInterface<VideoCase> {
protected:
    void SetUp() override {
        MainViewTest::SetUp();
        engine::GameObject::New(PellwickHelper::ObjectName)->AddComponent<PellwickHelper>();
    }
};

TEST_P(MainViewVideoCases, ALockedAnswerRunsOnlyAfterItsVideoPaidOut) {
    const VideoCase& c = GetParam();
    engine::Network::SetReachability(c.online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                              : engine::NetworkReachability::NotReachable);
    if (c.ready)
        VideoReady(c.replies);
    else
        native->SetAnswer(ARDEO::IS_REWARDED_VIDEO_READY, "0");
    UserData::IsRelife = true;
    Open();
    Offer(Answers(3), {"", "", "Right"});
    Tap(2);
    EXPECT_FALSE(UserData::IsRelife);  // any tap that is not ignored clears it
    // Offline wins over ready: the video is loaded in that case, yet it is not asked for.
    EXPECT_EQ(native->LastParam(ARDEO::SHOW_REWARDED_VIDEO), c.ready && c.online ? "ThirdOption" : "");
    Frames(static_cast<int>(c.replies.size()) + 1);

    // The same flag settles this and the next two checks: the answer runs, becomes the current
    // pick and stays unlocked together, or none of it happens.
    EXPECT_EQ(verdicts->seen.size() == 2, c.runs);  // "gold off", then the answer's "ok"
    EXPECT_EQ(View()->GetCurrentSelect() == Cell(2), c.runs);
    EXPECT_EQ(User().CheckThirdOption(kLevel, kChoiceId), c.runs);
    EXPECT_EQ(Toasts(), c.toasts);
    EXPECT_EQ(AdEvents(), c.events);
    if (!c.runs) {
        // Still locked and open to another tap.
        EXPECT_TRUE(Shown(Cell(2)->VideoIcon));
        EXPECT_EQ(View()->GetCurrentSelect(), nullptr);
    }
}

// Rewarded and ClosedEarly differ in the reply 53 alone: with it between 54 and 55 the answer
// runs, without it the attempt is reported as UserCancel. The other two end before a video, each
// with its own toast.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, MainViewVideoCases,
    ::testing::Values(
        VideoCase{
            "Rewarded", true, true, {54, 53, 55}, true, {}, {"rewardedVideo 1 6 ", "rewardedVideo 2 6 "}},
        VideoCase{"ClosedEarly",
                  true,
                  true,
                  {54, 55},
                  false,
                  {},
                  {"rewardedVideo 1 6 ", "rewardedVideo 3 6 UserCancel"}},
        VideoCase{"NotReady",
                  true,
                  false,
                  {},
                  false,
                  {"Ads are not ready yet. Please try again in a few seconds."},
                  {"rewardedVideo 3 6 NotReady"}},
        VideoCase{"Offline",
                  false,
                  true,
                  {},
                  false,
                  {"Internet connection lost, please check it out and try again."},
                  {"rewardedVideo 3 6 NetworkNotReachable"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainViewTest, EditorTestPlayRunsALockedAnswerWithoutAVideo) {
    ActionMap::isPlay = true;
    Open();
    Offer(Answers(3), {"", "", "Right"});
    Tap(2);
    EXPECT_EQ(native->CountOf(ARDEO::SHOW_REWARDED_VIDEO), 0);
    EXPECT_EQ(View()->GetCurrentSelect(), Cell(2));
    EXPECT_EQ(ActionMap::itemIndex, 2);
}

TEST_F(MainViewTest, CellsAreReusedInOrderSurplusHiddenAndNewOnesIndexedOn) {
    Open();
    // Covers the label forms: literal text, a text id that is looked up, none at all, and a
    // literal followed by a further part that is dropped.
    Offer({"a:$First", "b:10000", "c", "d:$Fourth:ignored"});
    ASSERT_EQ(View()->SelectList.size(), 4u);
    EXPECT_EQ(Cell(0)->NameTxt->text(), "First");
    EXPECT_EQ(Cell(1)->NameTxt->text(), "Click too often, please try again later!");
    EXPECT_EQ(Cell(2)->NameTxt->text(), "");
    EXPECT_EQ(Cell(3)->NameTxt->text(), "Fourth");

    Offer({"x:$Yes", "y:$No"});
    ASSERT_EQ(View()->SelectList.size(), 4u);
    EXPECT_EQ(Cell(0)->NameTxt->text(), "Yes");
    EXPECT_TRUE(Cell(1)->gameObject()->ActiveSelf());
    // The list keeps its four cells when two answers are offered; the last two are only switched
    // off, ready for the next longer choice.
    EXPECT_FALSE(Cell(2)->gameObject()->ActiveSelf());
    EXPECT_FALSE(Cell(3)->gameObject()->ActiveSelf());

    Offer(Answers(5));
    ASSERT_EQ(View()->SelectList.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(Cell(i)->gameObject()->ActiveSelf());
        EXPECT_EQ(Cell(i)->SelectIndex, i);
        EXPECT_EQ(Cell(i)->gameObject()->name, std::to_string(i));
    }
}

TEST_F(MainViewTest, ASecondTapAfterAPickDoesNothing) {
    Open();
    // All three nodes send a verdict when run, so a second pick would add another 'ok' to the list
    // below.
    Offer(Answers(3), {"Right", "Right", "Right"});
    Tap(0);
    ASSERT_EQ(View()->GetCurrentSelect(), Cell(0));
    EXPECT_TRUE(Shown(Cell(0)->Select));
    EXPECT_FALSE(Shown(Cell(0)->EffectNode));
    // The first tap cleared the flag; raising it again shows whether the later taps are ignored
    // before they reach that step.
    UserData::IsRelife = true;
    Tap(1);
    Tap(2);
    EXPECT_EQ(View()->GetCurrentSelect(), Cell(0));
    EXPECT_EQ(verdicts->seen, (std::vector<std::string>{"gold off", "ok"}));
    EXPECT_EQ(ActionMap::itemIndex, 0);
    EXPECT_TRUE(UserData::IsRelife);  // an ignored tap leaves it
    EXPECT_EQ(native->CountOf(ARDEO::SHOW_REWARDED_VIDEO), 0);
}

TEST_F(MainViewTest, AVerdictSentByTheAnswersFirstNodeIsNotShown) {
    Open();
    Offer(Answers(2), {"Right"});
    Tap(0);
    EXPECT_EQ(verdicts->seen.back(), "ok");
    EXPECT_FALSE(Shown(Cell(0)->OkIcon));
    EXPECT_EQ(View()->lp->_pro, 0);
    // Waits past the two seconds after which a shown verdict hides the panel; it is still up, so
    // no closing was started.
    Seconds(3);
    EXPECT_TRUE(PanelShown());
}

TEST_F(MainViewTest, ARightAnswerShowsItsSignThenClosesAtHalfASecondAndHidesAtTwo) {
    Open();
    Offer(Answers(2));
    Tap(1);
    native->ClearCalls();
    // The answer node has no kind, so the verdict is sent by hand after the tap is done. Seen from
    // here, the checks fall at 0.4, 0.6, 1.9 and 2.1 seconds, on either side of the closing at 0.5
    // and the hiding at 2.
    MsgHandle::Instance().Dispatcher(Define::Msg::SELECT_OK);
    EXPECT_TRUE(Shown(Cell(1)->OkIcon));
    EXPECT_FALSE(Shown(Cell(1)->FailIcon));
    EXPECT_EQ(native->CountOf(ARDEO::UI_IMPACT_FEEDBACK), 1);
    EXPECT_EQ(View()->lp->_pro, 1);
    EXPECT_TRUE(View()->lp->ItemList[0]->Find("SelectResultNode/Right")->gameObject()->ActiveSelf());

    Seconds(0.4f);
    EXPECT_TRUE(Shown(Cell(1)->OkIcon));
    EXPECT_EQ(AnimatorState(), "show");
    Seconds(0.2f);
    EXPECT_FALSE(Shown(Cell(1)->OkIcon));
    EXPECT_EQ(AnimatorState(), "close");
    EXPECT_TRUE(PanelShown());
    Seconds(1.3f);
    EXPECT_TRUE(PanelShown());
    EXPECT_NE(View()->GetCurrentSelect(), nullptr);
    Seconds(0.2f);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(View()->GetCurrentSelect(), nullptr);
    // Without an answer on screen a verdict changes nothing.
    MsgHandle::Instance().Dispatcher(Define::Msg::SELECT_OK);
    EXPECT_EQ(View()->lp->_pro, 1);
}

TEST_F(MainViewTest, ANewChoiceDuringTheClosingCutsItShort) {
    Open();
    Offer(Answers(2));
    Tap(0);
    MsgHandle::Instance().Dispatcher(Define::Msg::SELECT_OK);
    Seconds(1.0f);
    Offer(Answers(3));
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(View()->GetCurrentSelect(), nullptr);
    // This ends three seconds after the verdict, past the two-second mark at which the old closing
    // would have hidden the panel.
    Seconds(2.0f);
    EXPECT_TRUE(PanelShown());  // the old closing does not hide the new choice
}

TEST_F(MainViewTest, AWrongAnswerOpensTheFailScreenAtOnceWhileItsSignShows) {
    struct Case {
        bool edit;
        std::vector<std::string> opened;
        std::vector<std::string> toasts;
        bool panelAfterTwoSeconds;
    };
    // In play the fail screen opens and the panel hides as after a right answer. In the editor a
    // toast stands in for the screen, and the panel stays up.
    const Case cases[] = {{false, {"GameOverView"}, {}, false}, {true, {}, {"GAME OVER！"}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit ? "editor" : "play");
        ActionMap::isEdit = c.edit;
        Open();
        Offer(Answers(2));
        Tap(0);
        native->ClearCalls();
        MsgHandle::Instance().Dispatcher(Define::Msg::SELECT_ERROR);
        EXPECT_EQ(Opened(), c.opened);
        EXPECT_TRUE(Shown(Cell(0)->FailIcon));
        EXPECT_EQ(Toasts(), c.toasts);
        EXPECT_EQ(native->CountOf(ARDEO::UI_IMPACT_FEEDBACK), 0);
        EXPECT_TRUE(View()->lp->ItemList[0]->Find("SelectResultNode/Error")->gameObject()->ActiveSelf());
        Seconds(2.1f);
        EXPECT_EQ(PanelShown(), c.panelAfterTwoSeconds);
        UIManager::CloseAllWindows(true);
        Frames(1);
    }
}

TEST_F(MainViewTest, AReviveTakesTheWrongMarkBack) {
    Open(3);
    MsgHandle& bus = MsgHandle::Instance();
    // The position goes 0, 1, 2 and back to 1: the reset undoes the last mark only, so the error
    // sign and line of the second entry go off.
    bus.Dispatcher(Define::Msg::ADD_PROGRESS, true);
    bus.Dispatcher(Define::Msg::ADD_PROGRESS, false);
    bus.Dispatcher(Define::Msg::RESET_MARK);
    EXPECT_EQ(View()->lp->_pro, 1);
    engine::Transform* second = View()->lp->ItemList[1].Get();
    EXPECT_FALSE(second->Find("SelectResultNode/Error")->gameObject()->ActiveSelf());
    EXPECT_FALSE(second->Find("MaskNode/NotFirst/Line")->gameObject()->ActiveSelf());
}

TEST_F(MainViewTest, TheLevelEndOpensTheWinScreenOfStoryOrSideStory) {
    struct Case {
        bool edit;
        bool branch;
        std::vector<std::string> opened;
        std::vector<std::string> toasts;
    };
    const Case cases[] = {{false, false, {"ResultBView"}, {}},
                          {false, true, {"ResultBranchView"}, {}},
                          {true, false, {}, {"完成关卡！"}}};
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edit ? "editor" : "play") + (c.branch ? " branch" : ""));
        ActionMap::isEdit = c.edit;
        ActionMap::IsInBranch = c.branch;
        // The flags are set after the screen was opened, so they must be read when this message
        // arrives.
        MsgHandle::Instance().Dispatcher(Define::Msg::LEVEL_END);
        EXPECT_EQ(Opened(), c.opened);
        EXPECT_EQ(Toasts(), c.toasts);
        UIManager::CloseWindow("ResultBView", true);
        UIManager::CloseWindow("ResultBranchView", true);
        // A toast left standing would be counted in the next row.
        for (engine::GameObject* toast : engine::GameObject::FindGameObjectsWithTag("MessageBox"))
            engine::Object::Destroy(toast);
        Frames(1);
    }
}

TEST_F(MainViewTest, ANotchedScreenMovesTheScreenDown) {
    struct Case {
        int height;
        float drop;
    };
    for (const Case& c : {Case{1920, 0}, Case{2400, 95}}) {
        SCOPED_TRACE(c.height);
        // Set before opening, since the offset is read straight after. Only the height changes, so
        // the taller screen is the narrower one in proportion. The last value stays set until the
        // next SetUp puts 1920 back.
        engine::Screen::SetResolution(1080, c.height);
        MainView* view = Open();
        EXPECT_FLOAT_EQ(view->transform()->LocalPosition().y, -c.drop);
        UIManager::CloseAllWindows(true);
        Frames(1);
    }
}

TEST_F(MainViewTest, TheStaminaCounterShowsOnlyUnderTheStaminaRule) {
    Define::Init();
    for (int rule : {0, 1}) {
        SCOPED_TRACE(rule);
        UserData::stamina_cooldown = rule;
        CooldownManager::CurrentStaminaCount = 3;
        MainView* view = Open();
        ASSERT_TRUE(view->StaminaTxt);
        const std::string before = view->StaminaTxt->text();
        // The count changes from 3 to 2 only after the text was read, so under rule 1 the refresh
        // message must rewrite it, while under rule 0 it must leave it as it was.
        CooldownManager::CurrentStaminaCount = 2;
        MsgHandle::Instance().Dispatcher(Define::Msg::REFRESH_STAMINA);
        EXPECT_EQ(Shown(view->StaminaNode), rule == 1);
        EXPECT_EQ(view->StaminaTxt->text(), rule == 1 ? "2/" + std::to_string(Define::Stamina_Max) : before);
        UIManager::CloseAllWindows(true);
        Frames(1);
    }
}

}  // namespace
