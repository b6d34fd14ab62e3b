/*
 * Calls the bridge from the game's side and checks the numbered requests it sends, the layout of
 * their payloads and how it reads the text answers. Answers are set on the scripted library before
 * the call that needs them, and ClearCalls restarts the counts between steps. Start has to come
 * before a banner is shown. PlayerPrefs outlives ResetInstance, which lets one test play two
 * launches. The reminder times and the random text pick are static functions, also tested without
 * a bridge.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "BridgeFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/data/Random.h"
#include "engine/prefs/PlayerPrefs.h"

using namespace engine;
using ARDEO::ZRNative;
using nativetest::BridgeTest;

namespace {

TEST_F(BridgeTest, BannerBeforeStartQuitsAndAfterStartSendsItsEightFields) {
    // Has to exist before the call whose error it is to catch.
    LogCapture logs;
    Bridge().ShowBanner("", '5', -2, -1);
    EXPECT_EQ(native->CountOf(12), 0);
    EXPECT_TRUE(Application::IsQuitRequested());
    EXPECT_TRUE(logs.Contains(LogType::Error, "VQUtils not started, quiting!"));

    Bridge().Start();
    Bridge().ShowBanner("", '5', -2, -1);
    Bridge().ShowBanner("", '5', -2, -2);
    auto calls = native->CallsOf(12);
    ASSERT_EQ(calls.size(), 2u);
    // Eight fields joined by commas; the empty sixth keeps its place, as the receiver could not
    // count positions otherwise. The char '5' is written as the character, not as its code 53.
    EXPECT_EQ(calls[0].param, "5,-2,-1,0,0,,0,0");
    EXPECT_EQ(calls[1].param, "5,-2,-2,0,0,,0,0");
}

TEST_F(BridgeTest, FirstRunFlagsTurnOverOnTheSecondLaunch) {
    Bridge().Start();
    // The default of 1 makes the check meaningful: 0 can come only from a stored value. It is
    // stored during the first launch already, while the running bridge goes on answering true
    // until the next one.
    EXPECT_EQ(PlayerPrefs::GetInt("isFirstRunAfterInstall2", 1), 0);
    EXPECT_TRUE(Bridge().IsFirstRunAfterInstall());
    EXPECT_EQ(native->CountOf(137), 1);  // undelivered purchases are asked for at every start

    ZRNative::ResetInstance();  // the next launch
    Bridge().Start();
    EXPECT_FALSE(Bridge().IsFirstRunAfterInstall());
    EXPECT_TRUE(Bridge().IsStarted());
}

// With adverts removed the bridge answers the interstitial question itself, so the native "1" is
// not consulted. Videos still ask with their key when the first argument is false; with true the
// answer is false despite the native "1".
TEST_F(BridgeTest, RemovedAdvertsAnswerInterstitialsWithoutAskingButStillAskForVideos) {
    native->SetAnswer(118, "1");
    native->SetAnswer(52, "1");
    EXPECT_TRUE(Bridge().IsInterstitialReady());
    Bridge().SetAdsRemoved(true);
    native->ClearCalls();
    EXPECT_FALSE(Bridge().IsInterstitialReady());
    EXPECT_EQ(native->CountOf(118), 0);
    EXPECT_TRUE(Bridge().IsRewardedVideoReady(false, "Revive"));
    EXPECT_EQ(native->LastParam(52), "Revive");
    EXPECT_FALSE(Bridge().IsRewardedVideoReady(true, "Revive"));

    native->SetAnswer(118, "true");  // only the exact texts count
    // Adverts are switched back on so that the false below comes from the text "true" not being
    // "1", and not from the removal.
    Bridge().SetAdsRemoved(false);
    EXPECT_FALSE(Bridge().IsInterstitialReady());
}

// The separator depends on the request: bars for links, photos and notifications, commas for
// ratings. Empty fields keep their separators, booleans become 1 or 0, the float 86400.0f is
// written without decimals, and a line break inside a text passes through unchanged.
TEST_F(BridgeTest, RequestsCarryTheirPayloads) {
    Bridge().OpenURL("https://example.com", true);
    Bridge().SharePhoto("/data/ShareIcon.png", "Look\nlink", "");
    Bridge().FirstTimeRating("", "Rate us", "market://x");
    Bridge().PlayUIImpactFeedback(2);
    Bridge().AddLocalNotification("See you", 86400.0f, true, "notifi.mp3");
    EXPECT_EQ(native->LastParam(1), "https://example.com|||1");
    EXPECT_EQ(native->LastParam(8), "|/data/ShareIcon.png|Look\nlink");
    EXPECT_EQ(native->LastParam(22), ",Rate us,market://x,0");
    EXPECT_EQ(native->LastParam(133), "2");
    EXPECT_EQ(native->LastParam(50), "See you|86400|1|notifi.mp3");
}

// The device id is asked with 105 first, and 112 is a fallback for an empty answer. The calls are
// cleared in between because the fallback was already used once. For 136 an answer of "N" leaves
// the key absent rather than storing 0.
TEST_F(BridgeTest, AnswersOfTheNativeSide) {
    native->SetAnswer(112, "second-id");
    EXPECT_EQ(Bridge().GetDeviceUID(), "second-id");  // 105 answered nothing
    native->SetAnswer(105, "first-id");
    native->ClearCalls();
    EXPECT_EQ(Bridge().GetDeviceUID(), "first-id");
    EXPECT_EQ(native->CountOf(112), 0);

    native->SetAnswer(136, "N");
    Bridge().SetArdeoNativeAndroidVersion(2);
    EXPECT_FALSE(PlayerPrefs::HasKey("IsNewArdeoAndroidNativeVersion"));
    native->SetAnswer(136, "Y");
    Bridge().SetArdeoNativeAndroidVersion(2);
    EXPECT_EQ(native->LastParam(136), "2");
    EXPECT_EQ(PlayerPrefs::GetInt("IsNewArdeoAndroidNativeVersion"), 1);
}

// The returned path ends in exactly one slash, whether the name was given as "Shots" or "Cache/",
// so callers can append a file name directly. IsPathExist takes a name below the data folder as
// well as a full path, even with a doubled slash.
TEST_F(BridgeTest, WritableFolderIsMadeBelowThePersistentDataFolder) {
    const std::string root = Application::PersistentDataPath();
    EXPECT_EQ(Bridge().GetWritableFolderPath(""), root + "/");
    EXPECT_EQ(Bridge().GetCachesFolderPath(""), root + "/");
    EXPECT_EQ(Bridge().GetWritableFolderPath("Shots"), root + "/Shots/");
    EXPECT_TRUE(std::filesystem::is_directory(root + "/Shots"));
    EXPECT_EQ(Bridge().GetWritableFolderPath("Cache/"), root + "/Cache/");
    EXPECT_TRUE(Bridge().IsPathExist("Shots"));
    EXPECT_TRUE(Bridge().IsPathExist(root + "//Shots"));
    EXPECT_FALSE(Bridge().IsPathExist("Missing"));
}

// The waits are seconds counted from the moment of the call, in the order in which the reminders
// are sent.
struct ReminderCase {
    const char* at;  // local time of the call
    int64_t secondsAfterMidnight;
    std::vector<int64_t> waits;
};

class ReminderCases : public ::testing::TestWithParam<ReminderCase> {};

// A multiple of 86400, so adding seconds after midnight gives the clock time directly. The
// function under test takes local seconds, hence no offset here.
constexpr int64_t kMidnight = 1710028800;  // a local midnight
constexpr int64_t H = 3600, D = 86400;

TEST_P(ReminderCases, SevenRemindersWaitUntilTheirHour) {
    const ReminderCase& c = GetParam();
    EXPECT_EQ(ZRNative::CommonNotificationWaits(kMidnight + c.secondsAfterMidnight), c.waits) << c.at;
}

// The first reminder comes a day later, or at 22:00 when called at 00:00, 05:00 or 23:30. Three
// follow at 12:00 and three at 18:00, each two days apart. From 22:30, 2 * D - 10 * H - 1800 lands
// on noon two days on. The 00:00 and 05:00 calls count their days one earlier, so 05:00 gets noon
// of the next day, D + 7 * H.
INSTANTIATE_TEST_SUITE_P(
    HoursOfDay, ReminderCases,
    ::testing::Values(
        ReminderCase{"00:00",
                     0,
                     {22 * H, D + 12 * H, 3 * D + 12 * H, 5 * D + 12 * H, 2 * D + 18 * H, 4 * D + 18 * H,
                      6 * D + 18 * H}},
        ReminderCase{"05:00",
                     5 * H,
                     {17 * H, D + 7 * H, 3 * D + 7 * H, 5 * D + 7 * H, 2 * D + 13 * H, 4 * D + 13 * H,
                      6 * D + 13 * H}},
        ReminderCase{
            "06:00",
            6 * H,
            {D, 2 * D + 6 * H, 4 * D + 6 * H, 6 * D + 6 * H, 3 * D + 12 * H, 5 * D + 12 * H, 7 * D + 12 * H}},
        ReminderCase{"12:00", 12 * H, {D, 2 * D, 4 * D, 6 * D, 3 * D + 6 * H, 5 * D + 6 * H, 7 * D + 6 * H}},
        ReminderCase{"22:30",
                     22 * H + 1800,
                     {D, 2 * D - 10 * H - 1800, 4 * D - 10 * H - 1800, 6 * D - 10 * H - 1800,
                      3 * D - 4 * H - 1800, 5 * D - 4 * H - 1800, 7 * D - 4 * H - 1800}},
        ReminderCase{"23:30",
                     23 * H + 1800,
                     {22 * H + 1800, 2 * D - 11 * H - 1800, 4 * D - 11 * H - 1800, 6 * D - 11 * H - 1800,
                      3 * D - 5 * H - 1800, 5 * D - 5 * H - 1800, 7 * D - 5 * H - 1800}}));

TEST_F(BridgeTest, CommonRemindersUseTheLocalClockAndAPickOfEachText) {
    Clock::SetLocalOffsetSeconds(8 * H);
    // The clock holds universal time, so the offset is subtracted to make it 05:00 locally;
    // forgetting either step would pick the waits of another hour.
    Clock::SetFixedUnixSeconds(kMidnight + 5 * H - 8 * H);  // 05:00 local
    Random::InitState(7);
    Bridge().AddCommonLocalNotifications("a|||b", "noon", "evening");
    auto calls = native->CallsOf(50);
    ASSERT_EQ(calls.size(), 7u);
    // Either piece of "a|||b" is accepted, so the test does not hang on the generator's sequence.
    // 61200 is 17 hours, from 05:00 to 22:00; the 111600 and 565200 below are D + 7 * H and 6 * D
    // + 13 * H.
    EXPECT_TRUE(calls[0].param == "a|61200|0|notifi.mp3" || calls[0].param == "b|61200|0|notifi.mp3")
        << calls[0].param;
    EXPECT_EQ(calls[1].param, "noon|111600|0|notifi.mp3");
    EXPECT_EQ(calls[6].param, "evening|565200|0|notifi.mp3");
}

TEST(ZRNativeRandomString, PicksAnyPieceIncludingEmptyOnes) {
    Random::InitState(1);
    std::set<std::string> seen;
    // Three bars separate the pieces and the trailing three add an empty one. With 200 draws from
    // three pieces, missing one by chance is practically ruled out, and the fixed seed makes the
    // run repeatable. A single bar does not split.
    for (int i = 0; i < 200; ++i) seen.insert(ZRNative::getRandomString("a|||b|||"));
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b", ""}));
    EXPECT_EQ(ZRNative::getRandomString("whole|text"), "whole|text");
}

}  // namespace
