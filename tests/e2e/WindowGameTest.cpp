// The real game in a window, on a virtual X display: it boots into the first level and, told how long
// to run, ends by itself with a clean exit.
#include <cstdlib>
#include <filesystem>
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

}  // namespace
