// The start of a play scene: the right level on stage, the first-start report of a new player, the
// editor's scene, and the frame timers.
#include "MiniFramework/GameLoad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelEngineFixture.h"
#include "MiniFramework/ActionMap.h"
#include "MiniFramework/Map.h"
#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/TimerManager.h"
#include "data/Define.h"
#include "data/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "services/PellwickHelper.h"

using MiniFramework::GllobalDelegate;
using MiniFramework::MsgHandle;

namespace {

// A minimal level with a single node, enough for the loader to find it by its index.
std::string Level(int index) {
    return "{\"index\": " + std::to_string(index) + R"(, "enties": [{"Id": 1, "n": "Begin"}]})";
}

// Levels 1001, 1003 and 2003 in an otherwise empty assets folder; a tracking client that never starts
// keeps the reports where the test reads them.
class GameLoadTest : public leveltest::LevelEngineTest {
protected:
    // With no files in the assets folder, the levels and rooms can come only from the built-in
    // resources added in SetUp.
    void Configure(engine::EngineOptions& o) override { UseEmptyAssets(o, "gameload-test-assets"); }
    void SetUp() override {
        // Must run before the tag listener is added: the base set-up installs a new message bus,
        // and a listener on the old one would hear nothing.
        LevelEngineTest::SetUp();
        engine::Resources::AddBuiltIn(
            "Map/levels", "{\"levels\": [" + Level(1001) + "," + Level(1003) + "," + Level(2003) + "]}",
            ".json");
        for (int index : {1001, 1003, 2003})
            engine::Resources::AddBuiltIn("Room/Stage" + std::to_string(index),
                                          "{\"name\": \"Stage" + std::to_string(index) + "\"}", ".json");
        MsgHandle::Instance().Add(Define::Msg::GAME_START_YK_TAG,
                                  GllobalDelegate<UserData::GameStartType>(
                                      this, [this](UserData::GameStartType type) { tags.push_back(type); }));
    }
    // The play scene's objects; its components start with the next frame.
    GameLoad* Scene(bool isEdit = false) {
        engine::GameObject* stage = engine::GameObject::New("Stage");
        root = engine::GameObject::New("SceneRoot", stage->transform())->transform();
        stage->AddComponent<Map>();
        stage->AddComponent<ActionMap>();
        GameLoad* load = stage->AddComponent<GameLoad>();
        // Set after the component is added but before a frame runs, which is in time because the
        // start reads it in the next frame.
        load->isEdit = isEdit;
        return load;
    }
    static int LevelStarts() {
        int starts = 0;
        // The comparison counts as 1 or 0, so this adds up the events with the matching key.
        for (const EventParams& event : PellwickHelper::list) starts += event.key == "levelStart";
        return starts;
    }

    engine::Transform* root = nullptr;
    std::vector<UserData::GameStartType> tags;
};

TEST_F(GameLoadTest, TheSceneStartPutsTheRightLevelOnStageAndReportsOnlyAFirstStart) {
    struct Case {
        const char* name;
        int maxUnlock;
        bool branch;
        int room;
        int firstStarts;  // first-start tags, and level-start reports from the start
    };
    // The returning player has unlocked up to 1004 but is currently on 1003. Level 1004 is not
    // among the resources, so the expected room 1003 shows that the current level decides and not
    // the highest unlocked one.
    const Case cases[] = {
        {"a new player goes into the first level", 1001, false, 1001, 1},
        {"a returning player gets the current level", 1004, false, 1003, 0},
        {"a side story gets its level", 1004, true, 2003, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserData::Single().SetMaxUnlockLevel(c.maxUnlock);
        UserData::Single().SetCurrLevel(c.maxUnlock == 1001 ? 1001 : 1003);
        ActionMap::IsInBranch = c.branch;
        // Set in all three cases, but it has an effect only while IsInBranch is true: the second
        // case still gets 1003.
        ActionMap::BranchLevelId = 2003;
        // The report queue is static and the tags belong to the fixture, so both would carry the
        // first case's entries into the later ones.
        PellwickHelper::list.clear();
        tags.clear();
        Scene();
        Frames(1);
        EXPECT_EQ(Map::currRoomId, c.room);
        // Scene() has pointed root at the new stage, so this counts the room loaded in this round.
        EXPECT_EQ(root->ChildCount(), 1);
        EXPECT_EQ(tags.size(), static_cast<size_t>(c.firstStarts));
        if (!tags.empty()) {
            EXPECT_EQ(tags[0], UserData::GameStartType::FIRST_HOME_START);
        }
        EXPECT_EQ(LevelStarts(), c.firstStarts);
        EXPECT_FALSE(ActionMap::isEdit);
    }
}

TEST_F(GameLoadTest, TheEditorSceneGetsFreshTimersAndNoLevel) {
    int fired = 0;
    // Registered before the scene exists, to show that the editor's start discards timers left
    // from earlier.
    MiniFramework::TimerManager::Ins().RegisterTimer(0.1f, 1, GllobalDelegate<>(this, [&] { ++fired; }), {});
    Scene(true);
    Frames(1);
    EXPECT_TRUE(ActionMap::isEdit);
    EXPECT_EQ(root->ChildCount(), 0);
    EXPECT_EQ(MiniFramework::TimerManager::Ins().Count(), 0u);
    // Five times the timer's 0.1 s, so a timer that had survived would have fired by now.
    Seconds(0.5f);
    EXPECT_EQ(fired, 0);
}

TEST_F(GameLoadTest, EveryFrameTicksTheTimersWithTheFrameTime) {
    Scene();
    // The scene starts in this frame, and the timer is registered after it so that nothing done
    // during the start can affect it.
    Frames(1);
    int fired = 0;
    MiniFramework::TimerManager::Ins().RegisterTimer(0.5f, 1, GllobalDelegate<>(this, [&] { ++fired; }), {});
    Seconds(0.4f);
    EXPECT_EQ(fired, 0);
    // The total is now 0.6 s, past the interval of 0.5 s, while 0.4 s was still short of it. The
    // timers therefore advance by the time of the frames.
    Seconds(0.2f);
    EXPECT_EQ(fired, 1);
}

}  // namespace
