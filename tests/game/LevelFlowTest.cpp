// What happens around the choices of the first story on the shipped content: a wrong answer and its
// stamina cost, the revive that offers the choice again, the answer locked behind a rewarded video,
// the interstitial that stops game time, and the scene the game starts in.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "MiniFramework/API.h"
#include "MiniFramework/ActionMap.h"
#include "MiniFramework/CameraController.h"
#include "MiniFramework/MainView.h"
#include "MiniFramework/Map.h"
#include "MiniFramework/Role.h"
#include "MiniFramework/SelectItem.h"
#include "MiniFramework/TalkView.h"
#include "MiniFramework/UIManager.h"
#include "data/Common.h"
#include "data/CooldownManager.h"
#include "data/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/net/Network.h"
#include "engine/ui/Graphic.h"
#include "engine/world/Camera.h"
#include "engine/world/Sprite.h"
#include "game/GameFixture.h"
#include "game/StagePose.h"
#include "native/NativeAction.h"
#include "screens/GameOverView.h"
#include "services/PellwickHelper.h"
#include "support/AdvertScript.h"

namespace {

using adverttest::AdEvents;
using adverttest::Toasts;
using MiniFramework::CameraController;
using MiniFramework::Role;

// A story level of the first story, entered as the highest level reached.
class LevelFlow : public gametest::GameTest {
protected:
    void TearDown() override {
        UserData::stamina_cooldown = staminaRule_;
        UserData::IsRelife = false;
        GameTest::TearDown();
    }

    static UserData& User() { return UserData::Single(); }

    ::testing::AssertionResult Enter(int level, int maxUnlock = 0) {
        User().SetMaxUnlockLevel(maxUnlock ? maxUnlock : level);
        User().SetCurrLevel(level);
        if (!LoadScene("GameScene")) return ::testing::AssertionFailure() << "GameScene did not load";
        return ::testing::AssertionSuccess();
    }
    // Taps `answer` at choice n (from 1 since SetUp).
    ::testing::AssertionResult Answer(int n, int answer) {
        if (!ReachChoice(n))
            return ::testing::AssertionFailure() << "choice " << n << " never came\n" << ErrorText();
        if (!TapAnswer(answer)) return ::testing::AssertionFailure() << TapError();
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult Reaches(Define::Msg msg, int count, float seconds = 90) {
        if (RunUntil([&] { return Count(msg) >= count; }, seconds)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "message " << static_cast<int>(msg) << " not sent " << count << " times\n"
               << ErrorText();
    }

    static SelectItem* Cell(int i) {
        MainView* view = UIManager::GetWindow<MainView>();
        return view && i < static_cast<int>(view->SelectList.size()) ? view->SelectList[i].Get() : nullptr;
    }
    // The picture the speech bubble shows now; empty when it shows none.
    static std::string BubblePicture() {
        TalkView* bubble = UIManager::GetWindow<TalkView>();
        if (!bubble || !bubble->gameObject()->ActiveInHierarchy() || !bubble->tipImg ||
            !bubble->tipImg->gameObject()->ActiveInHierarchy() || !bubble->tipImg->sprite)
            return "";
        return bubble->tipImg->sprite->name;
    }
    static bool Shown(const engine::Ref<engine::Transform>& node) {
        return node && node->gameObject()->ActiveInHierarchy();
    }

    int staminaRule_ = UserData::stamina_cooldown;
};

struct StaminaCase {
    const char* name;
    int rule;  // UserData::stamina_cooldown
    int cost;
};
// Named in test output by its case name, not its bytes.
void PrintTo(const StaminaCase& c, std::ostream* os) {
    *os << c.name;
}

class WrongAnswer : public LevelFlow, public ::testing::WithParamInterface<StaminaCase> {};

TEST_P(WrongAnswer, FailsTheLevelAndCostsStaminaOnlyUnderTheStaminaRule) {
    const StaminaCase& c = GetParam();
    UserData::stamina_cooldown = c.rule;
    ASSERT_TRUE(Enter(1001));
    CooldownManager::CurrentStaminaCount = 3;
    ASSERT_TRUE(Answer(1, 1));  // chalk
    ASSERT_TRUE(Reaches(Define::Msg::SELECT_ERROR, 1));
    EXPECT_EQ(CooldownManager::CurrentStaminaCount, 3 - c.cost);
    EXPECT_TRUE(ActionMap::isGameover);
    Seconds(5);
    EXPECT_EQ(Count(Define::Msg::SELECT_ERROR), 1);
    EXPECT_EQ(Count(Define::Msg::LEVEL_END), 0);
    EXPECT_EQ(Count(Define::Msg::SHOW_ACTION), 1) << "the level goes no further";
    EXPECT_EQ(CooldownManager::CurrentStaminaCount, 3 - c.cost);
}

INSTANTIATE_TEST_SUITE_P(StaminaRule, WrongAnswer,
                         ::testing::Values(StaminaCase{"Off", 0, 0}, StaminaCase{"On", 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelFlow, AReviveTakesActorsAndCameraBackToThePickAndOffersTheChoiceAgain) {
    engine::ScriptedNativeLibrary& native = ScriptNative();
    native.SetAnswer(ARDEO::IS_INTERSTITIAL_READY, "1");  // asked for, never shown
    ASSERT_TRUE(Enter(1003));
    ASSERT_TRUE(Answer(1, 1));  // the squirrel
    ASSERT_TRUE(ReachChoice(2));
    EXPECT_EQ(native.CountOf(ARDEO::SHOW_INTERSTITIAL), 1) << "the second choice asks for one";
    const std::vector<std::string> offered = Messages().back().answers;
    Frames(2);  // the bubble opens with the answers
    const std::string questionAtPick = BubblePicture();
    ASSERT_EQ(questionAtPick, "acorn_how") << "the question waits with the answers";

    gametest::StagePose atPick;
    ASSERT_NO_FATAL_FAILURE(atPick.Capture());
    ASSERT_TRUE(atPick.roles.contains("Squirrel"));

    ASSERT_TRUE(TapAnswer(0));  // the broom: the squirrel flees up the oak
    ASSERT_TRUE(Reaches(Define::Msg::SELECT_ERROR, 1));
    Seconds(1);
    ASSERT_GT((Role::roles["Squirrel"]->transform()->Position() - atPick.roles["Squirrel"]).Magnitude(), 1.0f)
        << "the wrong answer's reaction moves the squirrel";
    // Nothing in the reaction moves the camera: move it here, to see the revive take it back too.
    CameraController* story = CameraController::Instanse();
    story->transform()->SetPosition(atPick.camera + engine::Vector3(3, 2, 0));
    story->Mycamera()->orthographicSize = atPick.cameraSize + 4;
    native.ClearCalls();
    const size_t before = Messages().size();

    // What the revive screen does, the fail screen over the answers closed first.
    UIManager::CloseWindow<GameOverView>(true);
    UserData::IsRelife = true;
    User().SetChooseId(User().ChooseId() - 1);
    ActionMap::ResetToMark();

    ASSERT_NO_FATAL_FAILURE(atPick.ExpectRestored());
    ASSERT_EQ(Messages().size(), before + 2);
    EXPECT_EQ(Messages()[before].msg, Define::Msg::RESET_MARK);
    EXPECT_EQ(Messages()[before + 1].msg, Define::Msg::SHOW_ACTION);
    EXPECT_EQ(Messages()[before + 1].answers, offered);
    EXPECT_FALSE(ActionMap::isGameover);
    Frames(2);
    EXPECT_EQ(native.CountOf(ARDEO::SHOW_INTERSTITIAL), 0) << "no advert before a choice offered again";
    Seconds(1);
    EXPECT_EQ(BubblePicture(), questionAtPick) << "the choice is asked again with it";

    // The choice offered again plays on to the end.
    ASSERT_TRUE(TapAnswer(1));  // the ladder
    ASSERT_TRUE(Reaches(Define::Msg::LEVEL_END, 1));
    EXPECT_EQ(Count(Define::Msg::SELECT_ERROR), 1);
}

struct VideoCase {
    const char* name;
    bool online;
    bool ready;
    std::vector<int> replies;
    bool unlocks;
    const char* toastKey;  // nullptr: no toast
    std::vector<std::string> events;
};
// Named in test output by its case name, not its bytes.
void PrintTo(const VideoCase& c, std::ostream* os) {
    *os << c.name;
}

class LockedAnswer : public LevelFlow, public ::testing::WithParamInterface<VideoCase> {};

// Level 1003's second choice: broom, ladder and, behind a video, the pie (also right).
TEST_P(LockedAnswer, OpensOnlyForAVideoThatPaidOutAndStaysOpenForTheNextPlay) {
    const VideoCase& c = GetParam();
    engine::ScriptedNativeLibrary& native = ScriptNative();
    ASSERT_TRUE(Enter(1003));
    ASSERT_TRUE(Answer(1, 1));
    ASSERT_TRUE(ReachChoice(2));
    Frames(1);
    ASSERT_NE(Cell(2), nullptr);
    EXPECT_TRUE(Shown(Cell(2)->VideoIcon));

    engine::Network::SetReachability(c.online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                              : engine::NetworkReachability::NotReachable);
    adverttest::ScriptVideo(native, c.replies, c.ready);
    // A tracking client that has not started keeps the advert events where the test reads them; the
    // video's few frames stay far below the four seconds after which it would start.
    engine::GameObject* tracking = engine::GameObject::New(PellwickHelper::ObjectName);
    tracking->AddComponent<PellwickHelper>();

    ASSERT_TRUE(TapAnswer(2));
    Frames(static_cast<int>(c.replies.size()) + 2);
    EXPECT_EQ(AdEvents(), c.events);
    // Gone before its start would take the game home.
    engine::Object::Destroy(tracking);
    EXPECT_EQ(Toasts(), c.toastKey ? std::vector<std::string>{Common::GetString(c.toastKey)}
                                   : std::vector<std::string>{});
    EXPECT_EQ(User().CheckThirdOption(1003, 1), c.unlocks);
    if (!c.unlocks) {
        // Still locked, nothing ran, and open to another tap.
        EXPECT_TRUE(Shown(Cell(2)->VideoIcon));
        EXPECT_EQ(UIManager::GetWindow<MainView>()->GetCurrentSelect(), nullptr);
        Seconds(3);
        EXPECT_EQ(Count(Define::Msg::LEVEL_END), 0);
        return;
    }
    ASSERT_TRUE(Reaches(Define::Msg::LEVEL_END, 1));

    // The next play of the level, chosen again (its win made the next level current) and started as the
    // home screen starts one.
    const int videos = native.CountOf(ARDEO::SHOW_REWARDED_VIDEO);
    User().SetCurrLevel(1003);
    User().SendGameStartYk(0);
    MiniFramework::API::LoadScene(MiniFramework::API::Scene::GAMESCENE);
    Frames(1);
    ASSERT_TRUE(Answer(3, 1));
    ASSERT_TRUE(ReachChoice(4));
    Frames(1);
    ASSERT_NE(Cell(2), nullptr);
    EXPECT_FALSE(Shown(Cell(2)->VideoIcon));
    EXPECT_TRUE(Shown(Cell(2)->EffectNode));
    ASSERT_TRUE(TapAnswer(2));
    ASSERT_TRUE(Reaches(Define::Msg::LEVEL_END, 2));
    EXPECT_EQ(native.CountOf(ARDEO::SHOW_REWARDED_VIDEO), videos);
}

INSTANTIATE_TEST_SUITE_P(
    Video, LockedAnswer,
    ::testing::Values(
        VideoCase{"Rewarded",
                  true,
                  true,
                  {54, 53, 55},
                  true,
                  nullptr,
                  {"rewardedVideo 1 6 ", "rewardedVideo 2 6 "}},
        VideoCase{"ClosedEarly",
                  true,
                  true,
                  {54, 55},
                  false,
                  nullptr,
                  {"rewardedVideo 1 6 ", "rewardedVideo 3 6 UserCancel"}},
        VideoCase{"NoneReady", true, false, {}, false, "10014", {"rewardedVideo 3 6 NotReady"}},
        VideoCase{"Offline", false, true, {}, false, "10013", {"rewardedVideo 3 6 NetworkNotReachable"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct InterstitialCase {
    const char* name;
    int level;
    int maxUnlock;
    int rightAnswers[2];
    bool lockedAnswer;  // the second choice has a third answer
};
// Named in test output by its case name, not its bytes.
void PrintTo(const InterstitialCase& c, std::ostream* os) {
    *os << c.name;
}

class Interstitial : public LevelFlow, public ::testing::WithParamInterface<InterstitialCase> {};

TEST_P(Interstitial, AtTheSecondChoiceStopsGameTimeUntilItCloses) {
    const InterstitialCase& c = GetParam();
    engine::ScriptedNativeLibrary& native = ScriptNative();
    native.SetAnswer(ARDEO::IS_INTERSTITIAL_READY, "1");
    constexpr int kShownFrames = 60;
    native.SetReplies(ARDEO::SHOW_INTERSTITIAL, {{0, "net", 119, 1}, {0, "net", 120, kShownFrames}});
    ASSERT_TRUE(Enter(c.level, c.maxUnlock));
    ASSERT_TRUE(Answer(1, c.rightAnswers[0]));
    EXPECT_EQ(native.CountOf(ARDEO::SHOW_INTERSTITIAL), 0) << "none at the first choice";
    ASSERT_TRUE(ReachChoice(2));
    EXPECT_EQ(native.CountOf(ARDEO::SHOW_INTERSTITIAL), 1);

    Frames(1);
    ASSERT_EQ(engine::Time::TimeScale(), 0.0f);
    std::map<std::string, engine::Vector3> atStart;
    for (const auto& [key, role] : Role::roles)
        if (role) atStart[key] = role->transform()->Position();
    const engine::Vector3 camera = CameraController::Instanse()->transform()->Position();
    // The shine of a locked answer turns in game time: the one thing on screen that moves here.
    SelectItem* locked = Cell(2);
    engine::Transform* shine = locked ? locked->EffectNode->Find("Shine") : nullptr;
    ASSERT_EQ(shine != nullptr, c.lockedAnswer);
    const float shineAtStart = shine ? shine->LocalEulerAngles().z : 0;

    Frames(kShownFrames - 2);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    for (const auto& [key, pos] : atStart) EXPECT_EQ(Role::roles[key]->transform()->Position(), pos) << key;
    EXPECT_EQ(CameraController::Instanse()->transform()->Position(), camera);
    if (shine) {
        EXPECT_EQ(shine->LocalEulerAngles().z, shineAtStart);
    }
    EXPECT_EQ(UIManager::GetWindow<MainView>()->GetCurrentSelect(), nullptr);

    Frames(2);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    Frames(15);
    if (shine) {
        EXPECT_NE(shine->LocalEulerAngles().z, shineAtStart) << "turning again";
    }
    ASSERT_TRUE(TapAnswer(c.rightAnswers[1]));
    ASSERT_TRUE(Reaches(Define::Msg::LEVEL_END, 1));
    EXPECT_EQ(native.CountOf(ARDEO::SHOW_INTERSTITIAL), 1);
}

// The play screen asks for the advert itself, whatever level the player has unlocked.
INSTANTIATE_TEST_SUITE_P(Levels, Interstitial,
                         ::testing::Values(InterstitialCase{"FirstPlayOf1001", 1001, 1001, {0, 0}, false},
                                           InterstitialCase{"Level1003", 1003, 1003, {1, 1}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StartCase {
    int maxUnlock;
    const char* scene;
};

class StartGame : public LevelFlow, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartGame, GoesIntoTheFirstLevelUntilItIsPassedThenHome) {
    const StartCase& c = GetParam();
    User().SetMaxUnlockLevel(c.maxUnlock);
    User().SetCurrLevel(c.maxUnlock);
    MiniFramework::API::StartGame();
    Frames(2);
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->Name(), c.scene);
    if (c.maxUnlock > 1001) return;
    EXPECT_EQ(Map::currRoomId, 1001);
    ASSERT_TRUE(Map::Ins && Map::Ins->sceneRoot);
    EXPECT_EQ(Map::Ins->sceneRoot->ChildCount(), 1) << "the room of level 1001";
    EXPECT_TRUE(UIManager::IsActiveWindow<MainView>());
    EXPECT_TRUE(ReachChoice(1)) << "and it plays";
}

INSTANTIATE_TEST_SUITE_P(HighestUnlockedLevel, StartGame,
                         ::testing::Values(StartCase{1001, "GameScene"}, StartCase{1002, "DressScene"}),
                         [](const auto& info) { return std::to_string(info.param.maxUnlock); });

}  // namespace
