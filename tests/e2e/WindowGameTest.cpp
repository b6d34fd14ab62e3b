// The real game in a window, on a virtual X display: it boots into the first level and, told how long
// to run, ends by itself with a clean exit; the player's progress stays in their data folder.
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "GameRun.h"
#include "support/VirtualDisplay.h"

namespace {

namespace fs = std::filesystem;

class WindowGame : public e2e::GameRun {
protected:
    static void SetUpTestSuite() { enginetest::VirtualDisplay::Start(); }
    static void TearDownTestSuite() { enginetest::VirtualDisplay::Stop(); }
    void SetUp() override {
        if (!enginetest::VirtualDisplay::Started()) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_FALSE(enginetest::VirtualDisplay::Display().empty()) << "Xvfb did not start";
        GameRun::SetUp();
    }

    // The window on the virtual display, drawn by SDL's software renderer straight into the X window
    // (the display's GL stack does not run well under the sanitizers), silent.
    static std::string WindowEnvironment() {
        const fs::path leaks =
            fs::path(__FILE__).parent_path().parent_path() / "support" / "WindowLeaks.supp";
        const char* lsan = std::getenv("LSAN_OPTIONS");
        std::string options =
            "suppressions=" + leaks.string() + (lsan && *lsan ? std::string(":") + lsan : "");
        return "DISPLAY=" + enginetest::VirtualDisplay::Display() +
               " SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0"
               " SDL_AUDIODRIVER=dummy LSAN_OPTIONS='" +
               options + "'";
    }
};

TEST_F(WindowGame, BootsIntoTheFirstLevelAndEndsAfterTheSecondsAskedFor) {
    std::string log;
    ASSERT_EQ(Run("--log --seconds 8", log, WindowEnvironment()), 0) << log;
    EXPECT_EQ(log.find("the window did not open"), std::string::npos) << log;
    EXPECT_EQ(Count(log, "====================GAMESCENE"), 1) << log;
    EXPECT_EQ(Count(log, "===================="), 1) << "one scene load per boot\n" << log;
}

// The user's data folder of these tests: XDG_DATA_HOME points into the test's own folder.
class WindowProgress : public WindowGame {
protected:
    fs::path UserData() const { return Dir() / "xdg"; }
    fs::path GameFolder() const { return UserData() / "snoopwell"; }
    std::string Environment() const { return WindowEnvironment() + " XDG_DATA_HOME=" + UserData().string(); }
};

TEST_F(WindowProgress, APlayedLevelIsThereWhenTheGameStartsAgain) {
    const std::string answer = "UiRoot/MainView(Clone)/Actions/0";
    // Level 1001 played in the window: flour, the advert at the second choice, the rolling pin.
    const auto play = Write("play.txt", "wait-active 90 " + answer + "\ntap " + answer +
                                            "\n"
                                            "wait-active 60 DesktopAdvert/Panel\n"
                                            "wait-inactive 10 DesktopAdvert\n"
                                            "tap " +
                                            answer + "\nrun 12\n");
    std::string log;
    ASSERT_EQ(Run("--log --script " + play.string(), log, Environment(), false), 0) << log;
    EXPECT_EQ(Count(log, "====================GAMESCENE"), 1) << log;
    ASSERT_TRUE(fs::exists(GameFolder() / "prefs.db")) << "made in the user's data folder on the first run";
    EXPECT_EQ(Stored("MAX_UNLOCK_LEVEL", GameFolder()), 1002);

    ASSERT_EQ(Run("--log --seconds 8", log, Environment(), false), 0) << log;
    EXPECT_EQ(Count(log, "====================DRESSSCENE"), 1) << "past the first level, home\n" << log;
    EXPECT_EQ(Count(log, "===================="), 1) << log;
    EXPECT_EQ(Stored("MAX_UNLOCK_LEVEL", GameFolder()), 1002);
    EXPECT_EQ(Stored("isFirstRunAfterInstall", GameFolder()), 0) << "the second start of the same install";
}

// Where a run keeps its data: a named folder wins, and a headless run without one leaves the user's alone.
struct FolderCase {
    const char* name;
    const char* args;
    bool withDataDir;
    bool inUserFolder;
};
void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowDataFolder : public WindowProgress, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(WindowDataFolder, IsTheUsersOnlyForAWindowWithoutAFolderNamed) {
    const FolderCase& c = GetParam();
    std::string log;
    ASSERT_EQ(Run(c.args, log, Environment(), c.withDataDir), 0) << log;
    EXPECT_EQ(fs::exists(GameFolder() / "prefs.db"), c.inUserFolder) << log;
    EXPECT_EQ(fs::exists(DataDir() / "prefs.db"), c.withDataDir) << log;
}

INSTANTIATE_TEST_SUITE_P(Runs, WindowDataFolder,
                         ::testing::Values(FolderCase{"Window", "--seconds 1", false, true},
                                           FolderCase{"WindowWithAFolder", "--seconds 1", true, false},
                                           FolderCase{"Headless", "--headless --seconds 1", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
