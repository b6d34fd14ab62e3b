// The level scene as the game loads it, on the shipped assets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MiniFramework/ActionMap.h"
#include "MiniFramework/CameraController.h"
#include "MiniFramework/MainView.h"
#include "MiniFramework/Map.h"
#include "MiniFramework/MapCamera.h"
#include "MiniFramework/UIManager.h"
#include "engine/core/GameObject.h"
#include "engine/world/Camera.h"
#include "game/GameFixture.h"

namespace {

using GameSceneTest = gametest::GameTest;

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The pictures are drawn after the content is written, and a missing one only logs; anything else
// logged as an error is a fault of the scene, the code or the content.
bool IsMissingPicture(const std::string& e) {
    if (e.starts_with("Resources.Load<Sprite>") || e.starts_with("Resources.Load<Texture2D>"))
        return e.find("there is no resource") != std::string::npos;
    return (e.starts_with("Field 'sprite'") || e.starts_with("Field 'texture'")) &&
           e.find("no asset of the field's type") != std::string::npos;
}

std::vector<std::string> ErrorsBesidesMissingPictures(const std::vector<std::string>& errors) {
    std::vector<std::string> left;
    for (const std::string& e : errors)
        if (!IsMissingPicture(e)) left.push_back(e);
    return left;
}

TEST_F(GameSceneTest, HoldsTheRunnerTheMapAndTheStoryCamera) {
    ASSERT_TRUE(LoadScene("GameScene"));

    ASSERT_TRUE(ActionMap::Ins);
    Map* map = Map::Ins.Get();
    ASSERT_NE(map, nullptr);
    // Rooms go under the map's own child, and the runner finds the same object by its tag.
    ASSERT_TRUE(map->sceneRoot);
    EXPECT_EQ(map->sceneRoot->gameObject()->Tag(), "SceneRoot");
    EXPECT_EQ(ActionMap::SceneRoot(), map->sceneRoot.Get());

    MiniFramework::CameraController* story = MiniFramework::CameraController::Instanse();
    ASSERT_NE(story, nullptr);
    ASSERT_NE(story->Mycamera(), nullptr);
    EXPECT_TRUE(story->Mycamera()->orthographic);
    EXPECT_EQ(engine::Camera::Main(), story->Mycamera());
    // The revive's mark must be taken of the camera the runner moves.
    ASSERT_TRUE(MapCamera::Ins);
    EXPECT_EQ(MapCamera::Ins->gameObject(), story->gameObject());
    EXPECT_FLOAT_EQ(story->SourcePos.z, MiniFramework::CameraController::kNodeDepth);
}

// Waits for the first level's content (assets/Map/levels.json, assets/Room/Stage1001.json) and the
// play screen's template (assets/UI/Prefab/MainView.json): until they land it fails on what is missing.
TEST_F(GameSceneTest, PutsTheFirstLevelOnStageWithoutAnError) {
    ASSERT_TRUE(LoadScene("GameScene"));
    Frames(2);

    EXPECT_EQ(Lines(ErrorsBesidesMissingPictures(LoggedErrors())), "");
    Map* map = Map::Ins.Get();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->sceneRoot);
    EXPECT_EQ(map->sceneRoot->ChildCount(), 1) << "the room of level 1001 under SceneRoot";
    EXPECT_EQ(Map::currRoomId, 1001);
    EXPECT_TRUE(UIManager::IsActiveWindow<MainView>());
}

// Waits for the same content: the first level plays, speaking, up to its first choice.
TEST_F(GameSceneTest, TheFirstLevelSpeaksAndReachesItsFirstChoice) {
    ASSERT_TRUE(LoadScene("GameScene"));
    ASSERT_TRUE(RunUntil([this] { return Count(Define::Msg::SHOW_ACTION) > 0; }, 60))
        << "no choice within a minute of play\n"
        << Lines(LoggedErrors());

    EXPECT_FALSE(BubbleTexts().empty()) << "the story spoke before its first choice";
    EXPECT_GE(Messages().front().answers.size(), 2u);
    EXPECT_EQ(Count(Define::Msg::SELECT_ERROR), 0);
    EXPECT_EQ(Count(Define::Msg::LEVEL_END), 0);
    EXPECT_EQ(Lines(ErrorsBesidesMissingPictures(LoggedErrors())), "");
}

}  // namespace
