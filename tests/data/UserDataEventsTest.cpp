#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "MiniFramework/ActionMap.h"
#include "MiniFramework/Map.h"
#include "MiniFramework/MsgHandle.h"
#include "data/Define.h"
#include "data/UserData.h"
#include "engine/core/Time.h"
#include "engine/platform/NativePlatform.h"
#include "engine/platform/RecordingSocialSdk.h"
#include "engine/platform/ScriptedNativeLibrary.h"
#include "engine/prefs/PlayerPrefs.h"
#include "native/NativeAction.h"
#include "native/ZRNative.h"
#include "services/FacebookEventHelper.h"
#include "services/PellwickHelper.h"
#include "services/PellwickSetting.h"
#include "services/YKBrokenNetworkLog.h"
#include "support/EngineFixture.h"

using engine::PlayerPrefs;
using MiniFramework::MsgHandle;

namespace {

constexpr int64_t kStartSeconds = 1700000000;  // 2023-11-14 22:13:20 UTC

// One tracking event as the client wrote it.
struct Sent {
    std::string action;
    int level = 0;
    std::vector<std::string> values;
};

// The real tracking client, started with no tracking host so that every event body waits in the offline
// log where the test reads it; the social SDK stand-in initialised and the social edition on.
class UserDataEventsTest : public enginetest::EngineTest {
protected:
    // Not owned: SetSocialSdk takes the object in SetUp, so treat the pointer as gone once
    // TearDown resets NativePlatform.
    engine::RecordingSocialSdk* social = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        ResetServices();
        MsgHandle::SetInstance(std::make_shared<MsgHandle>());
        UserData::Release();
        // These are static members, so they outlive UserData::Release and would carry over from an
        // earlier test.
        UserData::currType = UserData::GameStartType{0};
        UserData::CrossPos = 0;
        ARDEO::ZRNative::ResetInstance();
        auto library = std::make_unique<engine::ScriptedNativeLibrary>();
        library->SetAnswer(ARDEO::IS_MAX_SDK_INITIALIZED, "1");
        engine::NativePlatform::Set(std::move(library));
        auto sdk = std::make_unique<engine::RecordingSocialSdk>();
        social = sdk.get();
        engine::NativePlatform::SetSocialSdk(std::move(sdk));
        PellwickSetting::SetInstance(std::make_unique<PellwickSetting>());
        engine::Clock::SetFixedUnixSeconds(kStartSeconds);
        engine::Clock::SetLocalOffsetSeconds(0);

        PlayerPrefs::SetInt(PellwickHelper::INSTALL_KEY, 1);
        PellwickHelper::Init("1234", "0123456789abcdef");
        FacebookEventHelper::IsVarrowVersion = true;
        social->Init({});
        // Both services are checked only after a frame has run. A failed ASSERT in SetUp keeps the
        // test body from running.
        Frames(1);
        ASSERT_TRUE(PellwickHelper::inited);
        ASSERT_TRUE(social->IsInitialized());
        // Anything written while the services started is dropped, so tests can compare the whole
        // log.
        YKBrokenNetworkLog::jsonList.clear();
    }
    void TearDown() override {
        ResetServices();
        UserData::Release();
        ARDEO::ZRNative::ResetInstance();
        engine::NativePlatform::Reset();
        PellwickSetting::SetInstance(nullptr);
        EngineTest::TearDown();
        engine::Clock::UseSystem();
        MsgHandle::SetInstance(nullptr);
    }
    // Called at both ends of a test, because these classes keep their state in statics that a new
    // UserData would not clear.
    static void ResetServices() {
        PellwickHelper::ResetStatics();
        YKBrokenNetworkLog::ResetStatics();
        FacebookEventHelper::ResetStatics();
        ActionMap::ResetStatics();
        Map::ResetStatics();
    }

    // The events written since the last call, oldest first.
    static std::vector<Sent> TakeSent() {
        std::vector<Sent> sent;
        for (const std::string& body : YKBrokenNetworkLog::jsonList) {
            auto event = nlohmann::json::parse(body).at("events").at(0);
            Sent one{event.at("action"), event.at("level"), {}};
            // Values are numbered from v1 and reading stops at the first gap, so an event with v1
            // and v3 would yield one value.
            for (int i = 1; event.contains("v" + std::to_string(i)); ++i)
                one.values.push_back(event.at("v" + std::to_string(i)));
            sent.push_back(one);
        }
        YKBrokenNetworkLog::jsonList.clear();
        return sent;
    }
    // The social event names logged since the last call.
    std::vector<std::string> TakeSocial() {
        std::vector<std::string> names;
        for (const auto& event : social->events) names.push_back(event.name);
        social->events.clear();
        return names;
    }
    // Looks at the mark stored under the token, not at a call: 1 means the milestone has gone out.
    static bool MilestoneSent(const char* token) { return PlayerPrefs::GetInt(token) == 1; }
    // Goes through the message hub, so UserData must already exist to receive the type.
    static void StartWith(UserData::GameStartType type) {
        MsgHandle::Instance().Dispatcher(Define::Msg::GAME_START_YK_TAG, type);
    }
    static void InSideStory(int levelId) {
        ActionMap::IsInBranch = true;
        ActionMap::BranchLevelId = levelId;
    }
};

// A size mismatch returns from this helper before the loop could index past the shorter list; the
// calling test carries on after it.
void ExpectSent(const std::vector<Sent>& sent, const std::vector<Sent>& expected) {
    ASSERT_EQ(sent.size(), expected.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(expected[i].action);
        EXPECT_EQ(sent[i].action, expected[i].action);
        EXPECT_EQ(sent[i].level, expected[i].level);
        EXPECT_EQ(sent[i].values, expected[i].values);
    }
}

TEST_F(UserDataEventsTest, FirstPassOfALevelRecordsItsStartsSendsItsMilestonesAndUnlocksTheNext) {
    UserData& data = UserData::Single();
    StartWith(UserData::GameStartType::FIRST_HOME_START);
    // Three starts with no end between them count as three tries, the number that YK_LevelPass1001
    // then keeps for the first pass.
    for (int i = 0; i < 3; ++i) data.SendGameStartYk(0);
    EXPECT_EQ(data.currGameCnt, 3);
    EXPECT_TRUE(data.IsOnGame());
    engine::Clock::Advance(std::chrono::seconds(42));
    data.SeneGameEndYk(UserData::GameEndType::SUCCESS, true);

    EXPECT_FALSE(data.IsOnGame());
    EXPECT_EQ(PlayerPrefs::GetInt("YK_LevelCnt1001"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("YK_LevelPass1001"), 3);
    EXPECT_EQ(data.MaxUnlockLevel(), 1002);
    EXPECT_TRUE(MilestoneSent("wkzqvx"));
    EXPECT_FALSE(MilestoneSent("hqxjzm"));
    EXPECT_EQ(TakeSocial(), (std::vector<std::string>{"fb_mobile_level_achieved", "level_achieved_1"}));
    // The 7 goes with the FIRST_HOME_START sent above; the side-story test gets 12 for
    // BRANCH_VIEW. In levelEnd, 42 is the seconds played and 1 marks success.
    Sent start{"levelStart", 1001, {"7", "0", "1;1;1"}};
    ExpectSent(TakeSent(), {start, start, start, {"levelEnd", 1001, {"42", "1"}}});
    EXPECT_TRUE(data.IsFirstPass(1001));

    // Passing it again only reports the pass; a new start ends the first-pass state.
    data.SendGameStartYk(0);
    EXPECT_FALSE(data.IsFirstPass(1001));
    data.SeneGameEndYk(UserData::GameEndType::SUCCESS, true);
    // The pass record keeps the 3 tries of the first pass, although a fourth start came before
    // this one.
    EXPECT_EQ(PlayerPrefs::GetInt("YK_LevelPass1001"), 3);
    EXPECT_EQ(TakeSocial(), (std::vector<std::string>{"fb_mobile_level_achieved"}));
    EXPECT_EQ(TakeSent().back().action, "levelEnd");

    // A failure records nothing and unlocks nothing.
    data.SetCurrLevel(1002);
    data.SendGameStartYk(0);
    data.SeneGameEndYk(UserData::GameEndType::FAIL, false);
    EXPECT_EQ(PlayerPrefs::GetInt("YK_LevelPass1002"), 0);
    EXPECT_EQ(data.MaxUnlockLevel(), 1002);
    EXPECT_TRUE(TakeSocial().empty());
    EXPECT_EQ(TakeSent().back().values.back(), "0");
}

TEST_F(UserDataEventsTest, FirstPassCatchesUpEveryLevelMilestoneNotSentYet) {
    UserData& data = UserData::Single();
    data.SetMaxUnlockLevel(1030);
    data.SetCurrLevel(1005);
    data.SendGameStartYk(0);
    data.SeneGameEndYk(UserData::GameEndType::SUCCESS, true);
    // Level 1001 was not passed here, yet the milestone it would have sent goes out with this
    // pass. The third token stays back although 1030 is unlocked: the level passed decides, not
    // the highest unlocked one.
    EXPECT_TRUE(MilestoneSent("wkzqvx"));
    EXPECT_TRUE(MilestoneSent("hqxjzm"));
    EXPECT_FALSE(MilestoneSent("jvmqkx"));
    EXPECT_EQ(data.MaxUnlockLevel(), 1030);  // never lowered

    // 30 has an attribution milestone but no social one.
    TakeSocial();
    data.SetCurrLevel(1030);
    data.SendGameStartYk(0);
    data.SeneGameEndYk(UserData::GameEndType::SUCCESS, true);
    for (const char* token : {"jvmqkx", "zxhwqk", "kmqzxj", "xqvhjw", "vzkmhq"})
        EXPECT_TRUE(MilestoneSent(token)) << token;
    EXPECT_FALSE(MilestoneSent("qjwxzv"));
    EXPECT_EQ(TakeSocial(), (std::vector<std::string>{"fb_mobile_level_achieved"}));
    // 1030 was the highest unlocked level, so passing it unlocks the next; passing 1005 above did
    // not.
    EXPECT_EQ(data.MaxUnlockLevel(), 1031);
}

TEST_F(UserDataEventsTest, WatchCountersSendSocialMilestonesAndEachAttributionMilestoneOnce) {
    // The setter and getter are wrapped so that both counters go through the same steps. Their
    // keys and tokens differ, so the first round leaves nothing behind that the second one checks.
    struct Case {
        const char* name;
        std::function<void(UserData&, int)> set;
        std::function<int(UserData&)> get;
        const char* counterKey;
        const char* social5;
        std::vector<const char*> tokens;  // thresholds 5, 10, 20, 25, 50
    };
    const Case cases[] = {
        {"interstitial",
         [](UserData& d, int v) { d.SetWatchInter(v); },
         [](UserData& d) { return d.WatchInter(); },
         "WATCH_INTER",
         "watch_inter_5",
         {"qhvmax", "wdkqpe", "yvhqmz", "kxwqjd", "hzqvmw"}},
        {"rewarded",
         [](UserData& d, int v) { d.SetWatchReward(v); },
         [](UserData& d) { return d.WatchReward(); },
         "WATCH_REWARD",
         "watch_rewarded_5",
         {"vjqxkm", "zqmwhx", "xkvzqh", "mjxqzw", "qzkhvj"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserData& data = UserData::Single();
        c.set(data, 4);
        EXPECT_TRUE(TakeSocial().empty());
        EXPECT_FALSE(MilestoneSent(c.tokens[0]));

        // Storing the value is what sends the milestones. 4 + 1 reaches the threshold of 5, which
        // has both a social event and an attribution token.
        c.set(data, c.get(data) + 1);
        EXPECT_EQ(PlayerPrefs::GetInt(c.counterKey), 5);
        EXPECT_EQ(TakeSocial(), std::vector<std::string>{c.social5});
        EXPECT_TRUE(MilestoneSent(c.tokens[0]));
        EXPECT_FALSE(MilestoneSent(c.tokens[1]));

        c.set(data, 6);
        EXPECT_TRUE(TakeSocial().empty());

        // A jump sends every attribution milestone passed, and no social one for an unlisted value.
        c.set(data, 30);
        EXPECT_TRUE(TakeSocial().empty());
        // 30 has passed 10, 20 and 25, which are tokens 1 to 3, but not 50.
        for (int i = 1; i < 4; ++i) EXPECT_TRUE(MilestoneSent(c.tokens[i])) << c.tokens[i];
        EXPECT_FALSE(MilestoneSent(c.tokens[4]));
        EXPECT_TRUE(TakeSent().empty());  // nothing goes to the tracking service
    }
}

TEST_F(UserDataEventsTest, ClickCountersSendTheirSocialMilestoneEachTimeItIsStored) {
    UserData& data = UserData::Single();
    // No sent mark guards these events: 3 stored twice sends click_rewarded_3 twice, and 4, which
    // has no event, sends nothing.
    data.SetClickReward(3);
    data.SetClickReward(3);
    data.SetClickReward(4);
    data.SetClickInter(1);
    data.SetClickInter(2);
    EXPECT_EQ(TakeSocial(),
              (std::vector<std::string>{"click_rewarded_3", "click_rewarded_3", "click_inter_1"}));
    EXPECT_EQ(data.ClickReward(), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("CLICK_INTER"), 2);
}

TEST_F(UserDataEventsTest, TimeInTheBackgroundIsNotPlayed) {
    UserData& data = UserData::Single();
    data.SendGameStartYk(0);
    engine::Clock::Advance(std::chrono::seconds(30));
    data.OnApplicationPause(true);
    engine::Clock::Advance(std::chrono::seconds(40));
    data.OnApplicationPause(false);
    engine::Clock::Advance(std::chrono::seconds(30));
    data.SeneGameEndYk(UserData::GameEndType::FAIL, false);
    // 30 + 30 = 60 seconds; the 40 spent in the background are left out.
    EXPECT_EQ(TakeSent().back().values, (std::vector<std::string>{"60", "0"}));

    // Off a level, a stay in the background moves nothing; leaving from the win screen counts on.
    data.OnApplicationPause(true);
    engine::Clock::Advance(std::chrono::seconds(20));
    data.OnApplicationPause(false);
    // No level is running now, so the pause did not shift the start: the earlier 60 plus these 20
    // give 80. The end sent from here carries 3 instead of the 0 or 1 of a failed or won level.
    data.SendGameEndYkByResultBack();
    EXPECT_EQ(TakeSent().back().values, (std::vector<std::string>{"80", "3"}));
}

TEST_F(UserDataEventsTest, ChoicesCountUpAfterEachAnswer) {
    UserData& data = UserData::Single();
    data.SetCurrLevel(1004);
    data.SendGameStartYk(2);  // a revive replays the third choice
    TakeSent();
    data.SendChooseStartYK();
    // The end event still carries the id of its own choice and the count goes up after it, so 2
    // leads to 3 and the next end leaves 4.
    data.SendChooseEndYK(1, false);
    data.SendChooseStartYK();
    data.SendChooseEndYK(0, true);
    EXPECT_EQ(data.ChooseId(), 4);
    ExpectSent(TakeSent(), {{"chooseStart", 1004, {"2"}},
                            {"chooseEnd", 1004, {"2", "1", "0"}},
                            {"chooseStart", 1004, {"3"}},
                            {"chooseEnd", 1004, {"3", "0", "1"}}});
}

TEST_F(UserDataEventsTest, SideStoryEventsAreTaggedWithTheSideStoryLevelAndKeepNoRecords) {
    UserData& data = UserData::Single();
    data.SetCurrLevel(1007);
    // The current level stays at 1007, so events tagged 2004 must have taken their level from
    // ActionMap.
    InSideStory(2004);
    StartWith(UserData::GameStartType::BRANCH_VIEW);
    data.SendGameBranchStartYk(0);
    data.SendChooseBranchStartYK();
    data.SendChooseBranchEndYk(2, true);
    engine::Clock::Advance(std::chrono::seconds(15));
    data.SendGameBranchEndYk(UserData::GameEndType::SUCCESS, true);
    // The clock has not moved since the end before, so both report 15 seconds.
    data.SendGameBranchEndYkByResultBack();

    ExpectSent(TakeSent(), {{"levelStart", 2004, {"12", "0", "1;1;1"}},
                            {"chooseStart", 2004, {"0"}},
                            {"chooseEnd", 2004, {"0", "2", "1"}},
                            {"levelEnd", 2004, {"15", "1"}},
                            {"levelEnd", 2004, {"15", "3"}}});
    EXPECT_EQ(PellwickHelper::Level(), 2004);
    ASSERT_EQ(social->events.size(), 1u);
    EXPECT_EQ(social->events[0].name, "fb_mobile_level_achieved");
    EXPECT_EQ(*social->events[0].parameters.Find("fb_level"), "2004");
    // A side-story run leaves the try count at 0 and the highest unlocked level at 1001. The keys
    // checked below cover both its own id and the current level's.
    EXPECT_EQ(data.currGameCnt, 0);
    EXPECT_EQ(data.MaxUnlockLevel(), 1001);
    EXPECT_FALSE(PlayerPrefs::HasKey("YK_LevelCnt2004"));
    EXPECT_FALSE(PlayerPrefs::HasKey("YK_LevelPass1007"));
}

TEST_F(UserDataEventsTest, ItemRewardAndPurchaseEventsCarryTheirValuesAndTag) {
    UserData& data = UserData::Single();
    data.SetMaxUnlockLevel(1012);
    // The two levels differ so that the tag shows its source: seven of the events carry the
    // highest unlocked 1012, while premiumPopup carries 1010 - 1 = 1009.
    data.SetCurrLevel(1010);
    InSideStory(2007);
    // Only the flag is turned off again. BranchLevelId stays 2007, and the popup event reports it
    // as its second value.
    ActionMap::IsInBranch = false;  // the side-story invitation is shown from a story level
    struct Case {
        std::function<void()> report;
        Sent expected;
    };
    // Values follow the event's own order, which can differ from that of the arguments:
    // SendCrossAdsYK(9, 2) arrives as 2, 9.
    const Case cases[] = {
        {[&] { data.SendGetSkin("17", 3, UserData::SkinSource::FURNITURE); },
         {"getSkin", 1012, {"17", "3", "3"}}},
        {[&] { data.SendGetFurniture("4", 2, UserData::Furniture::RESULT); },
         {"getFurniture", 1012, {"4", "2", "1"}}},
        {[&] { data.SendSaveFurniture("9"); }, {"saveFurniture", 1012, {"9"}}},
        {[&] { data.SendDailyReward(UserData::DailyReward::GET_DOUBLE_AWARD); },
         {"dailyReward", 1012, {"3"}}},
        {[&] { data.SendIapYK(UserData::IapAction::FAIL, UserData::IapType::Gift699, "1", 2); },
         {"iap", 1012, {"2", "4", "1", "2"}}},
        {[&] { data.SendPayYK(3, "Bundle499", "499.USD"); }, {"pay", 1012, {"3", "Bundle499", "499.USD"}}},
        {[] { UserData::SendCrossAdsYK(9, 2); }, {"showCross", 1012, {"2", "9"}}},
        {[&] { data.SendGameBranchPop(UserData::BranchPopAction::CLICK_AD); },
         {"premiumPopup", 1009, {"1", "2007"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.action);
        c.report();
        ExpectSent(TakeSent(), {c.expected});
    }
    data.SendNewOutfifYK(UserData::NewOutfif::Show);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_TRUE(social->events.empty());
}

TEST_F(UserDataEventsTest, CrossPromotionWithAdsRemovedKeepsThePositionAndSendsNothing) {
    UserData::Single();
    // Written after UserData was created, so the check for removed ads has to see a value stored
    // since then.
    PlayerPrefs::SetInt("NO_ADS", 1);
    UserData::SendCrossAdsYK(4, 0);
    EXPECT_EQ(UserData::CrossPos, 4);
    EXPECT_TRUE(TakeSent().empty());
}

TEST_F(UserDataEventsTest, InstallDateIsTheLocalDateAndTime) {
    // Eight hours move 22:13:20 on 14 November to 06:13:20 on the 15th, so a date taken from UTC
    // would fail.
    engine::Clock::SetLocalOffsetSeconds(8 * 3600);
    UserData::SetInstallDate();
    EXPECT_EQ(PlayerPrefs::GetString("InstallDate"), "11/15/2023 06:13:20");
}

}  // namespace
