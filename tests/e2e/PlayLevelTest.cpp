// The first level played through the executable, as a player would: started in the level scene on a
// new data folder, the answers tapped on screen, and what the game kept read back from its store file.
#include <string>

#include "GameRun.h"

namespace {

constexpr const char* kAnswer = "UiRoot/MainView(Clone)/Actions/";
constexpr const char* kFirstMark = "UiRoot/MainView(Clone)/progress/bg/ProgressItem(Clone)/SelectResultNode/";
// The play screen's haptic feedback, which only a right answer gives, as the desktop native side logs it.
constexpr const char* kRightFeedback = "Desktop native: haptic feedback 2";

class PlayLevelTest : public e2e::GameRun {
protected:
    // Runs the level scene with the script; the exit status, and the log in `log`.
    int Play(const std::string& script, std::string& log) {
        return Run("--headless --scene GameScene --log --script " + Write("play.txt", script).string(), log);
    }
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
    EXPECT_EQ(Stored("currlevelId"), 1002) << "the win screen makes the next level current";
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
