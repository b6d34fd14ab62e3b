#include <ostream>
#include <string>

#include "GameRun.h"

namespace {

// The game run headless on a data folder of its own, long enough for the boot to finish.
class BootTest : public e2e::GameRun {
protected:
    int Boot(const std::string& options, std::string& log) {
        return Run("--headless --seconds 6 --screen 720x1280 " + options, log);
    }
};

TEST_F(BootTest, ANewPlayerBootsOnceIntoTheFirstLevelAndAReturningOneIntoTheHome) {
    std::string log;
    ASSERT_EQ(Boot("--log", log), 0) << log;
    EXPECT_EQ(Count(log, "====================GAMESCENE"), 1) << log;
    EXPECT_EQ(Count(log, "===================="), 1) << "one scene load per boot";

    Store("MAX_UNLOCK_LEVEL", 1003);
    ASSERT_EQ(Boot("--log", log), 0) << log;
    EXPECT_EQ(Count(log, "====================DRESSSCENE"), 1) << log;
    EXPECT_EQ(Count(log, "===================="), 1);
}

// A scene asked for by name: the boot still runs, with the root that takes the native replies and the
// tracking client set up, and then goes to that scene whatever it would have chosen.
struct NamedSceneCase {
    const char* name;
    int reachedLevel;  // 0: a new player
    const char* scene;
    const char* loadLine;
};
void PrintTo(const NamedSceneCase& c, std::ostream* os) {
    *os << c.name;
}

class NamedScene : public BootTest, public ::testing::WithParamInterface<NamedSceneCase> {};

TEST_P(NamedScene, StartsAfterTheBootWithTheRootAndTheServices) {
    const NamedSceneCase& c = GetParam();
    if (c.reachedLevel) StoreReachedLevel(c.reachedLevel);
    std::string log;
    ASSERT_EQ(Boot(std::string("--log --scene ") + c.scene, log), 0) << log;
    EXPECT_EQ(Count(log, c.loadLine), 1) << log;
    EXPECT_EQ(Count(log, "===================="), 1) << "one scene load per boot\n" << log;
    // The level's base asks for a banner at once, whose reply goes to the root.
    EXPECT_EQ(Count(log, "found no such active object"), 0) << "a native reply was lost\n" << log;
    EXPECT_EQ(Count(log, "PellwickHelper.Init"), 0) << "the tracking client was not set up\n" << log;
    EXPECT_EQ(Count(log, "*** Authenticate: success"), 1) << "the boot's sign-in\n" << log;
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, NamedScene,
    ::testing::Values(NamedSceneCase{"LevelForAReturningPlayer", 1003, "GameScene",
                                     "====================GAMESCENE"},
                      NamedSceneCase{"LevelForANewPlayer", 0, "GameScene", "====================GAMESCENE"},
                      NamedSceneCase{"HomeForANewPlayer", 0, "DressScene", "====================DRESSSCENE"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BootTest, ANormalRunKeepsTheLogOff) {
    std::string log;
    ASSERT_EQ(Boot("", log), 0);
    EXPECT_EQ(Count(log, "[info]"), 0) << log;
}

}  // namespace
