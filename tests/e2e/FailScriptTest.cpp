// A wrong answer at the first level's second choice, played through the executable: the fail screen,
// the revive offer, a coin revive paid from the stored balance, and the same choice offered again.
#include <string>

#include "GameRun.h"

namespace {

// Seeds the store, runs one script of object paths against it, then judges the session by its exit
// status and by what the store holds afterwards. Seeding must come before Run, since the game
// reads the same file. Between the two choices the script waits for the second cell to go
// inactive; otherwise the next wait could be met by the first choice's cells still showing.
constexpr const char* kActions = "UiRoot/MainView(Clone)/Actions/";
constexpr const char* kRelife = "UiRoot/RelifeView(Clone)/";

class FailScriptTest : public e2e::GameRun {
protected:
    // Cells count from zero, so Answer(1) is the second one offered.
    static std::string Answer(int i) { return std::string(kActions) + std::to_string(i); }
};

TEST_F(FailScriptTest, ACoinReviveOffersTheFailedChoiceAgain) {
    StoreReachedLevel(1001);
    // Covers the price of 200 that the script reads off the button and leaves 250 - 200 = 50, so a
    // missing charge would show as 250.
    Store("Gold", 250);
    const std::string relife = kRelife;
    // clang-format off
    const std::string script =
        "# the first answer, right\n"
        "wait-active 90 " + Answer(0) + "\n"
        "tap " + Answer(0) + "\n"
        "wait-inactive 10 " + Answer(1) + "\n"
        "# the second answer, wrong\n"
        "wait-active 90 " + Answer(1) + "\n"
        "run 0.5\n"
        "# the interstitial of the second choice, waited out\n"
        "wait-inactive 10 DesktopAdvert\n"
        "tap " + Answer(1) + "\n"
        "wait-active 10 UiRoot/GameOverView(Clone)/btns/Reset\n"
        "expect-text UiRoot/GameOverView(Clone)/Panel/Title/Text GAME OVER\n"
        "run 2.5\n"
        "expect-active UiRoot/GameOverView(Clone)\n"
        "wait-active 2 " + relife + "Gold\n"
        "wait-inactive 1 UiRoot/GameOverView(Clone)\n"
        "expect-text " + relife + "Gold/Text 200\n"
        "screenshot " + (Dir() / "revive.png").string() + "\n"
        "tap " + relife + "Gold\n"
        "wait-inactive 3 " + relife + "Gold\n"
        "# within a few seconds: the first choice of a replay comes far later\n"
        "wait-active 3 " + Answer(1) + "\n"
        "run 0.5\n"
        "screenshot " + (Dir() / "again.png").string() + "\n";
    // clang-format on
    std::string log;
    ASSERT_EQ(Run("--headless --scene GameScene --log --script " + Write("fail.txt", script).string(), log),
              0)
        << log;
    EXPECT_EQ(Stored("Gold"), 50) << "the revive's cost, stored";
    // Failing and reviving must not move the player's reached level.
    EXPECT_EQ(Stored("MAX_UNLOCK_LEVEL"), 1001);
    EXPECT_TRUE(e2e::fs::exists(Dir() / "revive.png"));
}

}  // namespace
