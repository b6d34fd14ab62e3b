/*
 * Checks that fed input is held back until the next frame step takes it up, and that down and up
 * edges then last one frame while the held state stays. The tests feed changes first, step frames
 * through the fixture and only then read the queries. Key names are looked up without any frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

using InputTest = enginetest::EngineTest;

TEST_F(InputTest, EdgesLastOneFrame) {
    Input::SetMousePosition({100, 200});
    Input::SetMouseButton(0, true);
    EXPECT_FALSE(Input::GetMouseButton(0)) << "fed state shows from the next frame";
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FLOAT_EQ(Input::MousePosition().y, 200);
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::SetMouseButton(0, false);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, AClickBetweenTwoFramesIsNotLost) {
    Input::SetMouseButton(0, true);
    // Press and release both land before one frame, so that frame reports the down and the up edge
    // together instead of only the final released state.
    Input::SetMouseButton(0, false);
    Input::TapKey(KeyCode::Escape);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
}

TEST(InputNames, KeysByName) {
    EXPECT_EQ(Input::KeyFromName("Escape"), KeyCode::Escape);
    EXPECT_EQ(Input::KeyFromName("back"), KeyCode::Escape);
    EXPECT_EQ(Input::KeyFromName("a"), KeyCode::A);
    EXPECT_EQ(Input::KeyFromName("7"), KeyCode::Alpha7);
    EXPECT_EQ(Input::KeyFromName("nonsense"), KeyCode::None);
}

}  // namespace
