/*
 * Launches the game executable with different command lines and judges each run by its exit
 * status, its error text and the files it leaves in the data folder. A run that completes gives 0,
 * while an option value the game refuses gives 2 and, where checked, a message saying what was
 * expected.
 */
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

TEST_F(Headless, TheLanguageOptionShowsTheGameInThatLanguage) {
    StoreReachedLevel(1002);
    // The stored level id 1002 is shown as level 2, hence the 2 after the Japanese word.
    const std::string script = std::string("wait-active 15 UiRoot/HomeView(Clone)/ClickArea\n") +
                               "expect-text UiRoot/HomeView(Clone)/LevelTex レベル2\n";
    std::string errors;
    EXPECT_EQ(Run("--headless --language japanese --script " + Write("ja.txt", script).string(), errors), 0)
        << errors;
    EXPECT_EQ(Run("--headless --language Klingon", errors), 2);
    EXPECT_NE(errors.find("--language needs a language name"), std::string::npos) << errors;
}

}  // namespace
