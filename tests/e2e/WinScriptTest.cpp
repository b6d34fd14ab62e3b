// The level loop played through the executable by taps, as a player plays it: the first story's three
// levels from the boot to the home scene, and the win's doubling for the desktop's rewarded video.
#include <ostream>
#include <string>
#include <vector>

#include "GameRun.h"

namespace {

// Path prefix of the win screen; button names are appended to it.
constexpr const char* kWin = "UiRoot/ResultBView(Clone)/";

class WinScript : public e2e::GameRun {
protected:
    // Lines that wait for the win screen's buttons, past the win's interstitial.
    static std::string WaitForTheWin() {
        // The order matters: the Double button shows that the win screen is up, the advert over it
        // must then go, and only after that is Continue waited for, so that a following tap finds
        // it uncovered.
        return std::string("wait-active 90 ") + kWin + "btns/Double\n" + "wait-inactive 15 DesktopAdvert\n" +
               "wait-active 10 " + kWin + "btns/Continue\n";
    }
    int Play(const std::string& options, const std::string& script, std::string& log) {
        return Run("--headless --log " + options + " --script " + Write("play.txt", script).string(), log);
    }
};

TEST_F(WinScript, TheFirstStoryPlayedFromTheBootEndsInTheHomeScene) {
    // Each list gives, choice by choice, the index of the answer to tap: {1, 0} takes the second
    // answer, then the first. On level 1003 the tip view comes up over the win, so it is declined
    // before Continue is tapped.
    std::string script = "# 1001: flour, then the rolling pin\n" + Answers({0, 0}) + WaitForTheWin() +
                         "tap " + kWin + "btns/Continue\n" + "# 1002\n" + Answers({1, 0}) + WaitForTheWin() +
                         "tap " + kWin + "btns/Continue\n" + "# 1003, whose client tips first\n" +
                         Answers({1, 1}) + WaitForTheWin() +
                         "wait-active 5 UiRoot/RemunerationView(Clone)/btns/NoThanks\n" +
                         "tap UiRoot/RemunerationView(Clone)/btns/NoThanks\n" + "run 0.5\n" + "tap " + kWin +
                         "btns/Continue\n" + "run 2\n" + "expect-log ====================DRESSSCENE\n";
    std::string log;
    ASSERT_EQ(Play("", script, log), 0) << log;
    // The log names the scene at each load, so one mention across three levels means that Continue
    // did not load it again.
    EXPECT_EQ(Count(log, "====================GAMESCENE"), 1) << "the levels follow each other in place\n"
                                                              << log;
    EXPECT_EQ(Stored("currlevelId"), 1004);
    EXPECT_EQ(Stored("MAX_UNLOCK_LEVEL"), 1004);
    // 3 * 50 = 150, so the declined tip added nothing.
    EXPECT_EQ(Stored("Gold"), 150) << "three wins of 50";
}

// One way of treating the rewarded video, and the gold the store must hold afterwards.
struct DoubleCase {
    const char* name;
    const char* watch;  // script lines while the video's panel shows
    int gold;
};
// Found by GoogleTest through the argument's type, so a failure prints the case name instead of
// raw bytes.
void PrintTo(const DoubleCase& c, std::ostream* os) {
    *os << c.name;
}

class DoubleVideo : public WinScript, public ::testing::WithParamInterface<DoubleCase> {};

TEST_P(DoubleVideo, PaysFourTimesOnlyForAVideoWatchedToItsEnd) {
    const DoubleCase& c = GetParam();
    // The watch lines go between the check that the video's panel is up and the wait for it to
    // close, so they alone decide whether the reward is earned. The last run gives the game time
    // to pay before it exits.
    const std::string script = Answers({0, 0}) + WaitForTheWin() + "tap " + kWin + "btns/Double\n" +
                               "run 0.5\n" +
                               "expect-text DesktopAdvert/Panel/Title Rewarded video placeholder\n" +
                               c.watch + "wait-inactive 10 DesktopAdvert\n" + "run 2\n";
    std::string log;
    ASSERT_EQ(Play("--scene GameScene", script, log), 0) << log;
    EXPECT_EQ(Stored("Gold"), c.gold);
    // The flag goes with the payout: a full watch stores 4 * 50 = 200 gold and 1, an early close
    // leaves the plain 50 and 0.
    EXPECT_EQ(Stored("WATCH_REWARD"), c.gold == 200 ? 1 : 0);
}

// Three seconds see the video through to its end; the other case closes it after two. The names
// become part of the test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Videos, DoubleVideo,
                         ::testing::Values(DoubleCase{"WatchedToItsEnd", "run 3\n", 200},
                                           DoubleCase{"ClosedEarly", "run 2\ntap DesktopAdvert/Panel/Close\n",
                                                      50}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
