/*
 * Checks how the player's saved state lives in PlayerPrefs and in the UserData singleton: what a
 * first start stores, what a later start loads, how a damaged record is rebuilt, and what a reset
 * leaves. The fixture drops the singleton before each test, so the first call to Single builds it
 * against the store as it is then. Tests write keys straight into PlayerPrefs, and Restart makes a
 * new instance read them. An instance that is already running is not expected to notice such
 * writes, so the order is always start, change the store, restart, check.
 */
#include "data/UserData.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "MiniFramework/MsgHandle.h"
#include "data/Define.h"
#include "data/PlayerDecorationInfo.h"
#include "engine/core/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/EngineFixture.h"

using engine::PlayerPrefs;
using MiniFramework::MsgHandle;

namespace {

// The records exactly as a first start stores them.
const char* const kFirstDressInfo = R"({
  "BoughtDressDic": {"cloth": {"1": 0}, "hair": {"1": 0}, "shoes": {"1": 0}, "curtain": {"1": 0},
                     "wall": {"1": 0}, "ground": {"1": 0}, "sofa": {"1": 0}, "light": {"1": 0},
                     "table": {"1": 0}, "carpet": {"1": 0}},
  "EquipDressDic": {"cloth": 1, "hair": 1, "shoes": 1, "curtain": 1, "wall": 1, "ground": 1, "sofa": 1,
                    "light": 1, "table": 1, "carpet": 1}})";
const char* const kFirstNewDressInfo = R"({"BoughtDressList": [1], "EquipDressIndex": 1})";
const char* const kFirstBranchInfo = R"({
  "BranchDic": {"1": {"Finished": false, "CurrentLevelIndex": 0},
                "2": {"Finished": false, "CurrentLevelIndex": 0},
                "3": {"Finished": false, "CurrentLevelIndex": 0}},
  "CurrentBranchVersion": 0})";
// The rooms follow one pattern: room n lists the six ids from 6(n-1)+1 to 6n and has the first
// three on sale, so room 3 lists 13 to 18 and sells 13, 14 and 15. Only room 1 starts unlocked,
// and the sale list at the top level equals that of room 1.
const char* const kFirstDecorationInfo = R"({
  "CurrentUnlockedFloorNum": 1, "LastUnlockedFloorNum": 0, "MaxFloorNumber": 5,
  "RoomInfoList": {
    "1": {"OwnFurnitureIdList": [], "IsUnlocked": true,
          "CurrentSaleFurnitureInfoList": [{"Id": 1, "BuyType": 1}, {"Id": 2, "BuyType": 1}, {"Id": 3, "BuyType": 1}],
          "MaxFurnitureCount": 6, "AllFurnitureIdList": [1, 2, 3, 4, 5, 6], "IsBuyAll": false},
    "2": {"OwnFurnitureIdList": [], "IsUnlocked": false,
          "CurrentSaleFurnitureInfoList": [{"Id": 7, "BuyType": 1}, {"Id": 8, "BuyType": 1}, {"Id": 9, "BuyType": 1}],
          "MaxFurnitureCount": 6, "AllFurnitureIdList": [7, 8, 9, 10, 11, 12], "IsBuyAll": false},
    "3": {"OwnFurnitureIdList": [], "IsUnlocked": false,
          "CurrentSaleFurnitureInfoList": [{"Id": 13, "BuyType": 1}, {"Id": 14, "BuyType": 1}, {"Id": 15, "BuyType": 1}],
          "MaxFurnitureCount": 6, "AllFurnitureIdList": [13, 14, 15, 16, 17, 18], "IsBuyAll": false},
    "4": {"OwnFurnitureIdList": [], "IsUnlocked": false,
          "CurrentSaleFurnitureInfoList": [{"Id": 19, "BuyType": 1}, {"Id": 20, "BuyType": 1}, {"Id": 21, "BuyType": 1}],
          "MaxFurnitureCount": 6, "AllFurnitureIdList": [19, 20, 21, 22, 23, 24], "IsBuyAll": false},
    "5": {"OwnFurnitureIdList": [], "IsUnlocked": false,
          "CurrentSaleFurnitureInfoList": [{"Id": 25, "BuyType": 1}, {"Id": 26, "BuyType": 1}, {"Id": 27, "BuyType": 1}],
          "MaxFurnitureCount": 6, "AllFurnitureIdList": [25, 26, 27, 28, 29, 30], "IsBuyAll": false}},
  "CurrentSaleFurnitureInfoList": [{"Id": 1, "BuyType": 1}, {"Id": 2, "BuyType": 1}, {"Id": 3, "BuyType": 1}],
  "DecorationType": 0, "DirectionType": 0})";
// FirstStartStoresEveryDefault compares this one as plain text, so the joined pieces must hold no
// spaces. It runs from 1 to 40, one number for each entry of StoryLevelDic.
const char* const kFirstRandomStory =
    "[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36,37,"
    "38,"
    "39,40]";

// A player some way into the game.
const char* const kPlayedDressInfo =
    R"({"BoughtDressDic":{"hair":{"1":0,"3":0}},"EquipDressDic":{"hair":3}})";
// Member order and the lack of spaces matter here: a save after loading must give back this text
// character for character.
const char* const kPlayedNewDressInfo = R"({"BoughtDressList":[1,5],"EquipDressIndex":5})";
const char* const kPlayedBranchInfo =
    R"({"BranchDic":{"1":{"Finished":true,"CurrentLevelIndex":2}},"CurrentBranchVersion":0})";
// Leaves out MaxFloorNumber and RoomInfoList, which lets the loading test see what members absent
// from the text end up holding.
const char* const kPlayedDecorationInfo = R"({"CurrentUnlockedFloorNum":2,"DecorationType":1})";
const char* const kPlayedRandomStory = "[3,7]";

// Compares member order too: the records are stored in a fixed order.
nlohmann::ordered_json Parse(const std::string& text) {
    // Parsing removes differences in spacing and line breaks. Text that is not JSON, including the
    // empty string, throws, and GoogleTest reports that as a failure of the running test.
    return nlohmann::ordered_json::parse(text);
}

// Gives each test its own message hub and no UserData instance, so that nothing an earlier test
// loaded or registered can answer in a later one.
class UserDataTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The hub has to be in place before the first call to Single, because a UserData instance
        // is already listening on it when that call returns.
        MsgHandle::SetInstance(std::make_shared<MsgHandle>());
        UserData::Release();
        // currType is static and so outlives the instance; without this line a test would see the
        // value the previous one dispatched.
        UserData::currType = UserData::GameStartType{0};
    }
    void TearDown() override {
        // Teardown runs in the reverse order of setup: the instance goes while the hub it listens
        // on still exists.
        UserData::Release();
        MsgHandle::SetInstance(nullptr);
        EngineTest::TearDown();
    }
    // A new run over the same store.
    static UserData& Restart() {
        // Release drops only the instance and leaves PlayerPrefs alone. References taken from an
        // earlier Single call must not be used after this; tests take the returned one instead.
        UserData::Release();
        return UserData::Single();
    }
};

TEST_F(UserDataTest, FirstStartStoresEveryDefault) {
    UserData& data = UserData::Single();

    EXPECT_EQ(PlayerPrefs::GetString("IsFirst"), "1");
    // Gold reads as 0 whether or not it was stored, so only HasKey shows that the first start
    // wrote it.
    EXPECT_TRUE(PlayerPrefs::HasKey("Gold"));
    EXPECT_EQ(data.Gold(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("USED_SKIN"), 1);
    EXPECT_TRUE(PlayerPrefs::HasKey("SkinRewardProgress"));
    // The fallback of -1 would come back for an absent key, so 0 can only be a stored value.
    EXPECT_EQ(PlayerPrefs::GetInt("SkinRewardProgress", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetString("skin1"), "1");
    EXPECT_EQ(PlayerPrefs::GetInt("SKIN_CNT"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("MAX_UNLOCK_LEVEL"), 1001);
    EXPECT_EQ(PlayerPrefs::GetInt("currlevelId"), 1001);
    EXPECT_EQ(PlayerPrefs::GetInt("IS_SHAKE"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("LEVEL_MAX_CNT"));  // the start-up repair stores it

    EXPECT_EQ(Parse(PlayerPrefs::GetString("DressInfoJson")), Parse(kFirstDressInfo));
    EXPECT_EQ(Parse(PlayerPrefs::GetString("NewDressInfoJson")), Parse(kFirstNewDressInfo));
    EXPECT_EQ(Parse(PlayerPrefs::GetString("BranchInfoJson")), Parse(kFirstBranchInfo));
    EXPECT_EQ(Parse(PlayerPrefs::GetString("DecorationInfoJson")), Parse(kFirstDecorationInfo));
    EXPECT_EQ(PlayerPrefs::GetString("HaveRandomStoryJson"), kFirstRandomStory);

    EXPECT_EQ(data.maxLevelCnt, 120);
    EXPECT_EQ(data.GetDecorationInfo().CurrentUnlockedFloorNum(), 1);
    EXPECT_EQ(data.GetRandomStoryList().size(), 40u);
}

TEST_F(UserDataTest, FirstStartRunsOnlyOnce) {
    UserData::Single().SetGold(300);
    // Goes past the running instance, which still holds the default outfits in memory. The text
    // must survive the restart unchanged; if the first-start step ran again, it would be replaced
    // by the default record and the gold would return to 0.
    PlayerPrefs::SetString("NewDressInfoJson", kPlayedNewDressInfo);
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("Gold"), 300);
    EXPECT_EQ(PlayerPrefs::GetInt("SKIN_CNT"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("NewDressInfoJson"), kPlayedNewDressInfo);
}

TEST_F(UserDataTest, IndexesFollowTheTables) {
    UserData& data = UserData::Single();
    ASSERT_EQ(data.StoryLevelDic.Size(), 40u);
    EXPECT_EQ(data.StoryLevelDic.Keys().front(), 1);
    // The last story ends at level 1120, which agrees with a first level of 1001 and a maxLevelCnt
    // of 120: 1001 + 120 - 1 = 1120.
    EXPECT_EQ(*data.StoryLevelDic.Find(40), (std::vector<int>{1118, 1119, 1120}));
    // Being fatal, this check also guards the dereference of Find(1) below, which needs key 1 to
    // exist.
    ASSERT_EQ(data.BranchLevelDic.Keys(), (std::vector<int>{1, 2, 3}));
    const auto& first = *data.BranchLevelDic.Find(1);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].LevelId, 2001);
    EXPECT_EQ(first[0].Icon, "jq_6");
    EXPECT_EQ(first[2].LevelId, 2003);
    EXPECT_EQ(first[2].Icon, "jq_4");
}

TEST_F(UserDataTest, StoredRecordsLoadOverConstructorDefaults) {
    // Uses up the first start. Without it the restart below would itself be the first one and
    // store defaults over the three texts.
    UserData::Single();
    PlayerPrefs::SetString("NewDressInfoJson", kPlayedNewDressInfo);
    PlayerPrefs::SetString("DecorationInfoJson", kPlayedDecorationInfo);
    PlayerPrefs::SetString("HaveRandomStoryJson", kPlayedRandomStory);
    UserData& data = Restart();

    PlayerDecorationInfo& decoration = data.GetDecorationInfo();
    EXPECT_EQ(decoration.CurrentUnlockedFloorNum(), 2);
    EXPECT_EQ(decoration.DecorationType, 1);
    // Members the text lacks keep what a new record holds.
    EXPECT_EQ(decoration.MaxFloorNumber, 5);
    ASSERT_EQ(decoration.RoomInfoList.Size(), 5u);
    // Room 1 is locked here although the first-start record has it unlocked. That tells the two
    // sources apart: absent members come from a newly constructed record, not from the first-start
    // default.
    EXPECT_FALSE(decoration.RoomInfoList.Find("1")->IsUnlocked);
    EXPECT_EQ(data.GetRandomStoryList(), (std::vector<int>{3, 7}));
    // Loading stores nothing; saving writes back what was read.
    EXPECT_EQ(PlayerPrefs::GetString("DecorationInfoJson"), kPlayedDecorationInfo);
    data.SaveNewDressInfo();
    EXPECT_EQ(PlayerPrefs::GetString("NewDressInfoJson"), kPlayedNewDressInfo);
}

// One way to spoil one stored record. The name becomes part of the test name, so it must be unique
// in the suite and made of letters and digits.
struct DamageCase {
    const char* name;
    const char* key;
    std::optional<std::string> stored;  // none: the key is deleted
    // Whether the restart must log an error that mentions the key.
    bool errorLogged;
};
// GoogleTest finds this by argument type and prints the case name in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

class UserDataDamageTest : public UserDataTest, public ::testing::WithParamInterface<DamageCase> {};

// One damaged record is rebuilt from its first-start default; the rest of the player stays as stored.
TEST_P(UserDataDamageTest, RebuildsOnlyTheDamagedRecord) {
    const DamageCase& tc = GetParam();
    UserData& first = UserData::Single();
    // These three values differ from the first-start ones (0, 1001 and 1001), so the checks at the
    // end would notice if the rebuild had reset more than the damaged record.
    first.SetGold(500);
    first.SetMaxUnlockLevel(1010);
    first.SetCurrLevel(1008);
    const std::vector<std::pair<std::string, std::string>> played = {
        {"DressInfoJson", kPlayedDressInfo},
        {"NewDressInfoJson", kPlayedNewDressInfo},
        {"BranchInfoJson", kPlayedBranchInfo},
        {"DecorationInfoJson", kPlayedDecorationInfo},
        {"HaveRandomStoryJson", kPlayedRandomStory}};
    // All five records first get valid texts that differ from the defaults; then exactly one of
    // them is deleted or overwritten.
    for (const auto& [key, text] : played) PlayerPrefs::SetString(key, text);
    if (tc.stored)
        PlayerPrefs::SetString(tc.key, *tc.stored);
    else
        PlayerPrefs::DeleteKey(tc.key);

    // Capturing starts after the damage is done, so only messages from the restart count.
    engine::LogCapture log;
    Restart();

    const std::map<std::string, const char*> defaults = {{"DressInfoJson", kFirstDressInfo},
                                                         {"NewDressInfoJson", kFirstNewDressInfo},
                                                         {"BranchInfoJson", kFirstBranchInfo},
                                                         {"DecorationInfoJson", kFirstDecorationInfo},
                                                         {"HaveRandomStoryJson", kFirstRandomStory}};
    for (const auto& [key, text] : played) {
        // The rebuilt record is compared by content, since its spacing does not matter. The other
        // four must match character for character, which also shows that the restart did not
        // rewrite them.
        if (key == tc.key)
            EXPECT_EQ(Parse(PlayerPrefs::GetString(key)), Parse(defaults.at(key))) << key;
        else
            EXPECT_EQ(PlayerPrefs::GetString(key), text) << key;
    }
    EXPECT_EQ(PlayerPrefs::GetInt("Gold"), 500);
    EXPECT_EQ(PlayerPrefs::GetInt("MAX_UNLOCK_LEVEL"), 1010);
    EXPECT_EQ(PlayerPrefs::GetInt("currlevelId"), 1008);
    EXPECT_EQ(PlayerPrefs::GetInt("SKIN_CNT"), 1);
    EXPECT_EQ(log.Contains(engine::LogType::Error, tc.key), tc.errorLogged);
}

// A deleted key and the text null, even with blanks around it, are rebuilt silently. Text that is
// cut short, is not JSON, has the wrong outer type or has a member of the wrong type is rebuilt
// too, but with an error in the log. For example, "1,5" is valid JSON but a string where
// BoughtDressList needs a list.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserDataDamageTest,
    ::testing::Values(
        DamageCase{"OutfitsDeleted", "NewDressInfoJson", std::nullopt, false},
        DamageCase{"HomeNull", "DecorationInfoJson", "null", false},
        DamageCase{"SideStoriesNull", "BranchInfoJson", " null ", false},
        DamageCase{"ReplayListNull", "HaveRandomStoryJson", "null", false},
        DamageCase{"OldDressNotJson", "DressInfoJson", "{\"BoughtDressDic\":{", true},
        DamageCase{"OutfitsNotJson", "NewDressInfoJson", "garbage", true},
        DamageCase{"SideStoriesNotJson", "BranchInfoJson", "{'BranchDic':{}}", true},
        DamageCase{"HomeNotJson", "DecorationInfoJson", "{\"CurrentUnlockedFloorNum\":2,", true},
        DamageCase{"ReplayListNotJson", "HaveRandomStoryJson", "[3,7", true},
        DamageCase{"OldDressNotAnObject", "DressInfoJson", "[1,2]", true},
        DamageCase{"OutfitsWrongMemberType", "NewDressInfoJson", R"({"BoughtDressList":"1,5"})", true},
        DamageCase{"ReplayListNotAList", "HaveRandomStoryJson", "{}", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserDataTest, ListensForHowALevelWasStarted) {
    UserData::Single();
    MsgHandle::Instance().Dispatcher(Define::Msg::GAME_START_YK_TAG, UserData::GameStartType::LEVEL_SELECT);
    EXPECT_EQ(UserData::currType, UserData::GameStartType::LEVEL_SELECT);
    // A new instance listens in place of the old one.
    Restart();
    // A different start type from the one before, because currType still holds LEVEL_SELECT after
    // the restart and a repeat of it would pass even if nobody listened.
    MsgHandle::Instance().Dispatcher(Define::Msg::GAME_START_YK_TAG, UserData::GameStartType::HOME_START);
    EXPECT_EQ(UserData::currType, UserData::GameStartType::HOME_START);
}

TEST_F(UserDataTest, ResetForgetsTheStoreAndTheInstance) {
    UserData::Single().SetGold(900);
    PlayerPrefs::SetInt("NO_ADS", 1);
    // The comma operator guarantees that Reset finishes before Single builds the new instance.
    UserData& fresh = (UserData::Reset(), UserData::Single());
    EXPECT_EQ(fresh.Gold(), 0);
    // NO_ADS was set by this test and is not among the values a reset sets up again, so its
    // absence shows that the old store was cleared and not merely overwritten with defaults.
    EXPECT_FALSE(PlayerPrefs::HasKey("NO_ADS"));
    EXPECT_EQ(PlayerPrefs::GetString("IsFirst"), "1");
}

}  // namespace
