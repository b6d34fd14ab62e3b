// A wrong answer in the first level on the shipped content, from the fail screen through the revive
// offer to each way out: revived for coins or a video (the same choice again, actors and camera at their
// marks), declined or timed out (the level from its beginning), and a wrong first answer replayed at once.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "MiniFramework/Map.h"
#include "MiniFramework/UIManager.h"
#include "data/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/GameFixture.h"
#include "game/StagePose.h"
#include "screens/GameOverView.h"
#include "screens/RelifeView.h"
#include "support/AdvertScript.h"

namespace {

// Path prefix of the opened revive window's nodes; a button's name is appended to it to form the
// path that Tap takes, such as "Gold", "Video" or "Thanks".
constexpr const char* kRelife = "UiRoot/RelifeView(Clone)/";

enum class Way { Coins, Video, Decline, TimeOut };

// One way out of the revive offer. `gold` is set before play starts and `goldAfter` is expected
// once the next choice is offered; `revives` picks which half of the test's closing checks runs.
struct WayCase {
    const char* name;
    Way way;
    int gold;
    int goldAfter;
    bool revives;
};
// Named in test output by its case name, not its bytes.
void PrintTo(const WayCase& c, std::ostream* os) {
    *os << c.name;
}

class FailFlow : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        native_ = &ScriptNative();
        UserData::Single().SetMaxUnlockLevel(1001);
        UserData::Single().SetCurrLevel(1001);
        ASSERT_TRUE(LoadScene("GameScene"));
    }
    // IsRelife is static and a revived case ends with it true, so it is cleared here or the next
    // test would start as a revive.
    void TearDown() override {
        UserData::IsRelife = false;
        GameTest::TearDown();
    }
    // A window can be found and still not be showing, so being registered, being active and having
    // its whole parent chain active are all required.
    static bool Open(const char* name) {
        BaseView* view = UIManager::Find(name);
        return view && view->IsActive && view->gameObject()->ActiveInHierarchy();
    }
    // The answers of the n-th choice offered since SetUp.
    std::vector<std::string> Offered(int n) const {
        int seen = 0;
        // The && stops at other messages, so `seen` advances on SHOW_ACTION alone. With fewer than
        // n choices the result is empty, so callers reach the choice first, or two empty lists
        // would compare equal.
        for (const BusMessage& m : Messages())
            if (m.msg == Define::Msg::SHOW_ACTION && ++seen == n) return m.answers;
        return {};
    }
    // Wrong at the n-th choice of this play; the fail screen holds three seconds, then `next` opens.
    ::testing::AssertionResult FailAt(int choice, const char* next) {
        if (!ReachChoice(choice))
            return ::testing::AssertionFailure() << "no choice " << choice << "\n" << ErrorText();
        Frames(2);
        // The second answer, index 1, is the wrong one at both choices this helper is used for;
        // index 0 is the right one.
        if (!TapAnswer(1)) return ::testing::AssertionFailure() << TapError();
        // This relies on no SELECT_ERROR having been counted before the tap, which holds because
        // each test calls FailAt once.
        if (!RunUntil([this] { return Count(Define::Msg::SELECT_ERROR) >= 1; }, 30))
            return ::testing::AssertionFailure() << "answer 1 was right\n" << ErrorText();
        if (!Open("GameOverView")) return ::testing::AssertionFailure() << "no fail screen";
        // The two waits bracket the three-second hold: at 2.9 s the fail screen must still be open
        // with no revive window, and at 2.9 + 0.2 = 3.1 s it must be gone.
        Seconds(2.9f);
        if (!Open("GameOverView") || UIManager::Find("RelifeView"))
            return ::testing::AssertionFailure() << "the fail screen held less than three seconds";
        Seconds(0.2f);
        if (Open("GameOverView")) return ::testing::AssertionFailure() << "the fail screen stayed";
        // A null `next` skips this check.
        if (next && !Open(next)) return ::testing::AssertionFailure() << next << " did not open";
        return ::testing::AssertionSuccess();
    }

    engine::ScriptedNativeLibrary* native_ = nullptr;
};

class WayOut : public FailFlow, public ::testing::WithParamInterface<WayCase> {};

// Answers the first choice right and fails the second, so a revive (back at choice 2) can be told
// from a restart (back at choice 1) by the answers offered next.
TEST_P(WayOut, EndsWithTheChoiceAgainOrTheLevelFromItsBeginning) {
    const WayCase& c = GetParam();
    UserData::Single().SetGold(c.gold);
    ASSERT_TRUE(ReachChoice(1)) << ErrorText();
    Frames(2);
    ASSERT_TRUE(TapAnswer(0));  // flour, right
    ASSERT_TRUE(ReachChoice(2)) << ErrorText();
    Frames(2);
    gametest::StagePose atPick;
    // Taken before the wrong tap, as the failure may move actors and camera; ExpectRestored
    // compares against this pose after a revive.
    ASSERT_NO_FATAL_FAILURE(atPick.Capture());

    ASSERT_TRUE(FailAt(2, "RelifeView"));
    // The coin button shows only when the price of 200 can be paid: 250 coins show it, 150 hide
    // it.
    EXPECT_EQ(UIManager::Find("RelifeView")->transform()->Find("Gold")->gameObject()->ActiveSelf(),
              c.gold >= 200);
    // Counted before leaving the offer, so that `offers` + 1 names the next choice for every way
    // out. With two choices offered so far, the wait below is for the third.
    const int offers = Count(Define::Msg::SHOW_ACTION);
    switch (c.way) {
        case Way::Coins:
            ASSERT_TRUE(Tap(std::string(kRelife) + "Gold")) << TapError();
            break;
        case Way::Video:
            // The native replies are scripted before the tap, so they are in place when the button
            // asks for the video.
            adverttest::ScriptVideo(*native_, {54, 53, 55});
            ASSERT_TRUE(Tap(std::string(kRelife) + "Video")) << TapError();
            break;
        case Way::Decline:
            Seconds(3.1f);
            ASSERT_TRUE(Tap(std::string(kRelife) + "Thanks")) << TapError();
            break;
        // Nothing is tapped; the wait of up to 40 seconds below lets the offer run out by itself.
        case Way::TimeOut:
            break;
    }
    ASSERT_TRUE(ReachChoice(offers + 1, 40)) << ErrorText();
    EXPECT_EQ(UserData::Single().Gold(), c.goldAfter);
    // The saved value is checked beside the live one, so a price taken in memory but not stored
    // would fail.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(UserData::KeyName(UserData::KEY::Gold)), c.goldAfter);
    EXPECT_EQ(UserData::IsRelife, c.revives);
    if (c.revives) {
        EXPECT_EQ(Messages().back().answers, Offered(2)) << "the failed choice is offered again";
        EXPECT_EQ(Count(Define::Msg::RESET_MARK), 1);
        ASSERT_NO_FATAL_FAILURE(atPick.ExpectRestored());
        Frames(12);
        EXPECT_FALSE(UIManager::Find("RelifeView"));
        ASSERT_TRUE(TapAnswer(0));  // the rolling pin, right this time
        // The second choice is the level's last, so one right answer after the revive must lead to
        // its end.
        EXPECT_TRUE(RunUntil([this] { return Count(Define::Msg::LEVEL_END) >= 1; }, 60)) << ErrorText();
    } else {
        EXPECT_EQ(Messages().back().answers, Offered(1)) << "the level starts again at its first choice";
        EXPECT_EQ(Count(Define::Msg::RESET_MARK), 0);
        EXPECT_EQ(UserData::Single().ChooseId(), 0);
        EXPECT_EQ(Map::currRoomId, 1001);
        EXPECT_FALSE(UIManager::Find("RelifeView"));
    }
}

// Only coins cost anything: 250 - 200 = 50. The other three keep their gold, and the two cases
// with 150 also cover the hidden coin button.
INSTANTIATE_TEST_SUITE_P(Revive, WayOut,
                         ::testing::Values(WayCase{"Coins", Way::Coins, 250, 50, true},
                                           WayCase{"Video", Way::Video, 150, 150, true},
                                           WayCase{"Decline", Way::Decline, 250, 250, false},
                                           WayCase{"TimeOut", Way::TimeOut, 150, 150, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FailFlow, AWrongFirstAnswerReplaysTheLevelWithNoReviveOffer) {
    ASSERT_TRUE(FailAt(1, "MainView"));
    EXPECT_FALSE(UIManager::Find("RelifeView"));
    // Choices are counted from SetUp, not from the replay, so number 2 is the replay's first
    // choice and must offer what number 1 did; number 3 is then the replay's second.
    ASSERT_TRUE(ReachChoice(2, 30)) << ErrorText();
    EXPECT_EQ(Offered(2), Offered(1));
    EXPECT_EQ(Count(Define::Msg::RESET_MARK), 0);
    ASSERT_TRUE(TapAnswer(0));
    ASSERT_TRUE(ReachChoice(3)) << "the replay plays on";
}

}  // namespace
