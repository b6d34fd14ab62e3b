/*
 * Drives the saved side of the game's economy and progress through UserData: coins, stories, side
 * stories, outfit draws, sign-in and tutorial flags. The base fixture puts a new message hub and a
 * fixed clock in place before a test asks for the single UserData. Tests stage an older store by
 * writing raw PlayerPrefs keys, or change state through UserData and read the keys back. Releasing
 * and recreating the instance tells what was stored from what was only held in memory.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "MiniFramework/MsgHandle.h"
#include "data/Branch.h"
#include "data/Define.h"
#include "data/UserData.h"
#include "data/tables/CommonTemplate.h"
#include "data/tables/DressUpItemTemplate.h"
#include "data/tables/FurnitureTemplate.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/data/NumberText.h"
#include "engine/data/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/EngineFixture.h"

using engine::PlayerPrefs;
using MiniFramework::MsgHandle;

namespace {

// 2024-03-10 12:00:00 UTC.
constexpr int64_t kNoon = 1710072000;
constexpr int64_t kDay = 86400;

class UserDataEconomyTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MsgHandle::SetInstance(std::make_shared<MsgHandle>());
        UserData::Release();
        engine::Clock::SetFixedUnixSeconds(kNoon);
        engine::Clock::SetLocalOffsetSeconds(0);
    }
    // UserData goes while the hub it was created with is still installed. Handing the clock back
    // keeps the fixed time from reaching tests in other fixtures.
    void TearDown() override {
        UserData::Release();
        engine::Clock::UseSystem();
        MsgHandle::SetInstance(nullptr);
        EngineTest::TearDown();
    }
    static UserData& Data() { return UserData::Single(); }
    // A new run over the same store.
    static UserData& Restart() {
        UserData::Release();
        return UserData::Single();
    }
};

// Each movement through the balance, with the amount its source gives.
TEST_F(UserDataEconomyTest, CoinMovementsUseTheGameAmountsAndAreStored) {
    UserData& data = Data();
    int tips = 0;
    ASSERT_TRUE(engine::NumberText::TryParseInt(CommonTemplate::Tem("Tips_gold")->Value, tips));
    struct Movement {
        const char* name;
        int amount;
        int expected;
    };
    // The expected column pins the game's own constants. A video pays only the part above the
    // amount already given: with 50 for a level and Video_Double at 4, it adds 50 * 3 = 150.
    const Movement movements[] = {
        {"level won", Define::Pass_level_gold, 50},
        {"level reward video", Define::Pass_level_gold * (Define::Video_Double - 1), 150},
        {"side story won", Define::Pass_Premiumlevel_gold, 150},
        {"side story reward video", Define::Pass_Premiumlevel_gold * (Define::Video_Double - 1), 450},
        {"tip bonus", tips, 600},
        {"furniture 1 bought", -FurnitureTemplate::Tem(1)->BuyPrice, -150},
        {"outfit 5 bought", -DressUpItemTemplate::Tem(5)->productPrice, -100},
        {"revive", -Define::Relive_cost, -200},
    };
    int balance = data.Gold();
    EXPECT_EQ(balance, 0);
    // The running sum is kept apart from UserData, so a lost or doubled write shows at the end.
    // The movements add up to 950, and the 1000 taken after them leaves -50.
    for (const Movement& m : movements) {
        EXPECT_EQ(m.amount, m.expected) << m.name;
        balance += m.amount;
        data.SetGold(data.Gold() + m.amount);
    }
    // Nothing here bounds the balance; the screens check it before they subtract.
    data.SetGold(data.Gold() - 1000);
    balance -= 1000;
    EXPECT_EQ(Restart().Gold(), balance);
    EXPECT_LT(balance, 0);
}

struct StoryCase {
    int level;
    int story;
    bool lastInStory;
    bool endsAStory;
    bool logsError;
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const StoryCase& c, std::ostream* os) {
    *os << c.level;
}

class UserDataStoryTest : public UserDataEconomyTest, public ::testing::WithParamInterface<StoryCase> {};

TEST_P(UserDataStoryTest, LevelsFindTheirStory) {
    const StoryCase& tc = GetParam();
    engine::LogCapture log;
    EXPECT_EQ(Data().GetStoryIndexByLevel(tc.level), tc.story);
    EXPECT_EQ(Data().CheckIsLastLevelInStory(tc.level), tc.lastInStory);
    EXPECT_EQ(Data().CheckIsLastLevelInCurrentStory(tc.level), tc.endsAStory);
    EXPECT_EQ(log.Contains(engine::LogType::Error,
                           "错误，当前关卡为" + std::to_string(tc.level) + ",无法找到对应故事序号！！！"),
              tc.logsError);
}

// The rows fit 40 stories of three levels each, counted from 1001: (1004 - 1001) / 3 + 1 = 2, and
// (1119 - 1001) / 3 + 1 = 40 in whole numbers.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserDataStoryTest,
    ::testing::Values(StoryCase{1001, 1, false, false, false}, StoryCase{1003, 1, true, true, false},
                      StoryCase{1004, 2, false, false, false}, StoryCase{1119, 40, false, false, false},
                      StoryCase{1120, 40, true, true, false},
                      // Outside every story: compared with story 1's last level.
                      StoryCase{999, 0, false, false, true}, StoryCase{2001, 0, false, false, true}));

TEST_F(UserDataEconomyTest, ReplayListRemovesClearsAndRefillsAndIsStored) {
    UserData& data = Data();
    ASSERT_EQ(data.GetRandomStoryList().size(), 40u);
    data.RemoveRandomStory(7);
    EXPECT_FALSE(data.CheckInHaveRandomStory(7));
    EXPECT_TRUE(data.CheckInHaveRandomStory(8));
    std::string stored = PlayerPrefs::GetString("HaveRandomStoryJson");
    EXPECT_EQ(stored.find(",7,"), std::string::npos);

    // A second removal neither changes nor stores anything.
    PlayerPrefs::SetString("HaveRandomStoryJson", "marker");
    // A write to the key would replace the marker, so finding it intact shows that removing an
    // absent story returns without storing.
    data.RemoveRandomStory(7);
    EXPECT_EQ(PlayerPrefs::GetString("HaveRandomStoryJson"), "marker");
    EXPECT_EQ(data.GetRandomStoryList().size(), 39u);
    // The real list goes back before the restart, which would otherwise try to load the marker.
    PlayerPrefs::SetString("HaveRandomStoryJson", stored);

    EXPECT_EQ(Restart().GetRandomStoryList().size(), 39u);
    EXPECT_FALSE(Data().CheckInHaveRandomStory(7));

    // A stored empty list has to stay empty after a restart; it takes the explicit InitRandomStory
    // to fill it with 1 to 40 again.
    Data().ClearRandomStory();
    EXPECT_TRUE(Restart().GetRandomStoryList().empty());
    Data().InitRandomStory();
    std::vector<int> all;
    for (int story = 1; story <= 40; ++story) all.push_back(story);
    EXPECT_EQ(Restart().GetRandomStoryList(), all);
}

TEST_F(UserDataEconomyTest, ThirdAnswerStaysUnlockedForItsChoiceOnly) {
    EXPECT_FALSE(Data().CheckThirdOption(1005, 2));
    Data().UnLockThirdOption(1005, 2);
    EXPECT_EQ(PlayerPrefs::GetInt("L_TO_1005_2"), 1);
    UserData& again = Restart();
    EXPECT_TRUE(again.CheckThirdOption(1005, 2));
    EXPECT_FALSE(again.CheckThirdOption(1005, 3));
    EXPECT_FALSE(again.CheckThirdOption(1052, 0));
}

// Side stories 1 to 3 with the stored progress of each; -1 for no record at all.
struct BranchCase {
    const char* name;
    int progress[3];  // CurrentLevelIndex, or -1 for no record
    bool finished[3];
    // The ids run on through the stories, three each: story 2 starts at 2004, so a progress of 1
    // gives 2004 + 1 = 2005. 0 means no level.
    int levelIds[3];  // GetCurrentBranchLevelId
    bool redPoint;
    std::set<int> draws;  // every answer of GetRandomBranchIndex over many seeds
};
void PrintTo(const BranchCase& c, std::ostream* os) {
    *os << c.name;
}

class UserDataBranchTest : public UserDataEconomyTest, public ::testing::WithParamInterface<BranchCase> {};

TEST_P(UserDataBranchTest, ProgressGivesTheNextLevelAndTheDraws) {
    const BranchCase& tc = GetParam();
    // UserData is created once before the text is written, so nothing it stores at its first start
    // can land on top of that text.
    Data();
    // The stored progress as an older install may have left it.
    std::string records;
    for (int i = 0; i < 3; ++i) {
        if (tc.progress[i] < 0) continue;
        if (!records.empty()) records += ",";
        // Keys are the one-based story numbers as text. Midway begins with
        // "1":{"Finished":false,"CurrentLevelIndex":2}. A skipped story leaves no entry, and the
        // comma goes only between entries.
        records += "\"" + std::to_string(i + 1) + "\":{\"Finished\":" + (tc.finished[i] ? "true" : "false") +
                   ",\"CurrentLevelIndex\":" + std::to_string(tc.progress[i]) + "}";
    }
    PlayerPrefs::SetString("BranchInfoJson", "{\"BranchDic\":{" + records + "},\"CurrentBranchVersion\":0}");
    UserData& loaded = Restart();
    // Each case gives side story 3 a record, so a null here means that loading failed and the
    // checks below would say nothing new.
    ASSERT_EQ(loaded.GetBranchByIndex(3) != nullptr, tc.progress[2] >= 0) << "the stored text was not read";

    engine::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(loaded.GetBranchByIndex(i + 1) != nullptr, tc.progress[i] >= 0) << i + 1;
        EXPECT_EQ(loaded.GetCurrentBranchLevelId(i + 1), tc.levelIds[i]) << i + 1;
        EXPECT_EQ(loaded.GetCurrentBranchLevelTotalCount(i + 1), 3);
    }
    // A level id of 0 is never handed out without a logged reason.
    size_t missing = 0;
    for (int id : tc.levelIds) missing += id == 0 ? 1 : 0;
    EXPECT_EQ(log.Count(engine::LogType::Error), missing);
    EXPECT_EQ(loaded.CheckBranchRedPoint(), tc.redPoint);

    std::set<int> draws;
    // Seeding twice with the same value shows that the draw repeats for a given seed. Comparing
    // whole sets catches both a story that never comes up and one that should not.
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        engine::Random::InitState(seed);
        int first = loaded.GetRandomBranchIndex();
        engine::Random::InitState(seed);
        EXPECT_EQ(loaded.GetRandomBranchIndex(), first) << "seed " << seed;
        draws.insert(first);
    }
    EXPECT_EQ(draws, tc.draws);
}

// The Finished flag decides what can be drawn: Midway has only story 2 finished, so 1 and 3
// remain. With all three finished the draw answers 0 and the red point goes out. PastTheEnd still
// draws 1, which has no level left but is not marked finished.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserDataBranchTest,
    ::testing::Values(BranchCase{"NewPlayer", {0, 0, 0}, {}, {2001, 2004, 2007}, true, {1, 2, 3}},
                      BranchCase{"Midway", {2, 1, 0}, {false, true, false}, {2003, 2005, 2007}, true, {1, 3}},
                      BranchCase{
                          "AllFinished", {0, 0, 0}, {true, true, true}, {2001, 2004, 2007}, false, {0}},
                      // Progress past the side story's end, or no record: no level, and no draw of it.
                      BranchCase{"PastTheEnd", {3, 0, 0}, {false, true, true}, {0, 2004, 2007}, true, {1}},
                      BranchCase{"NoRecord", {-1, 0, 0}, {false, true, false}, {0, 2004, 2007}, true, {3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserDataEconomyTest, UnknownSideStoryHasNoRecordAndNoLevels) {
    engine::LogCapture log;
    EXPECT_EQ(Data().GetBranchByIndex(9), nullptr);
    EXPECT_EQ(Data().GetCurrentBranchLevelTotalCount(9), 0);
    EXPECT_EQ(Data().GetCurrentBranchLevelId(9), 0);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
}

// The reward table's rows 1 to 10 name outfits 2 to 11.
struct BoxCase {
    const char* name;
    std::vector<int> owned;  // besides the starting outfit
    int skinIndex;           // stored before the draw; -100 for none
    int outfit;              // drawn; 0 for none
    // A row of the reward table, not an outfit: row n names outfit n + 1, so drawing outfit 4
    // leaves 3 here.
    int skinIndexAfter;
};
void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.name;
}

class UserDataBoxTest : public UserDataEconomyTest, public ::testing::WithParamInterface<BoxCase> {};

// The draw starts at the row after the stored one, passes over owned outfits, wraps from row 10 to
// row 1 and stores the row it stops at. SkipsOwned starts from 0: rows 1 and 2 name outfits 2 and
// 3, both owned, so row 3 gives outfit 4.
TEST_P(UserDataBoxTest, DrawsTheNextRewardOutfitNotOwned) {
    const BoxCase& tc = GetParam();
    UserData& data = Data();
    for (int outfit : tc.owned) data.AddBoughtDress(outfit);
    // -100 keeps the key out of the store altogether; it has to differ from the positions under
    // test, -7 included.
    if (tc.skinIndex != -100) PlayerPrefs::SetInt("skinIndex", tc.skinIndex);
    const DressUpItemTemplate* drawn = data.GetActiveDressItem();
    EXPECT_EQ(drawn, tc.outfit ? DressUpItemTemplate::Tem(tc.outfit) : nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt("skinIndex", -100), tc.skinIndexAfter);
    EXPECT_EQ(data.CheckActiveItem(), tc.outfit != 0);
    // The draw grants nothing.
    if (tc.outfit) {
        EXPECT_FALSE(data.NewCheckIsOwn(tc.outfit));
    }
}

// WrapsPastOwnedLastRow begins at row 10, finds outfit 11 owned and goes round to row 1. In
// OnlyAnEarlierRowLeft the start is row 6; rows 6 to 8 are owned, so row 9 gives outfit 10 without
// a wrap. With no outfit free, the stored position stays as it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserDataBoxTest,
    ::testing::Values(BoxCase{"NewPlayer", {}, -100, 2, 1}, BoxCase{"AfterTheLastRow", {}, 10, 2, 1},
                      BoxCase{"SkipsOwned", {2, 3}, 0, 4, 3}, BoxCase{"WrapsPastOwnedLastRow", {11}, 9, 2, 1},
                      BoxCase{"OnlyAnEarlierRowLeft", {2, 3, 4, 5, 6, 7, 8, 9, 11}, 5, 10, 9},
                      BoxCase{"AllOwned", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 5, 0, 5},
                      // A stored position outside the table starts over at row 1.
                      BoxCase{"BadStoredPosition", {}, -7, 2, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserDataEconomyTest, BoxClosesPastItsLastLevel) {
    Data().SetMaxUnlockLevel(Define::boxMaxLevel);
    EXPECT_TRUE(Data().CheckActiveItem());
    Data().SetMaxUnlockLevel(Define::boxMaxLevel + 1);
    EXPECT_FALSE(Data().CheckActiveItem());
}

// Here skinIndex holds the skin number itself, while GetActiveDressItem keeps a table row under
// the same key. The walk tries the next number, skips owned skins and returns 0 when none of 2 to
// 6 is left.
TEST_F(UserDataEconomyTest, OlderDrawWalksTheOldSkinKeys) {
    UserData& data = Data();
    // Skin 1 is owned from the first run; no stored position reads as 1.
    EXPECT_EQ(data.ActiveUseSkin(), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("skinIndex"), 2);
    data.UnLock(3);
    data.UnLock(4);
    EXPECT_EQ(data.ActiveUseSkin(), 5);
    // From 6 the walk goes back to 2.
    data.UnLock(5);
    data.UnLock(2);
    PlayerPrefs::SetInt("skinIndex", 5);
    EXPECT_EQ(data.ActiveUseSkin(), 6);
    data.UnLock(6);
    EXPECT_EQ(data.ActiveUseSkin(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("skinIndex"), 6);
    data.SetCurrLevel(Define::boxMaxLevel + 1);
    EXPECT_EQ(data.ActiveUseSkin(), 0);
}

// The sign-in over days; the clock starts at 2024-03-10 12:00 UTC.
struct SigninStep {
    int64_t clock;   // UTC seconds
    int64_t offset;  // local offset, seconds
    int maxUnlock;
    int expected;  // SigninAward before the action
    bool award;    // AwardSignin afterwards
};

TEST_F(UserDataEconomyTest, SigninAwardFollowsTheLocalDate) {
    UserData& data = Data();
    // The steps share one store, so their order matters: an award leaves the date that later steps
    // are compared with. The fourth step reads 23:00 as midnight on 11 March and offers index 1
    // without taking it, so the fifth offers 1 again. 40 days after 10 March is 19 April; the long
    // gap does not reset the index.
    const SigninStep steps[] = {
        {kNoon, 0, 1004, -1, false},                // too early in the game
        {kNoon, 0, 1005, 0, true},                  // never signed in: day 0
        {kNoon + 3600, 0, 1005, -1, false},         // the same day
        {kNoon + 11 * 3600, 3600, 1005, 1, false},  // 23:00 UTC is tomorrow at UTC+1
        {kNoon + kDay, 0, 1005, 1, true},           // the next day
        {kNoon - kDay, 0, 1005, -1, false},         // the clock set back
        {kNoon + 40 * kDay, 0, 1005, 2, true},      // weeks later, a later month
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        const SigninStep& s = steps[i];
        engine::Clock::SetFixedUnixSeconds(s.clock);
        engine::Clock::SetLocalOffsetSeconds(s.offset);
        data.SetMaxUnlockLevel(s.maxUnlock);
        EXPECT_EQ(data.SigninAward(), s.expected) << "step " << i;
        if (s.award) data.AwardSignin();
    }
    // The last award was taken on 2024-04-19.
    EXPECT_EQ(PlayerPrefs::GetInt("SIGN_YEAR"), 2024);
    EXPECT_EQ(PlayerPrefs::GetInt("SIGN_MONTH"), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("SIGN_DAY"), 19);
    EXPECT_EQ(PlayerPrefs::GetInt("SIGN_INDEX"), 3);

    // An earlier year with a later month and day is still before today.
    PlayerPrefs::SetInt("SIGN_YEAR", 2023);
    PlayerPrefs::SetInt("SIGN_MONTH", 12);
    PlayerPrefs::SetInt("SIGN_DAY", 31);
    EXPECT_EQ(data.SigninAward(), 3);
}

TEST_F(UserDataEconomyTest, SigninIndexCyclesThroughTheWeek) {
    UserData& data = Data();
    // Indexes run from 0 to 6. 5 goes to 6, 6 starts over at 0, and values outside the week, such
    // as 9 and -2, also give 0.
    const int stored[] = {0, 5, 6, 9, -2};
    const int next[] = {1, 6, 0, 0, 0};
    for (size_t i = 0; i < std::size(stored); ++i) {
        PlayerPrefs::SetInt("SIGN_INDEX", stored[i]);
        // AwardSignin does not look at the date: the index moves in each of these rounds though
        // the clock stands still.
        data.AwardSignin();
        EXPECT_EQ(PlayerPrefs::GetInt("SIGN_INDEX"), next[i]) << stored[i];
    }
}

// A stored 1 means the tutorial is off, so a missing key, which reads as 0, leaves it on for a new
// player.
TEST_F(UserDataEconomyTest, TutorialFlagsAreStoredInverted) {
    UserData& data = Data();
    EXPECT_TRUE(data.GuideActive());
    EXPECT_TRUE(data.BranchGuideActive());
    data.SetGuideActive(false);
    EXPECT_EQ(PlayerPrefs::GetInt("GUIDE_ACTIE"), 1);
    EXPECT_FALSE(Restart().GuideActive());
    EXPECT_TRUE(Data().BranchGuideActive());
    Data().SetBranchGuideActive(false);
    EXPECT_EQ(PlayerPrefs::GetInt("BRANCH_GUIDE_ACTIE"), 1);
    Data().SetGuideActive(true);
    EXPECT_EQ(PlayerPrefs::GetInt("GUIDE_ACTIE"), 0);
}

TEST_F(UserDataEconomyTest, InterstitialsFromTheSecondLevelUntilAdsAreRemoved) {
    UserData& data = Data();
    EXPECT_FALSE(data.IsCheckIns());
    data.SetMaxUnlockLevel(1002);
    EXPECT_TRUE(data.IsCheckIns());
    data.SetIsNoADS(true);
    EXPECT_FALSE(data.IsCheckIns());
}

}  // namespace
