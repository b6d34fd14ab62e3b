// The home screen through the executable: a returning player boots into the home scene with the home
// screen on top and nothing over it: a tap on its play button, which fails on a covered button, starts
// the level the player stands at.
#include <string>

#include "GameRun.h"

namespace {

constexpr const char* kHome = "UiRoot/HomeView(Clone)/";

class HomeScript : public e2e::GameRun {};

TEST_F(HomeScript, ARelaunchPastTheFirstLevelBootsHomeAndPlayStartsTheCurrentLevel) {
    StoreReachedLevel(1002);
    const std::string script = std::string("wait-active 15 ") + kHome + "ClickArea\n" + "run 1\n" +
                               "expect-log ====================DRESSSCENE\n" + "expect-active " + kHome +
                               "Start\n" + "expect-text " + kHome + "LevelTex LEVEL 2\n" + "tap " + kHome +
                               "ClickArea\n" + "run 2\n" + "expect-log ====================GAMESCENE\n" +
                               "wait-active 15 UiRoot/MainView(Clone)\n";
    std::string log;
    ASSERT_EQ(Run("--headless --log --script " + Write("home.txt", script).string(), log), 0) << log;
    EXPECT_EQ(Stored("currlevelId"), 1002);
    EXPECT_EQ(Count(log, "====================GAMESCENE"), 1) << log;
}

}  // namespace
