/*
 * Takes the log of unsent bodies through its whole cycle: bodies are added, joined into one text
 * in the preference store, read back at the start and sent again once the network is up. The log
 * keeps its state in statics, so the fixture resets them around each test and hands the log two
 * callbacks that just record what it wants sent. The tests compare the list in memory, the stored
 * text and those recordings, and move time on by stepping frames.
 */
#include "services/YKBrokenNetworkLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/net/Network.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/EngineFixture.h"

using engine::PlayerPrefs;

namespace {

class YKBrokenNetworkLogTest : public enginetest::EngineTest {
protected:
    // Bodies the log handed back for sending, in order. A post that has just failed goes to
    // resentFailed instead, as its attempt number.
    std::vector<std::string> resent;
    std::vector<int> resentFailed;

    void SetUp() override {
        // The engine comes up before this reset and goes down after the one in TearDown, so both
        // resets run while an engine exists.
        EngineTest::SetUp();
        YKBrokenNetworkLog::ResetStatics();
    }
    void TearDown() override {
        YKBrokenNetworkLog::ResetStatics();
        EngineTest::TearDown();
    }
    void Open(const std::string& stored = "") {
        // The text must be in the store before Init, because the log takes it in while starting;
        // the frame below completes that.
        PlayerPrefs::SetString(YKBrokenNetworkLog::YKKeyName, stored);
        YKBrokenNetworkLog::Init(
            nullptr, [this](const std::string& body) { resent.push_back(body); },
            [this](const std::vector<uint8_t>&, const engine::HeaderMap&, int attempt) {
                resentFailed.push_back(attempt);
            });
        Frames(1);
    }
    static void SetOnline(bool online) {
        engine::Network::SetReachability(online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                : engine::NetworkReachability::NotReachable);
    }
    static std::string Stored() { return PlayerPrefs::GetString(YKBrokenNetworkLog::YKKeyName); }
};

TEST_F(YKBrokenNetworkLogTest, StoredTextSplitsAtEverySeparator) {
    struct Case {
        const char* stored;
        std::vector<std::string> bodies;
    };
    const Case cases[] = {
        {"", {}},
        {"a+++", {"a"}},
        {"a++++++b+++", {"a", "b"}},   // an empty body disappears
        {"{x+++y}+++", {"{x", "y}"}},  // a body holding the separator is cut
        {"a+++b", {"a", "b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(YKBrokenNetworkLog::Split(c.stored), c.bodies) << c.stored;
}

TEST_F(YKBrokenNetworkLogTest, TheOldestBodyGivesWayAtTwoThousand) {
    SetOnline(false);
    Open("old+++");
    ASSERT_EQ(YKBrokenNetworkLog::jsonList.size(), 1u);
    // One stored body and 2000 added make 2001, so exactly one has to go: "old", which leaves b0
    // in front.
    for (int i = 0; i < 2000; ++i) YKBrokenNetworkLog::AddNewLog("b" + std::to_string(i));
    YKBrokenNetworkLog::Save();
    std::vector<std::string> bodies = YKBrokenNetworkLog::Split(Stored());
    ASSERT_EQ(bodies.size(), 2000u);
    EXPECT_EQ(bodies.front(), "b0");
    EXPECT_EQ(bodies.back(), "b1999");
    EXPECT_EQ(Stored().size() - Stored().rfind("+++"), 3u);
}

TEST_F(YKBrokenNetworkLogTest, OfflineTheTextIsWrittenOnlyAfterAChangeAtMostOncePerSecond) {
    SetOnline(false);
    Open("x+++");
    // A marker planted behind the log's back: a write by the log would replace it, so finding it
    // unchanged proves there was none.
    PlayerPrefs::SetString(YKBrokenNetworkLog::YKKeyName, "untouched");
    Seconds(3);
    EXPECT_EQ(Stored(), "untouched");

    YKBrokenNetworkLog::AddNewLog("y");
    Seconds(0.9f);
    EXPECT_EQ(Stored(), "untouched");
    Seconds(0.2f);
    EXPECT_EQ(Stored(), "x+++y+++");

    YKBrokenNetworkLog::AddNewLog("z");
    // No frame is stepped between adding "z" and the check, so the pause itself must cause the
    // write.
    engine::Application::SetPause(true);
    EXPECT_EQ(Stored(), "x+++y+++z+++");
}

TEST_F(YKBrokenNetworkLogTest, ABacklogGoesBackFivePerFrameWhenTheNetworkReturns) {
    SetOnline(false);
    Open();
    for (int i = 0; i < 12; ++i) YKBrokenNetworkLog::AddNewLog(i == 3 ? "" : "e" + std::to_string(i));
    Frames(5);
    EXPECT_TRUE(resent.empty());

    SetOnline(true);
    // Twelve entries less five per frame leave 7, then 2, then none. Sent are e0, e1, e2 and e4,
    // which makes 4, then five more for 9, then the last two for 11.
    const size_t left[] = {7, 2, 0};
    const size_t sent[] = {4, 9, 11};  // the empty body counts towards the first five and is not sent
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        Frames(1);
        EXPECT_EQ(YKBrokenNetworkLog::jsonList.size(), left[frame]);
        // The store must shrink in the same frame as the list, or a restart would send bodies that
        // have already gone out.
        EXPECT_EQ(YKBrokenNetworkLog::Split(Stored()).size(), left[frame]);
        EXPECT_EQ(resent.size(), sent[frame]);
    }
    EXPECT_EQ(resent.front(), "e0");
    EXPECT_EQ(resent[3], "e4");
    EXPECT_EQ(resent.back(), "e11");
}

TEST_F(YKBrokenNetworkLogTest, AFailedPostIsDroppedRepostedOrKept) {
    SetOnline(true);
    Open();
    const std::vector<uint8_t> body{'{', '}'};
    YKBrokenNetworkLog::AddNewLog("400 Bad Request", body, {}, 0);
    EXPECT_TRUE(resentFailed.empty());
    // A failure with attempt n asks for a re-post numbered n + 1, so 0, 1 and 2 give 1, 2 and 3.
    for (int attempt = 0; attempt < YKBrokenNetworkLog::MaxResendCount; ++attempt)
        YKBrokenNetworkLog::AddNewLog("500 Internal Server Error", body, {}, attempt);
    EXPECT_EQ(resentFailed, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(YKBrokenNetworkLog::jsonList.empty());

    // Out of re-posts: kept and stored at once, and held back for a while before it goes out again.
    YKBrokenNetworkLog::AddNewLog("Couldn't connect to server", body, {}, YKBrokenNetworkLog::MaxResendCount);
    EXPECT_EQ(Stored(), "{}+++");
    // One second short of the hold nothing may go out; two more seconds pass its end by one.
    Seconds(YKBrokenNetworkLog::ResendHoldTime - 1);
    EXPECT_TRUE(resent.empty());
    Seconds(2);
    EXPECT_EQ(resent, (std::vector<std::string>{"{}"}));
}

// A stored log longer than the log keeps (written by another version, or by hand) is cut at load to the
// newest bodies, as adding cuts it; bodies that arrived before the load are newer than any stored.
TEST_F(YKBrokenNetworkLogTest, AStoredLogIsCutToTheNewestTwoThousandAtLoad) {
    // With 5000 stored, s0 to s2999 must go, so s3000 is the oldest. With 1999 stored and 3
    // arrived, the 2002 bodies lose s0 and s1.
    struct Case {
        size_t stored;
        size_t arrived;
        const char* oldestKept;
    };
    // The last: a stored body goes before any that arrived.
    const Case cases[] = {
        {2000, 0, "s0"}, {2001, 0, "s1"}, {5000, 0, "s3000"}, {1999, 3, "s2"}, {1, 2000, "a0"},
    };
    const size_t max = YKBrokenNetworkLog::SaveMaxNum;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " stored, " + std::to_string(c.arrived) + " arrived");
        // The fixture resets once per test, so without this one case's bodies would count in the
        // next.
        YKBrokenNetworkLog::ResetStatics();
        std::string stored;
        for (size_t i = 0; i < c.stored; ++i)
            stored += "s" + std::to_string(i) + YKBrokenNetworkLog::Separator;
        PlayerPrefs::SetString(YKBrokenNetworkLog::YKKeyName, stored);
        for (size_t i = 0; i < c.arrived; ++i) YKBrokenNetworkLog::AddNewLog("a" + std::to_string(i));
        engine::LogCapture log;
        YKBrokenNetworkLog::Load();
        const std::string newest =
            c.arrived ? "a" + std::to_string(c.arrived - 1) : "s" + std::to_string(c.stored - 1);
        ASSERT_EQ(YKBrokenNetworkLog::jsonList.size(), std::min(max, c.stored + c.arrived));
        EXPECT_EQ(YKBrokenNetworkLog::jsonList.front(), c.oldestKept);
        EXPECT_EQ(YKBrokenNetworkLog::jsonList.back(), newest);
        EXPECT_EQ(log.Contains(engine::LogType::Warning, "the oldest"), c.stored + c.arrived > max);
    }
}

// A save before the log's start (the first run stores its install event at once) keeps what an earlier
// run stored, ahead of the new body.
TEST_F(YKBrokenNetworkLogTest, ASaveBeforeTheStartKeepsTheStoredBodies) {
    SetOnline(false);
    PlayerPrefs::SetString(YKBrokenNetworkLog::YKKeyName, "old+++");
    YKBrokenNetworkLog::AddNewLog("install");
    // Save has to take in the stored text before writing, otherwise a list holding just "install"
    // would overwrite "old".
    YKBrokenNetworkLog::Save();
    EXPECT_EQ(Stored(), "old+++install+++");
    Open("old+++install+++");
    EXPECT_EQ(YKBrokenNetworkLog::jsonList, (std::deque<std::string>{"old", "install"}))
        << "taken in once, not again at the start";
}

}  // namespace
