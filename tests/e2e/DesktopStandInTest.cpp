// What the desktop stands in for, played through the executable's scripts: the rewarded video that opens
// a third answer, and the phone's back key with its quit question.
#include <ostream>
#include <string>

#include "GameRun.h"

namespace {

constexpr const char* kActions = "UiRoot/MainView(Clone)/Actions/";

class DesktopStandIn : public e2e::GameRun {
protected:
    // The level scene for a player who has reached the level, with the script; the exit status, and the
    // log in `log`.
    int PlayLevel(int level, const std::string& script, std::string& log) {
        StoreReachedLevel(level);
        return Run("--headless --scene GameScene --log --script " + Write("play.txt", script).string(), log);
    }
    static std::string Answer(int i) { return std::string(kActions) + std::to_string(i); }
};

// Level 1003's second choice offers a third answer, the pie, behind a rewarded video; the choice also
// brings an interstitial, waited out first.
struct VideoCase {
    const char* name;
    const char* watch;  // script lines while the video's panel shows
    bool unlocked;
};
void PrintTo(const VideoCase& c, std::ostream* os) {
    *os << c.name;
}

class ThirdAnswerVideo : public DesktopStandIn, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(ThirdAnswerVideo, OpensTheThirdAnswerOnlyWhenWatchedToItsEnd) {
    const VideoCase& c = GetParam();
    const std::string script = "wait-active 90 " + Answer(1) +
                               "\n"
                               "tap " +
                               Answer(1) +  // the squirrel: right
                               "\n"
                               "wait-active 90 " +
                               Answer(2) +
                               "\n"
                               "wait-active 10 DesktopAdvert/Panel\n"
                               "expect-text DesktopAdvert/Panel/Title Advert placeholder\n"
                               "wait-inactive 10 DesktopAdvert\n"
                               "tap " +
                               Answer(2) +
                               "\n"
                               "run 0.5\n"
                               "expect-text DesktopAdvert/Panel/Title Rewarded video placeholder\n" +
                               c.watch + "wait-inactive 10 DesktopAdvert\nrun 8\n";
    std::string log;
    ASSERT_EQ(PlayLevel(1003, script, log), 0) << log;
    EXPECT_EQ(Stored("L_TO_1003_1"), c.unlocked ? 1 : 0) << "the third answer's unlock";
    EXPECT_EQ(Stored("WATCH_REWARD"), c.unlocked ? 1 : 0);
    EXPECT_EQ(Stored("WATCH_INTER"), 1) << "the interstitial of the choice was seen to its close";
    EXPECT_EQ(Count(log, "Desktop native: haptic feedback 2"), c.unlocked ? 2 : 1)
        << "only the opened pie is played as the choice's (right) answer\n"
        << log;
}

INSTANTIATE_TEST_SUITE_P(Videos, ThirdAnswerVideo,
                         ::testing::Values(VideoCase{"WatchedToItsEnd", "run 3\n", true},
                                           VideoCase{"ClosedEarly", "run 2\ntap DesktopAdvert/Panel/Close\n",
                                                     false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Escape is the phone's back key: the level's base sends it to the native side, whose stand-in asks.
struct QuitCase {
    const char* name;
    const char* answer;
    bool quits;
};
void PrintTo(const QuitCase& c, std::ostream* os) {
    *os << c.name;
}

class BackKey : public DesktopStandIn, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(BackKey, AsksWhetherToQuitAndOnlyYesQuits) {
    const QuitCase& c = GetParam();
    const std::string script = "wait-active 90 " + Answer(0) +
                               "\n"
                               "key escape\n"
                               "run 0.2\n"
                               "expect-text DesktopQuit/Box/Question Quit the game?\n"
                               "tap DesktopQuit/Box/" +
                               c.answer +
                               "\n"
                               "run 1\n"
                               "wait-inactive 1 DesktopQuit\n"
                               "tap " +
                               Answer(0) + "\nrun 3\n";
    std::string log;
    const int status = PlayLevel(1001, script, log);
    if (c.quits) {
        EXPECT_EQ(status, 1) << log;
        EXPECT_NE(log.find("line 7: the game quit before this line"), std::string::npos) << log;
    } else {
        EXPECT_EQ(status, 0) << log;
        EXPECT_EQ(Count(log, "Desktop native: haptic feedback 2"), 1) << "the level went on\n" << log;
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, BackKey,
                         ::testing::Values(QuitCase{"No", "No", false}, QuitCase{"Yes", "Yes", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
