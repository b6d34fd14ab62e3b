// The first level played through the executable, as a player would: started in the level scene on a
// new data folder, the answers tapped on screen, and what the game kept read back from its store file.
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

constexpr const char* kAnswer = "UiRoot/MainView(Clone)/Actions/";
constexpr const char* kFirstMark = "UiRoot/MainView(Clone)/progress/bg/ProgressItem(Clone)/SelectResultNode/";
// The play screen's haptic feedback, which only a right answer gives, as the desktop native side logs it.
constexpr const char* kRightFeedback = "Desktop native: haptic feedback 2";

class PlayLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("snoopwell-play-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Runs the level scene with the script; the exit status, and the log in `log`.
    int Play(const std::string& script, std::string& log) {
        std::ofstream(dir_ / "play.txt") << script;
        std::string cmd = std::string(SNOOPWELL_EXE) + " --headless --scene GameScene --log --data-dir " +
                          (dir_ / "data").string() + " --script " + (dir_ / "play.txt").string() +
                          " > /dev/null 2> " + (dir_ / "stderr.txt").string();
        int status = std::system(cmd.c_str());
        std::ifstream in(dir_ / "stderr.txt");
        std::ostringstream text;
        text << in.rdbuf();
        log = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A stored number of the game's store file, after the run.
    int Stored(const std::string& key) {
        EXPECT_TRUE(engine::PlayerPrefs::OpenFile((dir_ / "data" / "prefs.db").string()));
        const int value = engine::PlayerPrefs::GetInt(key);
        engine::PlayerPrefs::Close();
        return value;
    }
    static int Count(const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
            ++n;
        return n;
    }
    fs::path dir_;
};

// The waits hold with room to spare: a choice stays on screen until it is answered, and a tap on a
// choice not yet shown fails the script.
TEST_F(PlayLevelTest, RightAnswersEndTheFirstLevelAndUnlockTheNext) {
    const std::string script = std::string("# flour, then the rolling pin\n") +
                               "run 25\n"
                               "tap " +
                               kAnswer +
                               "0\n"
                               "run 3\n"
                               "expect-active " +
                               kFirstMark +
                               "Right\n"
                               "expect-log " +
                               kRightFeedback +
                               "\n"
                               "run 6\n"
                               "tap " +
                               kAnswer +
                               "0\n"
                               "run 12\n";
    std::string log;
    ASSERT_EQ(Play(script, log), 0) << log;
    EXPECT_EQ(Count(log, kRightFeedback), 2) << "both answers were right";
    EXPECT_EQ(Stored("MAX_UNLOCK_LEVEL"), 1002) << "the level's end stores the next level as unlocked";
    EXPECT_EQ(Stored("currlevelId"), 1001);
}

TEST_F(PlayLevelTest, AWrongAnswerFailsTheFirstLevelAndUnlocksNothing) {
    const std::string script = std::string("# chalk\n") +
                               "run 25\n"
                               "tap " +
                               kAnswer +
                               "1\n"
                               "run 3\n"
                               "expect-active " +
                               kFirstMark +
                               "Error\n"
                               "run 10\n";
    std::string log;
    ASSERT_EQ(Play(script, log), 0) << log;
    EXPECT_EQ(Count(log, kRightFeedback), 0);
    EXPECT_EQ(Stored("MAX_UNLOCK_LEVEL"), 1001);
}

}  // namespace
