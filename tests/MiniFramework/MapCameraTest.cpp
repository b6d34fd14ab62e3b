/*
 * Moves and zooms one camera object that carries both MapCamera and CameraController, then checks
 * what each restore call brings back. Mark and ResetToMark carry position and zoom, Reset carries
 * the position alone, and ResetPos on the story camera carries both. The steps build on each
 * other, so their order matters.
 */
#include "MiniFramework/MapCamera.h"

#include <gtest/gtest.h>

#include "MiniFramework/CameraController.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vector3;

class MapCameraTest : public enginetest::EngineTest {};

// A revive puts the map camera back to where the answer was picked; a restart puts the story camera
// back to its start view.
TEST_F(MapCameraTest, ReviveRestoresTheMarkAndRestartRestoresTheStartView) {
    engine::GameObject* go = engine::GameObject::New("StoryCamera");
    engine::Camera* camera = go->AddComponent<engine::Camera>();
    camera->orthographicSize = 18;
    go->transform()->SetLocalPosition({0, 0, -50});
    MapCamera* map = go->AddComponent<MapCamera>();
    auto* story = go->AddComponent<MiniFramework::CameraController>();
    EXPECT_EQ(MapCamera::Ins.Get(), map);

    go->transform()->SetLocalPosition({3, 4, -50});
    camera->orthographicSize = 12;
    map->Mark();
    go->transform()->SetLocalPosition({-8, 1, -50});
    camera->orthographicSize = 30;
    map->ResetToMark();
    EXPECT_EQ(go->transform()->LocalPosition(), Vector3(3, 4, -50));
    EXPECT_FLOAT_EQ(camera->orthographicSize, 12);

    map->Follow({1, 1, 0});
    // Follow shifts the camera by the given offset: (3, 4) plus (1, 1) is (4, 5), with z still at
    // -50.
    EXPECT_EQ(go->transform()->LocalPosition(), Vector3(4, 5, -50));
    map->Reset();
    EXPECT_EQ(go->transform()->LocalPosition(), Vector3(0, 0, -50));
    EXPECT_FLOAT_EQ(camera->orthographicSize, 12) << "Reset moves only";

    go->transform()->SetLocalPosition({5, 5, -50});
    story->ResetPos();
    EXPECT_EQ(go->transform()->LocalPosition(), Vector3(0, 0, -50));
    // The size comes from the start value 18 divided by the rate, not from the 12 that was marked.
    EXPECT_FLOAT_EQ(camera->orthographicSize, 18 / story->CameraSizeRate);
}

}  // namespace
