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

TEST_F(BootTest, ANormalRunKeepsTheLogOff) {
    std::string log;
    ASSERT_EQ(Boot("", log), 0);
    EXPECT_EQ(Count(log, "[info]"), 0) << log;
}

}  // namespace
