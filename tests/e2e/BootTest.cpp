#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/prefs/PlayerPrefs.h"

namespace {
namespace fs = std::filesystem;

// The game run headless on a data folder of its own; what it logged is kept.
class BootTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("snoopwell-boot-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Exit status; the log in `log`.
    int Run(const std::string& options, std::string& log) {
        std::string cmd = std::string(SNOOPWELL_EXE) +
                          " --headless --seconds 6 --screen 720x1280 --data-dir " + (dir_ / "data").string() +
                          " " + options + " > /dev/null 2> " + (dir_ / "stderr.txt").string();
        int status = std::system(cmd.c_str());
        std::ifstream in(dir_ / "stderr.txt");
        std::ostringstream text;
        text << in.rdbuf();
        log = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static int Count(const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
            ++n;
        return n;
    }
    // The highest unlocked level, written into the game's store file between two runs.
    void StoreHighestLevel(int level) {
        ASSERT_TRUE(engine::PlayerPrefs::OpenFile((dir_ / "data" / "prefs.db").string()));
        engine::PlayerPrefs::SetInt("MAX_UNLOCK_LEVEL", level);
        engine::PlayerPrefs::Close();
    }
    fs::path dir_;
};

TEST_F(BootTest, ANewPlayerBootsOnceIntoTheFirstLevelAndAReturningOneIntoTheHome) {
    std::string log;
    ASSERT_EQ(Run("--log", log), 0) << log;
    EXPECT_EQ(Count(log, "====================GAMESCENE"), 1) << log;
    EXPECT_EQ(Count(log, "===================="), 1) << "one scene load per boot";

    StoreHighestLevel(1003);
    ASSERT_EQ(Run("--log", log), 0) << log;
    EXPECT_EQ(Count(log, "====================DRESSSCENE"), 1) << log;
    EXPECT_EQ(Count(log, "===================="), 1);
}

TEST_F(BootTest, ANormalRunKeepsTheLogOff) {
    std::string log;
    ASSERT_EQ(Run("", log), 0);
    EXPECT_EQ(Count(log, "[info]"), 0) << log;
}

}  // namespace
