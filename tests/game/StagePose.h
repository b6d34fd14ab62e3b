#pragma once
// Where the level's people and the story camera stand at a moment, to check that going back to a
// choice puts them all where they stood when it was offered.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "MiniFramework/CameraController.h"
#include "MiniFramework/Role.h"
#include "engine/core/Math.h"
#include "engine/world/Camera.h"

namespace gametest {

struct StagePose {
    std::map<std::string, engine::Vector3> roles;
    engine::Vector3 camera;
    float cameraSize = 0;

    // The stage as it stands; a level without the story camera fails the test.
    void Capture() {
        roles.clear();
        for (const auto& [key, role] : MiniFramework::Role::roles)
            if (role) roles[key] = role->transform()->Position();
        MiniFramework::CameraController* story = MiniFramework::CameraController::Instanse();
        ASSERT_TRUE(story && story->Mycamera());
        camera = story->transform()->Position();
        cameraSize = story->Mycamera()->orthographicSize;
    }

    // Every person and the camera stand as they did.
    void ExpectRestored() const {
        for (const auto& [key, pos] : roles) {
            SCOPED_TRACE(key);
            ASSERT_TRUE(MiniFramework::Role::roles[key]);
            EXPECT_LT((MiniFramework::Role::roles[key]->transform()->Position() - pos).Magnitude(), 0.01f);
        }
        MiniFramework::CameraController* story = MiniFramework::CameraController::Instanse();
        ASSERT_TRUE(story && story->Mycamera());
        EXPECT_LT((story->transform()->Position() - camera).Magnitude(), 0.01f);
        EXPECT_FLOAT_EQ(story->Mycamera()->orthographicSize, cameraSize);
    }
};

}  // namespace gametest
