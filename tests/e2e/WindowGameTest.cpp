// The real game in a window, on a virtual X display: it boots into the first level and, told how long
// to run, ends by itself with a clean exit.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "GameRun.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
    return false;
}

class WindowGame : public e2e::GameRun {
protected:
    // Xvfb picks a free display and writes its number to the pipe once it takes connections.
    static void SetUpTestSuite() {
        if (!OnPath("Xvfb")) return;
        int fds[2];
        if (::pipe(fds) != 0) return;
        std::string fd = std::to_string(fds[1]);
        const char* args[] = {"Xvfb",       "-displayfd", fd.c_str(), "-screen", "0",
                              "800x600x24", "-nolisten",  "tcp",      nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // The server is not ours to instrument: what is preloaded into the tests stays out of it.
        std::vector<char*> env;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0) env.push_back(*e);
        env.push_back(nullptr);
        int rc = posix_spawnp(&xvfb_, "Xvfb", &actions, nullptr, const_cast<char**>(args), env.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        std::string number;
        char ch;
        while (rc == 0 && ::read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
        ::close(fds[0]);
        if (rc != 0) xvfb_ = 0;
        started_ = xvfb_ > 0;
        if (!number.empty()) display_ = ":" + number;
    }
    static void TearDownTestSuite() {
        if (xvfb_ > 0) {
            ::kill(xvfb_, SIGTERM);
            ::waitpid(xvfb_, nullptr, 0);
        }
        xvfb_ = 0;
    }
    void SetUp() override {
        if (!started_) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_FALSE(display_.empty()) << "Xvfb did not start";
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
        return "DISPLAY=" + display_ +
               " SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0"
               " SDL_AUDIODRIVER=dummy LSAN_OPTIONS='" +
               options + "'";
    }

    static inline pid_t xvfb_ = 0;
    static inline bool started_ = false;
    static inline std::string display_;
};

TEST_F(WindowGame, BootsIntoTheFirstLevelAndEndsAfterTheSecondsAskedFor) {
    std::string log;
    ASSERT_EQ(Run("--log --seconds 8", log, WindowEnvironment()), 0) << log;
    EXPECT_EQ(log.find("the window did not open"), std::string::npos) << log;
    EXPECT_EQ(Count(log, "====================GAMESCENE"), 1) << log;
    EXPECT_EQ(Count(log, "===================="), 1) << "one scene load per boot\n" << log;
}

}  // namespace
