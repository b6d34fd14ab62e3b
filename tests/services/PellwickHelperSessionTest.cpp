// Sessions of the tracking client: pause, resume and midnight on the injected wall clock. The device
// stays offline, so every event can be read back from the offline log.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PellwickFixture.h"
#include "data/CooldownManager.h"
#include "engine/core/Application.h"
#include "engine/prefs/PlayerPrefs.h"

using engine::Clock;
using engine::PlayerPrefs;
using namespace std::chrono_literals;

namespace {

// Keeps the device offline for the whole test, so events end up in YKBrokenNetworkLog::jsonList
// instead of going to the server.
class PellwickHelperSessionTest : public servicestest::PellwickTest {
protected:
    void SetUp() override {
        PellwickTest::SetUp();
        SetOnline(false);
    }
    // The events stored since the last call, each as its name followed by its values.
    static std::vector<std::string> TakeEvents() {
        std::vector<std::string> events;
        for (const std::string& body : YKBrokenNetworkLog::jsonList) {
            // Reads the first entry of "events" only. The ordered parser keeps the keys in the
            // order they were written.
            nlohmann::ordered_json event = nlohmann::ordered_json::parse(body)["events"][0];
            std::string line = event["action"].get<std::string>();
            // Values are numbered from v1 without gaps, so the first missing number ends the line;
            // v1 "90.5" and v2 "3" give "background 90.5 3".
            for (int i = 1; event.contains("v" + std::to_string(i)); ++i)
                line += " " + event["v" + std::to_string(i)].get<std::string>();
            events.push_back(line);
        }
        // Emptying the list is what limits the next call to newer events.
        YKBrokenNetworkLog::jsonList.clear();
        return events;
    }
    static int SessionIndex() { return PlayerPrefs::GetInt("SessionIndex"); }
};

TEST_F(PellwickHelperSessionTest, PauseClosesTheSessionAndABreakOfAtMostAMinuteContinuesIt) {
    StartClient();
    Clock::Advance(90500ms);
    UserData::Single().afterBackgroundGameCnt = 3;
    engine::Application::SetPause(true);
    // "background" carries the length with its fraction and the count set above, while
    // "sessionRecord" carries whole seconds and the session index.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"background 90.5 3", "sessionRecord 90 0"}));
    EXPECT_EQ(UserData::Single().afterBackgroundGameCnt, 0);
    EXPECT_EQ(UserData::Single().startPauseTime, Clock::Now());  // the player data hears the pause
    EXPECT_EQ(PlayerPrefs::GetString("SessionOver"), std::to_string(Clock::UnixSeconds()));

    struct Case {
        std::chrono::seconds away;
        int newSessions;
    };
    // Exactly 60 s away still continues the session and 61 s does not. A negative break cannot be
    // measured, so it counts as a new session.
    const Case cases[] = {{60s, 0}, {61s, 1}, {-5s, 1}};  // the last: the clock was set back
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away.count());
        int before = SessionIndex();
        Clock::Advance(c.away);
        engine::Application::SetPause(false);
        EXPECT_EQ(SessionIndex(), before + c.newSessions);
        Clock::Advance(10s);
        engine::Application::SetPause(true);
        // Each return sends "login", even when the session continues, and the length is counted
        // from the return: 10 s, not the time since the first start.
        EXPECT_EQ(TakeEvents(),
                  (std::vector<std::string>{"login", "background 10 0",
                                            "sessionRecord 10 " + std::to_string(SessionIndex())}));
    }
}

TEST_F(PellwickHelperSessionTest, APauseWithinTheFirstSecondSendsNoSessionRecord) {
    StartClient();
    UserData::stamina_cooldown = 1;  // the stamina rule adds the stamina to "background"
    CooldownManager::CurrentStaminaCount = 2;
    Clock::Advance(500ms);
    engine::Application::SetPause(true);
    // Half a second is zero whole seconds, so only "background" is sent, with the stamina 2 as its
    // third value.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"background 0.5 0 2"}));
}

TEST_F(PellwickHelperSessionTest, MidnightReportsTheDayAndBeginsANewSession) {
    const int64_t offset = 8 * 3600;
    Clock::SetLocalOffsetSeconds(offset);
    // 23:59:57.5 local time.
    const int64_t localMidnight = (servicestest::kStartSeconds + offset) / 86400 * 86400 + 86400;
    Clock::SetFixed(Clock::TimePoint(std::chrono::seconds(localMidnight - offset)) - 2500ms);
    ClockFollowsFrames();
    StartClient();
    // The start has already used up a frame, so at midnight the session is slightly under 3 s long
    // (0.5 s before now and the rest of the 2.5 s). That is why "background" is matched by its
    // prefix and "sessionRecord" says 2.
    Client().sessionStartTime = Clock::Now() - 500ms;
    // Discards whatever the start itself stored.
    TakeEvents();
    Seconds(3.2f);
    std::vector<std::string> events = TakeEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].rfind("background 2.", 0), 0u) << events[0];
    EXPECT_EQ(events[1], "sessionRecord 2 0");
    EXPECT_EQ(events[2], "login");
    EXPECT_EQ(SessionIndex(), 1);
    // Midnight must be reported once, not again on the frames after it.
    Seconds(5);
    EXPECT_TRUE(TakeEvents().empty());
}

}  // namespace
