// The game left in the middle of a level, without an engine shutdown, as a test or tool that stops early
// leaves it: its screens (graphics) and their bus listeners are still alive when static destructors run.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/GameFixture.h"

namespace {

using ExitWithGameAlive = gametest::GameTest;

TEST_F(ExitWithGameAlive, LeavingInTheMiddleOfALevelExitsCleanly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Under the address sanitizer a touch of freed memory aborts the child: only a clean exit passes.
    EXPECT_EXIT(
        {
            if (!LoadScene("GameScene")) std::exit(3);
            if (!ReachChoice(1)) std::exit(4);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
