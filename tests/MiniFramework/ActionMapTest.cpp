// The level runner: lists of nodes handed to the actors, the story camera and the play screen's bus
// messages, the end and fail nodes with their reports, and the revive after a wrong answer.
#include "MiniFramework/ActionMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "LevelEngineFixture.h"
#include "MiniFramework/CameraController.h"
#include "MiniFramework/Map.h"
#include "MiniFramework/MapCamera.h"
#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/Role.h"
#include "MiniFramework/TalkView.h"
#include "MiniFramework/UIManager.h"
#include "data/CooldownManager.h"
#include "data/Define.h"
#include "data/UserData.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/world/Camera.h"
#include "services/PellwickHelper.h"

using engine::Vector3;
using MiniFramework::GllobalDelegate;
using MiniFramework::MsgHandle;
using MiniFramework::Role;
using Msg = Define::Msg;

namespace {

// Compares each axis with a tolerance of 0.001, since positions reached over many frames carry
// rounding errors.
bool Near(Vector3 a, Vector3 b) {
    return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f && std::abs(a.z - b.z) < 1e-3f;
}

std::string Level(const std::string& nodes) {
    return R"({"index": 1, "enties": [)" + nodes + "]}";
}

// Node 9 is a right answer: its SELECT_OK shows when a follow-up list reached it.
const std::string kRight = R"({"Id": 9, "n": "Right"})";
// Node 7 ends the level as won: LEVEL_END and the report "levelEnd 1".
const std::string kEnd = R"({"Id": 7, "n": "End"})";
// Node 8 ends it as lost: SELECT_ERROR and the reports "chooseEnd", with a 0 for wrong, and
// "levelEnd 0".
const std::string kFail = R"({"Id": 8, "n": "Fail"})";

// A runner, a story camera, a map camera, one actor "Cat" and a tracking client that never starts (its
// object is inactive), so the runner's reports wait in its queue where the test reads them.
class ActionMapTest : public leveltest::LevelEngineTest {
protected:
    // The sizes and the position are base values for later checks: the revive test expects the map
    // camera back at 7, and the camera nodes leave the story camera's z at -50.
    void SetUp() override {
        LevelEngineTest::SetUp();

        engine::GameObject* story = engine::GameObject::New("StoryCamera");
        story->AddComponent<engine::Camera>()->orthographicSize = 5;
        story->transform()->SetLocalPosition({0, 0, -50});
        camera = story->AddComponent<MiniFramework::CameraController>();
        engine::GameObject* map = engine::GameObject::New("MapCamera");
        map->AddComponent<engine::Camera>()->orthographicSize = 7;
        mapCamera = map->AddComponent<MapCamera>();
        cat = engine::GameObject::New("Cat")->AddComponent<Role>();
        runner = engine::GameObject::New("Runner")->AddComponent<ActionMap>();

        // All handlers append to the one list heard, so a test can compare the order across
        // different messages as well as their number.
        for (Msg msg : {Msg::SELECT_OK, Msg::SELECT_ERROR, Msg::RESET_MARK, Msg::LEVEL_END})
            MsgHandle::Instance().Add(msg, GllobalDelegate<>(this, [this, msg] { Heard(msg); }));
        MsgHandle::Instance().Add(Msg::Speed, GllobalDelegate<bool>(this, [this](bool on) {
                                      heard.push_back(on ? "Speed on" : "Speed off");
                                  }));
        MsgHandle::Instance().Add(Msg::SHOW_ACTION, GllobalDelegate<std::vector<std::string>>(
                                                        this, [this](std::vector<std::string> a) {
                                                            std::string text = "SHOW_ACTION";
                                                            for (const std::string& answer : a)
                                                                text += " " + answer;
                                                            heard.push_back(text);
                                                        }));
    }
    // The stamina test changes this static, so it is put back along with the base fixture's.
    void ResetStatics() override {
        LevelEngineTest::ResetStatics();
        UserData::stamina_cooldown = 0;
    }

    void Heard(Msg msg) {
        // The lookup with at throws for a message that is not in the table, so a message added to
        // the loop in SetUp needs an entry here too.
        static const std::map<Msg, const char*> names{{Msg::SELECT_OK, "SELECT_OK"},
                                                      {Msg::SELECT_ERROR, "SELECT_ERROR"},
                                                      {Msg::RESET_MARK, "RESET_MARK"},
                                                      {Msg::LEVEL_END, "LEVEL_END"}};
        heard.push_back(names.at(msg));
    }
    // The bus messages since the last call.
    std::vector<std::string> Take() {
        // The swap leaves heard empty, so a second call with nothing in between returns an empty
        // list.
        std::vector<std::string> out;
        out.swap(heard);
        return out;
    }
    // Level-end and choice reports held by the tracking client, oldest first: "levelEnd <end type>",
    // "chooseEnd <answer> <right>".
    static std::vector<std::string> Reports() {
        std::vector<std::string> out;
        // New entries stand at the front of the list, so walking it backwards gives the oldest
        // first.
        for (auto it = PellwickHelper::list.rbegin(); it != PellwickHelper::list.rend(); ++it) {
            if (it->key == "levelEnd") out.push_back("levelEnd " + it->param[1].Text());
            if (it->key == "chooseEnd")
                out.push_back("chooseEnd " + it->param[1].Text() + " " + it->param[2].Text());
        }
        return out;
    }

    MiniFramework::CameraController* camera = nullptr;
    MapCamera* mapCamera = nullptr;
    Role* cat = nullptr;
    ActionMap* runner = nullptr;
    std::vector<std::string> heard;
};

// Four nodes are read, including choice 4, which has no Index; the count of 3 matches the Index of
// node 2. A malformed text makes Load return false and also empties the nodes of the previous
// level.
TEST_F(ActionMapTest, ReadingKeepsNodesByIdCountsChoicesAndNeedsALiveRunner) {
    ASSERT_TRUE(ActionMap::Load(Level(R"({"Id": 1, "n": "Begin", "act": [2]},
        {"Id": 2, "t": 2, "Index": 3, "icons": "a#b"}, {"Id": 4, "t": 2}, )" +
                                      kRight)));
    EXPECT_EQ(runner->actionDic.size(), 4u);
    ASSERT_NE(runner->begin, nullptr);
    EXPECT_EQ(runner->begin->Id, 1);
    EXPECT_EQ(ActionMap::selectionCnt, 3);

    engine::LogCapture log;
    EXPECT_FALSE(ActionMap::Load("{not json"));
    EXPECT_TRUE(runner->actionDic.empty());
    // Destroyed at once rather than at the end of the frame, because the next Load already has to
    // find no runner.
    engine::Object::DestroyImmediate(runner->gameObject());
    EXPECT_FALSE(ActionMap::Load(Level(kRight)));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "no level runner"));
    ActionMap::RunAction();  // no runner: nothing, no crash
    ActionMap::Action({9});
    EXPECT_TRUE(Take().empty());
}

// The second level has no Begin node. Load has to drop the entry kept from the first, or RunAction
// would follow it to node 9, which exists in both levels, and SELECT_OK would be heard.
TEST_F(ActionMapTest, ALevelWithoutItsOwnBeginRunsNothing) {
    ASSERT_TRUE(ActionMap::Load(Level(R"({"Id": 1, "n": "Begin", "act": [9]}, )" + kRight)));
    ActionMap::RunAction();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Speed off", "SELECT_OK"}));
    ASSERT_TRUE(ActionMap::Load(Level(kRight)));
    ActionMap::RunAction();
    EXPECT_TRUE(Take().empty()) << "the previous level's entry must not run";
}

TEST_F(ActionMapTest, AnIdWithoutANodeIsLoggedAndTheRestOfTheListRuns) {
    ASSERT_TRUE(ActionMap::Load(Level(kRight)));
    engine::LogCapture log;
    // Node 9 stands on both sides of the missing id, so the second SELECT_OK proves that the list
    // went on after the error.
    ActionMap::Action({9, 42, 9});
    EXPECT_EQ(Take(), (std::vector<std::string>{"Speed off", "SELECT_OK", "Speed off", "SELECT_OK"}));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "no node 42"));
    Frames(1);  // the frame goes on
}

// The Begin node starts two nodes at once: the role walks to 4:0 in 1 s while the choice shows its
// answers without waiting. Nothing is picked, so the choice's own follow-ups stay unused, and the
// single SELECT_OK after 1.2 s comes from the role.
TEST_F(ActionMapTest, ARoleAndAChoiceInOneListStartTheStepAndShowTheAnswersAtOnce) {
    ASSERT_TRUE(ActionMap::Load(Level(R"({"Id": 1, "n": "Begin", "act": [2, 3]},
        {"Id": 2, "t": 1, "k": "Cat", "d": 1, "TargetPos": "4:0", "act": [9]},
        {"Id": 3, "t": 2, "Index": 1, "icons": "a#b:$Yes", "act": [9, 9]}, )" +
                                      kRight)));
    ActionMap::RunAction();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Speed off", "SHOW_ACTION a b:$Yes"}));
    EXPECT_EQ(runner->currSelectAction->Id, 3);
    EXPECT_EQ(runner->selectskeys, (std::vector<int>{2, 3}));
    Seconds(1.2f);
    EXPECT_TRUE(Near(cat->transform()->LocalPosition(), {4, 0, 0}));
    EXPECT_EQ(Take(), (std::vector<std::string>{"Speed off", "SELECT_OK"})) << "the role's follow-up, later";
}

TEST_F(ActionMapTest, EndAndFailFinishTheLevelOnce) {
    struct Case {
        const char* name;
        bool branch;
        std::vector<std::vector<int>> lists;
        std::vector<std::string> heard;
        std::vector<std::string> reports;
    };
    // Once End or Fail has finished the level, a further one only sends Speed off. Right is not
    // held back: after an End it still sends SELECT_OK and reports. In chooseEnd the first number
    // is the picked answer, 1 from itemIndex, and the second is 1 for right or 0 for wrong.
    const Case cases[] = {
        {"End twice", false, {{7}, {7}}, {"Speed off", "LEVEL_END", "Speed off"}, {"levelEnd 1"}},
        {"Fail after End", false, {{7}, {8}}, {"Speed off", "LEVEL_END", "Speed off"}, {"levelEnd 1"}},
        {"Fail twice",
         false,
         {{8}, {8}},
         {"Speed off", "SELECT_ERROR", "Speed off"},
         {"chooseEnd 1 0", "levelEnd 0"}},
        {"Fail in a side story", true, {{8}}, {"Speed off", "SELECT_ERROR"}, {"chooseEnd 1 0", "levelEnd 0"}},
        {"Right neither ends nor is stopped by an end",
         false,
         {{7}, {9}},
         {"Speed off", "LEVEL_END", "Speed off", "SELECT_OK"},
         {"levelEnd 1", "chooseEnd 1 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PellwickHelper::list.clear();
        ActionMap::IsInBranch = c.branch;
        ActionMap::BranchLevelId = c.branch ? 2003 : -1;
        ActionMap::itemIndex = 1;
        ASSERT_TRUE(
            ActionMap::Load(Level(R"({"Id": 1, "n": "Begin"}, )" + kEnd + ", " + kFail + ", " + kRight)));
        // This Begin has no follow-ups. Load and RunAction together start the level over, so the
        // isGameover left set by the case before does not block this one.
        ActionMap::RunAction();
        for (const std::vector<int>& list : c.lists) ActionMap::Action(list);
        EXPECT_EQ(Take(), c.heard);
        EXPECT_EQ(Reports(), c.reports);
        EXPECT_TRUE(ActionMap::isGameover);
        if (c.branch) {
            EXPECT_EQ(PellwickHelper::Level(), 2003) << "reported at the side-story level";
        }
    }
}

// The level is not reloaded between the rounds, so the second End arrives with isGameover already
// set: it must close the bubble even though it no longer finishes the level. The same pointer
// afterwards shows that the window was hidden and kept.
TEST_F(ActionMapTest, EveryEndClosesTheBubbleWithoutDestroyingIt) {
    ASSERT_TRUE(ActionMap::Load(Level(kEnd)));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        TalkView* bubble =
            UIManager::OpenWindow<TalkView>(-1, {std::string("$Hi"), cat->transform(), 5.0f, false});
        ASSERT_NE(bubble, nullptr);
        ActionMap::Action({7});
        EXPECT_FALSE(UIManager::IsActiveWindow<TalkView>());
        EXPECT_EQ(UIManager::GetWindow<TalkView>(), bubble);
    }
}

TEST_F(ActionMapTest, AWrongAnswerCostsStaminaOnlyUnderTheStaminaRule) {
    for (int rule : {0, 1}) {
        SCOPED_TRACE(rule);
        UserData::Single();  // the stamina limits
        UserData::stamina_cooldown = rule;
        CooldownManager::CurrentStaminaCount = 3;
        ASSERT_TRUE(ActionMap::Load(Level(kFail)));
        // The first round leaves the flag set, and a Fail on an ended level is ignored. RunAction
        // is not called here, so the flag is cleared by hand.
        ActionMap::isGameover = false;
        ActionMap::Action({8});
        EXPECT_EQ(CooldownManager::CurrentStaminaCount, rule == 1 ? 2 : 3);
    }
}

TEST_F(ActionMapTest, TheEndAsksForTheRatingOrTheNotificationsAtTheirLevels) {
    struct Case {
        int level;
        bool rating, notification;
    };
    for (const Case& c : {Case{1002, true, false}, Case{1004, false, true}, Case{1003, false, false}}) {
        SCOPED_TRACE(c.level);
        // Both answers are read back from the preferences, so marks from the case before must go
        // first.
        engine::PlayerPrefs::DeleteAll();
        Map::currRoomId = c.level;
        ASSERT_TRUE(ActionMap::Load(Level(R"({"Id": 1, "n": "Begin", "act": [7]}, )" + kEnd)));
        ActionMap::RunAction();
        EXPECT_EQ(engine::PlayerPrefs::GetInt("first_rate_show"), c.rating ? 1 : 0);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("RegisterNotification"), c.notification ? 1 : 0);
    }
}

TEST_F(ActionMapTest, CameraNodesRunTheirFollowUpsOnceWhenTheirWorkEnds) {
    struct Case {
        const char* name;
        std::string node;
        float before, after;  // seconds with nothing yet, then seconds by which it has run once
        Vector3 end;
        float size;  // design view size at the end; 0: the base size the level's reading set
    };
    // The times bracket each node's end: a 2 s move has sent nothing more at 1.9 s and has run its
    // follow-up by 2.1 s. The speed 3:4 covers 6:8 in 2 s on both axes, 6 / 3 and 8 / 4. With
    // equal alphas no follow-up is expected, so that case waits 3 s and wants silence throughout.
    const Case cases[] = {
        {"move and size in time",
         R"({"Id": 2, "t": 3, "d": 2, "SourcePos": "0:0", "TargetPos": "3:4", "SourceSize": 5,
             "TargetSize": 6, "act": [9]})",
         1.9f,
         0.2f,
         {3, 4, -50},
         6},
        {"move by speed",
         R"({"Id": 2, "t": 3, "moveDriveType": 1, "Speed": "3:4", "SourcePos": "0:0", "TargetPos": "6:8",
             "act": [9]})",
         1.9f,
         0.2f,
         {6, 8, -50},
         0},
        {"fade",
         R"({"Id": 2, "t": 4, "d": 1, "SourceAlpha": 0, "TargetAlpha": 1, "act": [9]})",
         0.9f,
         0.2f,
         {0, 0, -50},
         0},
        {"fade with equal alphas",
         R"({"Id": 2, "t": 4, "d": 1, "SourceAlpha": 1, "TargetAlpha": 1, "act": [9]})",
         3,
         0,
         {0, 0, -50},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Nodes leave the camera at their target, 3:4 after the first case, so it is put back for
        // each case.
        camera->SetPos({0, 0, -50});
        ASSERT_TRUE(ActionMap::Load(Level(c.node + ", " + kRight)));
        ActionMap::Action({2});
        EXPECT_EQ(Take(), std::vector<std::string>{"Speed off"});
        Seconds(c.before);
        EXPECT_TRUE(Take().empty());
        Seconds(c.after);
        if (c.after > 0) {
            EXPECT_EQ(Take(), (std::vector<std::string>{"Speed off", "SELECT_OK"}));
        }
        // One more second, to catch a follow-up that runs twice.
        Seconds(1);
        EXPECT_TRUE(Take().empty());
        EXPECT_TRUE(Near(camera->GetPos(), c.end));
        // The expected size is in design units, which is orthographicSize times CameraSizeRate. A
        // size of 0 in the table stands for the base of 18.
        EXPECT_NEAR(camera->Mycamera()->orthographicSize * camera->CameraSizeRate, c.size ? c.size : 18,
                    1e-3f);
    }
}

// The pick is answer 0 of node 2, which leads to node 3; that one moves the actor for 0.5 s and
// then runs Fail, so 0.7 s covers both.
TEST_F(ActionMapTest, AReviveRestoresWhatThePickChangedAndOffersTheSameChoiceAgain) {
    ASSERT_TRUE(ActionMap::Load(Level(R"({"Id": 1, "n": "Begin", "act": [2]},
        {"Id": 2, "t": 2, "icons": "a#b", "act": [3, 9]},
        {"Id": 3, "t": 1, "k": "Cat", "d": 0.5, "TargetPos": "5:1", "act": [8]}, )" +
                                      kFail + ", " + kRight)));
    ActionMap::RunAction();
    Take();
    mapCamera->transform()->SetLocalPosition({1, 1, 0});

    // The wrong answer: marked at the pick, then the actor and the map camera move on.
    ActionMap::itemIndex = 0;
    // The mark has to be set before the pick's node runs, because it is what ResetToMark goes back
    // to: the actor at 0:0 and the map camera at 1:1 with size 7.
    ActionMap::BeginRecord({});
    ActionMap::Action({runner->currSelectAction->act[0]});
    mapCamera->transform()->SetLocalPosition({9, 9, 0});
    mapCamera->GetComponent<engine::Camera>()->orthographicSize = 2;
    Seconds(0.7f);
    EXPECT_TRUE(Near(cat->transform()->LocalPosition(), {5, 1, 0}));
    EXPECT_EQ(Take(), (std::vector<std::string>{"Speed off", "SELECT_ERROR"}));
    EXPECT_TRUE(ActionMap::isGameover);

    ActionMap::ResetToMark();
    EXPECT_TRUE(Near(cat->transform()->LocalPosition(), {0, 0, 0}));
    EXPECT_TRUE(Near(mapCamera->transform()->LocalPosition(), {1, 1, 0}));
    EXPECT_FLOAT_EQ(mapCamera->GetComponent<engine::Camera>()->orthographicSize, 7);
    EXPECT_FALSE(ActionMap::isGameover);
    EXPECT_TRUE(runner->relifeDic.empty());
    // The reset is announced first, then the choice is offered again with the same two answers.
    EXPECT_EQ(Take(), (std::vector<std::string>{"RESET_MARK", "Speed off", "SHOW_ACTION a b"}));
}

TEST_F(ActionMapTest, UiPositionsNeedTheStoryCameraAndTheUiRoot) {
    const Vector3 world{1, -2, 0};
    // Taken while the story camera still exists; value() throws if there is no result, so a failed
    // conversion ends the test here.
    const Vector3 expected = TalkView::WorldPosToUiPos(world).value();
    EXPECT_TRUE(Near(ActionMap::WorldPosToUiPos(world), expected));
    engine::Object::DestroyImmediate(camera->gameObject());
    EXPECT_TRUE(Near(ActionMap::WorldPosToUiPos(world), world)) << "without a story camera the point itself";
}

}  // namespace
