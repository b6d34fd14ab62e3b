#include <filesystem>
#include <string>

#include "GameRun.h"

namespace {

using Headless = e2e::GameRun;

TEST_F(Headless, TheGameBootsRunsAndExits) {
    std::string errors;
    EXPECT_EQ(Run("--headless --seconds 1 --screen 720x1280", errors), 0) << errors;
    EXPECT_TRUE(std::filesystem::exists(DataDir() / "prefs.db"))
        << "the preference store lives in the data folder";
    EXPECT_EQ(Run("--screen nonsense", errors), 2) << errors;
    EXPECT_EQ(Run("--headless --scene Nowhere", errors), 2);
    EXPECT_NE(errors.find("GameScene"), std::string::npos) << "a bad scene name lists the scenes: " << errors;
}

}  // namespace
