// Putting levels on stage: which level an id means, its room and script by resource index, the levels
// document read once, and broken levels that leave the stage as it was.
#include "MiniFramework/Map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelEngineFixture.h"
#include "MiniFramework/ActionMap.h"
#include "MiniFramework/MainView.h"
#include "MiniFramework/MapCamera.h"
#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/Role.h"
#include "MiniFramework/UIManager.h"
#include "data/Define.h"
#include "data/UserData.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "engine/world/Camera.h"

using MiniFramework::GllobalDelegate;
using MiniFramework::MsgHandle;
using MiniFramework::Role;

namespace {

// A level whose entry reaches node 2, an answer of the given verdict ("Right" or "Fail").
std::string Level(int index, const char* verdict = "Right") {
    // Node 1 leads to node 2 through "act", so running the script ends in the verdict message that
    // the fixture records.
    return "{\"index\": " + std::to_string(index) + R"(, "enties": [{"Id": 1, "n": "Begin", "act": [2]},
        {"Id": 2, "n": ")" +
           verdict + "\"}]}";
}
std::string Room(int index) {
    // The cat's start position (1, 2) is what the reset test expects to get back, and its name is
    // the key for looking up its Role.
    return R"({"name": "Stage)" + std::to_string(index) + R"(", "children": [
        {"name": "Cat", "transform": {"position": [1, 2, 0]}, "components": [{"type": "Role"}]}]})";
}

// Levels 1001 (index 1001), 1005 (index 1074) and the side-story level 2003, with an empty assets
// folder so that only these levels, rooms and screens exist. 1001 is repeated later in the document;
// 1002 has a script but no room, 1003 a room but no script.
class MapTest : public leveltest::LevelEngineTest {
protected:
    MapTest() : LevelEngineTest(Native::None) {}

    void Configure(engine::EngineOptions& o) override { UseEmptyAssets(o, "map-test-assets"); }
    void SetUp() override {
        LevelEngineTest::SetUp();
        using engine::Resources;
        Resources::AddBuiltIn("UI/Prefab/UiRoot",
                              R"({"name": "UiRoot", "transform": {"type": "RectTransform"},
            "components": [{"type": "Canvas"}]})",
                              ".json");
        Resources::AddBuiltIn("UI/Prefab/MainView",
                              R"({"name": "MainView", "transform": {"type": "RectTransform"},
            "components": [{"type": "MainView"}]})",
                              ".json");
        // The second 1001 ends in "Fail" where the first ends in "Right", so the recorded verdict
        // tells which of the two was kept. Levels 1074 and 2003 stand after the repeat to show
        // that reading goes on past it.
        Resources::AddBuiltIn("Map/levels",
                              R"({"levels": [)" + Level(1001) + "," + Level(1002) + "," +
                                  Level(1001, "Fail") + "," + Level(1074) + "," + Level(2003) + "]}",
                              ".json");
        for (int index : {1001, 1003, 1074, 2003})
            Resources::AddBuiltIn("Room/Stage" + std::to_string(index), Room(index), ".json");

        engine::GameObject* stage = engine::GameObject::New("Stage");
        root = engine::GameObject::New("SceneRoot", stage->transform())->transform();
        map = stage->AddComponent<Map>();
        engine::GameObject::New("Runner")->AddComponent<ActionMap>();
        // Turns both verdict messages into text. The callbacks are owned by the fixture, and msg
        // is captured by value because the loop variable is gone by the time they run.
        for (Define::Msg msg : {Define::Msg::SELECT_OK, Define::Msg::SELECT_ERROR})
            MsgHandle::Instance().Add(
                msg, GllobalDelegate<>(this, [this, msg] {
                    verdicts.push_back(msg == Define::Msg::SELECT_OK ? "Right" : "Fail");
                }));
    }
    // The room on stage once this frame's destroys are done; "" for none.
    std::string OnStage() {
        // A replaced room may still hang under the root until the frame ends, so a frame must pass
        // before counting. More than one child gives a text that matches no room name, which makes
        // a leftover room fail the comparison.
        Frames(1);
        if (root->ChildCount() != 1) return root->ChildCount() == 0 ? "" : "several rooms";
        return root->GetChild(0)->gameObject()->name;
    }
    std::vector<std::string> TakeVerdicts() {
        // Swapping empties the record, so the next check sees only the verdicts that arrived after
        // this call.
        std::vector<std::string> out;
        out.swap(verdicts);
        return out;
    }

    Map* map = nullptr;
    engine::Transform* root = nullptr;
    std::vector<std::string> verdicts;
};

TEST_F(MapTest, AnIdPicksItsLevelAndTheLevelRunsAfterTheRoomHadAFrame) {
    struct Case {
        const char* name;
        bool branch;
        int id;
        int room;  // the level on stage
        const char* stage;
        int currLevel;  // the player's story level afterwards (1005 before)
    };
    // Story level 1005 uses resource index 1074, hence Stage1074 for id -1. Id 1121 lies past the
    // last story level and becomes 1001, which is also stored as the player's level. The
    // side-story level 2003 goes on stage but leaves the stored level at 1005.
    const Case cases[] = {
        {"-1 is the current level", false, -1, 1005, "Stage1074(Clone)", 1005},
        {"past the last story level the story starts again", false, 1121, 1001, "Stage1001(Clone)", 1001},
        {"side-story levels are never replaced", true, 2003, 2003, "Stage2003(Clone)", 1005},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each case, because the second one changes the stored level to 1001 and the
        // third expects 1005.
        UserData::Single().SetCurrLevel(1005);
        ActionMap::IsInBranch = c.branch;
        // With all windows closed first, an active MainView below can only come from this load.
        UIManager::CloseAllWindows(true);
        map->LoadRoom(c.id, true);
        EXPECT_TRUE(TakeVerdicts().empty()) << "not within the call";
        EXPECT_EQ(Map::currRoomId, c.room);
        EXPECT_EQ(UserData::Single().CurrLevel(), c.currLevel);
        EXPECT_TRUE(UIManager::IsActiveWindow<MainView>());
        // OnStage also advances the one frame that the script waits for. The verdict check two
        // lines down depends on it and has to stay after it.
        EXPECT_EQ(OnStage(), c.stage);
        EXPECT_NE(Role::GetRoleByLogicKey("Cat"), nullptr);
        EXPECT_EQ(TakeVerdicts(), std::vector<std::string>{"Right"});
    }
}

TEST_F(MapTest, RunItFalseShowsTheLevelAndRunsNothingUntilTheCallerStartsIt) {
    map->LoadRoom(1001, false);
    EXPECT_EQ(OnStage(), "Stage1001(Clone)");
    Frames(3);
    EXPECT_TRUE(UIManager::IsActiveWindow<MainView>());
    EXPECT_TRUE(TakeVerdicts().empty());
    // No frame passes between this call and the check, so the script must reach its verdict within
    // RunAction.
    ActionMap::RunAction();
    EXPECT_EQ(TakeVerdicts(), std::vector<std::string>{"Right"});
}

TEST_F(MapTest, TheDocumentIsReadOnceAndARepeatedIndexIsSkippedWithAnError) {
    engine::LogCapture log;
    map->LoadRoom(1001, true);
    Frames(1);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "1001")) << "the repeated level is reported";
    EXPECT_EQ(TakeVerdicts(), std::vector<std::string>{"Right"}) << "the earlier 1001 is kept";

    // Read from the table filled by the first load, not from the document again.
    *Map::JsonDic.Find("1074") =
        MiniFramework::LevelScript::LevelSource(nlohmann::ordered_json::parse(Level(1074, "Fail")));
    // The table is keyed by resource index, so id 1005 finds the entry "1074" that was just
    // swapped for one ending in "Fail". Reading the document again would bring back "Right".
    map->LoadRoom(1005, true);
    EXPECT_EQ(OnStage(), "Stage1074(Clone)") << "levels after the repeated one are still there";
    EXPECT_EQ(TakeVerdicts(), std::vector<std::string>{"Fail"});
}

TEST_F(MapTest, ABrokenLevelIsLoggedAndLeavesTheStageAsItWas) {
    struct Case {
        const char* name;
        bool branch;
        int id;
        const char* logged;
    };
    // Each row lacks one thing: 2999 has no level row, 1002 has a script without a room, and 1003
    // has a room without a script. The branch flag marks 2999 as a side-story id, which is not
    // replaced by a story level.
    const Case cases[] = {
        {"no row", true, 2999, "level 2999 has no row"},
        {"no room", false, 1002, "no room template Room/Stage1002"},
        {"no script", false, 1003, "no script for resource index 1003"},
    };
    map->LoadRoom(1001, true);
    Frames(1);
    // Drops the verdict of the good level, so that a verdict found later would have to come from a
    // broken one.
    TakeVerdicts();
    // Loading 1001 opened MainView. It is closed here so that the loop can tell whether a failed
    // load opens it again.
    UIManager::CloseAllWindows(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionMap::IsInBranch = c.branch;
        engine::LogCapture log;
        map->LoadRoom(c.id, true);
        EXPECT_TRUE(log.Contains(engine::LogType::Error, c.logged));
        EXPECT_EQ(OnStage(), "Stage1001(Clone)");
        EXPECT_EQ(Map::currRoomId, 1001);
        EXPECT_FALSE(UIManager::IsActiveWindow<MainView>());
        // A script normally starts a frame after its load, so the extra frames give a wrongly
        // queued one time to show up.
        Frames(2);
        EXPECT_TRUE(TakeVerdicts().empty());
    }
}

TEST_F(MapTest, HasStageAsksForTheRowTheRoomAndTheScriptWithoutLoggingOrPlacingAnything) {
    struct Case {
        const char* name;
        int id;
        bool present;
    };
    // There is no room or script under the number 1005 itself. That row holds only if the id is
    // first turned into index 1074, and the -1 row takes the same path through the current level.
    const Case cases[] = {
        {"all there", 1001, true},
        {"its stage by the level table", 1005, true},
        {"-1 is the current level", -1, true},
        {"no room", 1002, false},
        {"no script", 1003, false},
        {"no row", 2999, false},
    };
    UserData::Single().SetCurrLevel(1005);
    engine::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Map::HasStage(c.id), c.present);
    }
    // Looks for this one text only, so other errors logged while asking, such as the one about the
    // repeated index, do not fail the test.
    EXPECT_FALSE(log.Contains(engine::LogType::Error, "Map: level")) << "asking is not loading";
    EXPECT_EQ(OnStage(), "");
    EXPECT_FALSE(UIManager::IsActiveWindow<MainView>());
}

TEST_F(MapTest, ResetPutsActorsAndTheMapCameraBackToTheirStart) {
    engine::GameObject* lens = engine::GameObject::New("MapCamera");
    lens->AddComponent<engine::Camera>();
    // Placed before MapCamera is added, because the position at that moment is the start that
    // Reset brings back.
    lens->transform()->SetLocalPosition({3, 3, 0});
    lens->AddComponent<MapCamera>();
    map->LoadRoom(1001, false);
    Role* cat = Role::GetRoleByLogicKey("Cat");
    ASSERT_NE(cat, nullptr);
    cat->transform()->SetLocalPosition({8, 8, 0});
    lens->transform()->SetLocalPosition({9, 9, 0});
    map->Reset();
    EXPECT_EQ(cat->transform()->LocalPosition().x, 1);
    EXPECT_EQ(cat->transform()->LocalPosition().y, 2);
    EXPECT_EQ(lens->transform()->LocalPosition().x, 3);
}

TEST_F(MapTest, TheEditorPlacesTheRoomOfTheTypedNumberWithoutAScript) {
    ActionMap::isEdit = true;
    engine::Transform* placed = nullptr;
    // The callback writes to a local variable that is checked right after the call, so it must run
    // before LoadRoom returns. In edit mode the number picks the room directly, and the absent
    // script for 1003 does not stop it.
    map->LoadRoom(1003, false, [&](engine::Transform* room) { placed = room; });
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->gameObject()->name, "Stage1003(Clone)");
    EXPECT_EQ(placed->Parent(), root);
    EXPECT_EQ(Map::currRoomId, 1003);
    EXPECT_FALSE(UIManager::IsActiveWindow<MainView>());
}

}  // namespace
