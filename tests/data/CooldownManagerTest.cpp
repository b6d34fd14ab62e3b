/*
 * Checks how stamina grows with time, is spent, and survives a restart, on a clock the tests set
 * themselves. The fixture resets the manager's static state, writes stored counts and times to the
 * preferences, and counts refresh messages on a fresh bus. Start cases call Init directly, while
 * tick cases let a LogicController run frames whose hook moves the wall clock along. Define::Init
 * has to come first, as it sets the limits used here: four points at most and 120 seconds a point.
 */
#include "data/CooldownManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <memory>
#include <optional>
#include <string>

#include "MiniFramework/MsgHandle.h"
#include "data/Define.h"
#include "data/LogicController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/EngineFixture.h"

using engine::PlayerPrefs;
using MiniFramework::GllobalDelegate;
using MiniFramework::MsgHandle;

namespace {

constexpr int64_t kUtcNow = 1'700'000'000;
constexpr int64_t kOffset = 3600;  // the device is an hour ahead of UTC
// Stored times are in local seconds, so expectations build on this value: 1,700,000,000 + 3,600 =
// 1,700,003,600, which still fits an int. Using kUtcNow instead would be an hour off.
constexpr int kLocalNow = static_cast<int>(kUtcNow + kOffset);

class CooldownManagerTest : public enginetest::EngineTest {
protected:
    // The manager's fields are static and outlive a test, so they are reset here. The new bus
    // holds no listeners but the counter below, which keeps the refresh counts exact.
    void SetUp() override {
        EngineTest::SetUp();
        engine::Clock::SetFixedUnixSeconds(kUtcNow);
        engine::Clock::SetLocalOffsetSeconds(kOffset);
        Define::Init();
        CooldownManager::CurrentCheckSaveTime = 0;
        CooldownManager::NeedShowSupplementTip = false;
        MsgHandle::SetInstance(std::make_shared<MsgHandle>());
        MsgHandle::Instance().Add(Define::Msg::REFRESH_STAMINA,
                                  GllobalDelegate<>(this, [this] { ++refreshes; }));
    }
    // The bus outlives the engine's shutdown, so objects destroyed there can still reach it. It is
    // then dropped because its listener captures this fixture.
    void TearDown() override {
        EngineTest::TearDown();
        MsgHandle::SetInstance(nullptr);
    }
    // Writes the two keys that Init reads: the count, and the local second at which the running
    // interval began.
    static void Store(int count, int referenceTime) {
        PlayerPrefs::SetInt("Stamina", count);
        PlayerPrefs::SetInt("CurrentSystemTime", referenceTime);
    }
    // The ticker, with the wall clock kept in step with frame time.
    void StartTicker(float dt) {
        // The hook runs after this method has returned, so it copies dt.
        engine::Engine::AddFrameHook(engine::FramePhase::Input, [dt] {
            // Float seconds do not convert implicitly to the clock's integral duration, hence the
            // cast.
            engine::Clock::Advance(std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::duration<float>(dt)));
        });
        ticker = engine::GameObject::New("LogicController");
        ticker->AddComponent<LogicController>();
    }
    int refreshes = 0;
    engine::GameObject* ticker = nullptr;
};

// An empty optional leaves its key unwritten, which is a different start from a stored 0.
struct StartCase {
    const char* name;
    std::optional<int> storedCount;
    std::optional<int> storedSecondsAgo;  // how long before now the stored interval began
    int count;
    float addTime;
    bool supplementTip;
};

class CooldownStartTest : public CooldownManagerTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(CooldownStartTest, InitCreditsTheTimeAway) {
    const StartCase& tc = GetParam();
    if (tc.storedCount) PlayerPrefs::SetInt("Stamina", *tc.storedCount);
    // A negative storedSecondsAgo puts the stored time in the future, as after the device clock
    // was set back.
    if (tc.storedSecondsAgo) PlayerPrefs::SetInt("CurrentSystemTime", kLocalNow - *tc.storedSecondsAgo);
    CooldownManager::Init();
    EXPECT_EQ(CooldownManager::CurrentStaminaCount, tc.count);
    EXPECT_EQ(CooldownManager::CurrentAddTime, tc.addTime);
    EXPECT_EQ(CooldownManager::NeedShowSupplementTip, tc.supplementTip);
    // Init announces once, however many points it credits: ClosedWithPartPoint gains two and still
    // sends one message.
    EXPECT_EQ(refreshes, 1);
}

// The time away is divided by 120 and the remainder kept. An hour gives 30 points, capped at 4.
// Set back by 250 s, the division truncates to -2 with -10 left, so 3 becomes 1. The tip depends
// on the count after crediting: zero stored an hour ago asks for nothing, zero stored 30 s ago
// does.
INSTANTIATE_TEST_SUITE_P(
    Cases, CooldownStartTest,
    ::testing::Values(StartCase{"FreshInstallIsFull", std::nullopt, std::nullopt, 4, 0, false},
                      // 10 s grown before closing, 250 s away: 260 s = 2 points and 20 s toward the next.
                      StartCase{"ClosedWithPartPoint", 1, 260, 3, 20, false},
                      StartCase{"ClosedAnHourWhenEmpty", 0, 3600, 4, 0, false},
                      StartCase{"EmptyAtStartAsksForTheTip", 0, 30, 0, 30, true},
                      StartCase{"OneLeftAsksNothing", 1, 0, 1, 0, false},
                      // A clock set back takes points away and leaves a negative remainder.
                      StartCase{"ClockSetBack", 3, -250, 1, -10, false},
                      StartCase{"StoredCountAboveMaxIsClamped", 9, 0, 4, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct TickCase {
    const char* name;
    int startCount;
    float dt;
    int frames;
    int count;
    int refreshes;  // the one of Init included
};

class CooldownTickTest : public CooldownManagerTest, public ::testing::WithParamInterface<TickCase> {};

// The stored time drops the fraction of dt: 0.5 stores kLocalNow and 1000 stores kLocalNow + 1000.
// Either way Init finds no whole second elapsed in frame 1, so all growth comes from the ticks.
TEST_P(CooldownTickTest, TickerRegenerates) {
    const TickCase& tc = GetParam();
    // Stored as if the interval began when the ticker starts (the clock reads now + dt in frame 1).
    Store(tc.startCount, kLocalNow + static_cast<int>(tc.dt));
    StartTicker(tc.dt);
    Frames(tc.frames, tc.dt);
    EXPECT_EQ(CooldownManager::CurrentStaminaCount, tc.count);
    EXPECT_EQ(refreshes, tc.refreshes);
}

// At 0.5 s a frame, 120 s take 240 frames, so the point comes in frame 241 and not in 240. In 481
// frames two intervals pass: a full count stays at 4 but sends two messages besides Init's. A
// frame of 1000 s spans eight intervals and still gives one point.
INSTANTIATE_TEST_SUITE_P(Cases, CooldownTickTest,
                         // The ticker starts in frame 1, so a point is due in frame 1 + 120 / dt.
                         ::testing::Values(TickCase{"JustBeforeAPoint", 1, 0.5f, 240, 1, 1},
                                           TickCase{"OnePointPerInterval", 1, 0.5f, 241, 2, 2},
                                           TickCase{"FullStillAnnouncesEachInterval", 4, 0.5f, 481, 4, 3},
                                           TickCase{"LongFrameGivesOnlyOnePoint", 1, 1000, 2, 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CooldownManagerTest, SavedIntervalCarriesItsRemainderAcrossARestart) {
    Store(1, kLocalNow);
    StartTicker(0.5f);
    Frames(21, 0.5f);  // 10 s grown toward the next point
    // Frame 1 only starts the ticker, so 20 frames of 0.5 s count. Halves add up exactly in
    // binary, which allows an exact comparison.
    EXPECT_EQ(CooldownManager::CurrentAddTime, 10);
    engine::Object::DestroyImmediate(ticker);  // saves a last time
    // The saved time is the current second less the growth so far, here 10 - 10 = 0 past
    // kLocalNow. Storing the current time instead would lose those 10 s.
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentSystemTime"), kLocalNow);

    engine::Clock::Advance(std::chrono::seconds(250));  // closed for 250 s
    CooldownManager::Init();
    // From the saved start, 260 whole seconds have passed: two points on top of 1, and 20 s toward
    // the next.
    EXPECT_EQ(CooldownManager::CurrentStaminaCount, 3);
    EXPECT_EQ(CooldownManager::CurrentAddTime, 20);
}

TEST_F(CooldownManagerTest, StoresAtMostOnceASecondOfFrameTime) {
    StartTicker(0.25f);
    Frames(3, 0.25f);
    EXPECT_FALSE(PlayerPrefs::HasKey("Stamina"));  // a fresh install writes within its first second
    Frames(1, 0.25f);
    // The default of -1 tells a missing key from a stored count. Four frames of 0.25 s make the
    // full second.
    EXPECT_EQ(PlayerPrefs::GetInt("Stamina", -1), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentSystemTime"), kLocalNow + 1);  // local clock, interval start

    // A change reaches the preferences only with the next periodic save: the three frames after it
    // still read 4 from the store, and the fourth reads 3.
    CooldownManager::ChangeStaminaCount(-1);
    Frames(3, 0.25f);
    EXPECT_EQ(PlayerPrefs::GetInt("Stamina"), 4);
    Frames(1, 0.25f);
    EXPECT_EQ(PlayerPrefs::GetInt("Stamina"), 3);
}

struct ChangeCase {
    const char* name;
    int start;
    int change;
    int count;
};

class CooldownChangeTest : public CooldownManagerTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(CooldownChangeTest, ChangeIsClampedAndAnnounced) {
    const ChangeCase& tc = GetParam();
    // The count is set directly and Init is not called, so the single refresh counted below
    // belongs to the change. It is sent even when clamping leaves the count as it was.
    CooldownManager::CurrentStaminaCount = tc.start;
    CooldownManager::ChangeStaminaCount(tc.change);
    EXPECT_EQ(CooldownManager::CurrentStaminaCount, tc.count);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(CooldownManager::CheckStaminaEmpty(), tc.count == 0);
    EXPECT_EQ(CooldownManager::CheckStaminaFull(), tc.count == 4);
}

// Clamping has to hold for extreme changes: 3 + INT_MAX does not fit an int, and a wrapped
// negative sum would end at 0 instead of 4. The refill case gives 1 + 4 = 5, cut to 4.
INSTANTIATE_TEST_SUITE_P(Cases, CooldownChangeTest,
                         ::testing::Values(ChangeCase{"SpendAtZeroStaysZero", 0, -1, 0},
                                           ChangeCase{"Spend", 2, -1, 1},
                                           ChangeCase{"VideoRefillCapsAtMax", 1, 4, 4},
                                           ChangeCase{"HugeGainCapsAtMax", 3, INT_MAX, 4},
                                           ChangeCase{"HugeLossStopsAtZero", 1, INT_MIN, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CooldownManagerTest, StaminaFullFillsAndAnnounces) {
    CooldownManager::CurrentStaminaCount = 1;
    CooldownManager::StaminaFull();
    EXPECT_EQ(CooldownManager::CurrentStaminaCount, 4);
    EXPECT_EQ(refreshes, 1);
}

}  // namespace
