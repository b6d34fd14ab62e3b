/*
 * Checks the repair of stored player data at start-up: the whole ReviseData run, then its level
 * count and home floor steps separately. Each test puts a player into a given state, runs the
 * repair and compares memory and PlayerPrefs with the expected result. The repair has to be
 * repeatable, so running it on repaired data must change nothing. The two tables list states from
 * older records next to what they should become.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "MiniFramework/MsgHandle.h"
#include "data/CooldownManager.h"
#include "data/Define.h"
#include "data/LogicController.h"
#include "data/PlayerDecorationInfo.h"
#include "data/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Json.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/EngineFixture.h"

using engine::PlayerPrefs;
using MiniFramework::MsgHandle;

namespace {

// Base for all the suites here; the table-driven ones derive from it to get the same clean start.
class UserDataReviseTest : public enginetest::EngineTest {
protected:
    // A message handle has to exist before a test fetches UserData. The static room_upgrade
    // outlives the instance, so it is set both here and in TearDown, and the tests do not depend
    // on the order they run in.
    void SetUp() override {
        EngineTest::SetUp();
        MsgHandle::SetInstance(std::make_shared<MsgHandle>());
        UserData::Release();
        UserData::room_upgrade = 1;
    }
    void TearDown() override {
        UserData::Release();
        UserData::room_upgrade = 1;
        MsgHandle::SetInstance(nullptr);
        EngineTest::TearDown();
    }
};

// Every key the player state and the stamina ticker keep, as text.
std::vector<std::pair<std::string, std::string>> StoredState() {
    std::vector<std::pair<std::string, std::string>> state;
    for (const char* key : {"DressInfoJson", "NewDressInfoJson", "BranchInfoJson", "DecorationInfoJson",
                            "HaveRandomStoryJson", "IsFirst", "skin1"})
        state.emplace_back(key, PlayerPrefs::GetString(key, "<none>"));
    // GetInt alone cannot tell a missing key from a stored default, so HasKey is asked first.
    for (const char* key : {"Gold", "USED_SKIN", "SkinRewardProgress", "SKIN_CNT", "MAX_UNLOCK_LEVEL",
                            "currlevelId", "IS_SHAKE", "LEVEL_MAX_CNT", "Stamina", "CurrentSystemTime"})
        state.emplace_back(key,
                           PlayerPrefs::HasKey(key) ? std::to_string(PlayerPrefs::GetInt(key)) : "<none>");
    return state;
}

// The first half checks what one repair sets up, the second that a repeated repair leaves the
// stored keys, the ticker and the furniture list as they are.
TEST_F(UserDataReviseTest, FirstRepairThenASecondChangesNothing) {
    UserData& data = UserData::Single();
    // Cleared first, so the 120 expected below can only come from the repair.
    Define::Stamina_Cooldown = 0;
    data.ReviseData();

    EXPECT_EQ(data.GetDecorationInfo().DecorationType, 1);
    // Equal texts show that the repaired record was also saved and did not just change in memory.
    EXPECT_EQ(engine::Json::ToJson(data.GetDecorationInfo()), PlayerPrefs::GetString("DecorationInfoJson"));
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL_MAX_CNT"), 120);
    EXPECT_EQ(PlayerPrefs::GetInt("currlevelId"), 1001);
    EXPECT_EQ(Define::Stamina_Cooldown, 120);
    EXPECT_EQ(CooldownManager::CurrentStaminaCount, 4);
    // Five floors with six pieces each give 30 ids. The size is an assertion because front and
    // back may not be called on an empty list.
    ASSERT_EQ(UserData::FurnitureOrderList.size(), 30u);
    EXPECT_EQ(UserData::FurnitureOrderList.front(), "1");
    EXPECT_EQ(UserData::FurnitureOrderList.back(), "30");
    engine::GameObject* ticker = engine::GameObject::Find("LogicController");
    ASSERT_NE(ticker, nullptr);
    EXPECT_NE(ticker->GetComponent<LogicController>(), nullptr);
    // Being in the persistent scene, the ticker survives a change of scene.
    EXPECT_EQ(ticker->scene(), engine::SceneManager::PersistentScene());

    Frames(40);  // the ticker stores the stamina keys
    // The snapshot is taken only after the ticker has written its keys; otherwise those first
    // writes could look like changes made by the second repair.
    auto afterFirst = StoredState();
    data.ReviseData();
    EXPECT_EQ(StoredState(), afterFirst);
    // A second repair has to find the existing ticker instead of adding another, and must fill the
    // list anew instead of appending, which would give 60 entries.
    EXPECT_EQ(engine::FindObjectsOfType<LogicController>().size(), 1u);
    EXPECT_EQ(UserData::FurnitureOrderList.size(), 30u);
}

// One player's progress, together with the level count the data was last saved with. Level ids
// start at 1001, so the last of 120 levels is 1120.
struct LevelCountCase {
    const char* name;
    std::optional<int> storedCount;  // "LEVEL_MAX_CNT"; none: never stored
    int currLevel;
    int maxUnlockLevel;
    int expectCurrLevel;
    int expectMaxUnlockLevel;
};
void PrintTo(const LevelCountCase& c, std::ostream* os) {
    *os << c.name;
}

class UserDataLevelCountTest : public UserDataReviseTest,
                               public ::testing::WithParamInterface<LevelCountCase> {};

// The table has 120 levels.
TEST_P(UserDataLevelCountTest, FollowsTheTableCount) {
    const LevelCountCase& tc = GetParam();
    UserData& data = UserData::Single();
    data.SetCurrLevel(tc.currLevel);
    data.SetMaxUnlockLevel(tc.maxUnlockLevel);
    // Without a value the key stays missing, which is a different start from a stored 0, though
    // both should end the same way.
    if (tc.storedCount) PlayerPrefs::SetInt("LEVEL_MAX_CNT", *tc.storedCount);
    // Both copies of the count are cleared, so the 120 checked below must have been set by the
    // repair.
    Define::MAX_LEVEL_CNT = 0;
    data.maxLevelCnt = 0;

    data.ReviseMaxLevelCount();

    EXPECT_EQ(data.CurrLevel(), tc.expectCurrLevel);
    EXPECT_EQ(data.MaxUnlockLevel(), tc.expectMaxUnlockLevel);
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL_MAX_CNT"), 120);
    EXPECT_EQ(Define::MAX_LEVEL_CNT, 120);
    EXPECT_EQ(data.maxLevelCnt, 120);
}

// A grown table (100 to 120) changes no progress. For a shrunk one (130 to 120) the current level
// decides: at 1125 or 1120 both values end at 1120, but at 1110 the unlocked level stays 1130,
// although the table now ends at 1120.
INSTANTIATE_TEST_SUITE_P(Cases, UserDataLevelCountTest,
                         ::testing::Values(
                             // A player from before the count was kept resumes at the highest unlocked level.
                             LevelCountCase{"NeverStored", std::nullopt, 1005, 1012, 1012, 1012},
                             LevelCountCase{"StoredZero", 0, 1005, 1012, 1012, 1012},
                             LevelCountCase{"LevelsAdded", 100, 1050, 1101, 1050, 1101},
                             LevelCountCase{"Unchanged", 120, 1005, 1012, 1005, 1012},
                             LevelCountCase{"RemovedUnderThePlayer", 130, 1125, 1126, 1120, 1120},
                             LevelCountCase{"RemovedAtTheLastLevel", 130, 1120, 1121, 1120, 1120},
                             LevelCountCase{"RemovedAheadOfThePlayer", 130, 1110, 1130, 1110, 1130}),
                         [](const auto& info) { return std::string(info.param.name); });

using Slots = std::vector<std::pair<int, int>>;  // (Id, BuyType) of a floor's three slots

// A home record before and after the repair. The fields up to currentSlots are written into the
// record, the rest are compared with it afterwards.
struct DecorationCase {
    const char* name;
    int decorationType;
    int directionType;
    int currentFloor;
    // Needs an entry for each of the five floors, because the test reads owned[floor - 1]; an
    // unfurnished floor is an empty list.
    std::vector<std::vector<int>> owned;  // floors 1 to 5
    std::vector<int> unlocked;
    // Either empty or exactly three pairs, as the test copies indexes 0 to 2.
    Slots currentSlots;  // empty: as a new record has them
    // After the repair:
    int expectDecorationType;
    int expectCurrentFloor;
    // The number of owned pieces per floor, from floor 1 up. A 0 where pieces were owned before
    // means that the repair took them away.
    std::vector<int> expectOwnedCounts;
    std::vector<int> expectUnlocked;
    // Floors flagged as bought out. Owning six pieces is not enough for the flag here: only the
    // row with all five floors complete expects it.
    std::vector<int> expectBuyAll;
    // The slots of the floor that is current after the repair. Id 0 stands for a slot with nothing
    // left to sell; such a slot still has a BuyType.
    Slots expectCurrentSlots;
    // False means that the stored text must be exactly the one the test put there.
    bool expectSaved;
};
void PrintTo(const DecorationCase& c, std::ostream* os) {
    *os << c.name;
}

class UserDataDecorationTest : public UserDataReviseTest,
                               public ::testing::WithParamInterface<DecorationCase> {
protected:
    // Reduces the slots to the two values the tables list, so they can be compared in a single
    // check.
    static Slots SlotsOf(const RoomInfo& room) {
        Slots slots;
        for (const FurnitureInfo& slot : room.CurrentSaleFurnitureInfoList)
            slots.emplace_back(slot.Id, slot.BuyType);
        return slots;
    }
};

// Builds the record in memory through a reference into UserData, stores it as text, runs the
// repair on the same instance and then inspects both.
TEST_P(UserDataDecorationTest, RepairsTheHomeFloors) {
    const DecorationCase& tc = GetParam();
    PlayerDecorationInfo& info = UserData::Single().GetDecorationInfo();
    info.DecorationType = tc.decorationType;
    info.DirectionType = tc.directionType;
    info.SetCurrentUnlockedFloorNum(tc.currentFloor);
    for (int floor = 1; floor <= 5; ++floor) {
        // Floors are keyed by their number as text, and a new record already has all five, so the
        // lookup is dereferenced directly.
        RoomInfo& room = *info.RoomInfoList.Find(std::to_string(floor));
        room.OwnFurnitureIdList = tc.owned[floor - 1];
        // Written for every floor, so a floor that a new record has open is closed again unless
        // the case lists it.
        room.IsUnlocked = std::find(tc.unlocked.begin(), tc.unlocked.end(), floor) != tc.unlocked.end();
        // Only the current floor gets the slots of the case; the other floors keep those of a new
        // record.
        if (floor == tc.currentFloor && !tc.currentSlots.empty())
            for (size_t i = 0; i < 3; ++i)
                room.CurrentSaleFurnitureInfoList[i].SetData(tc.currentSlots[i].first,
                                                             tc.currentSlots[i].second);
    }
    // Stored in another layout, so a save shows as a changed text.
    const std::string before = engine::Json::ToJson(info, true);
    PlayerPrefs::SetString("DecorationInfoJson", before);

    UserData::Single().ReviseDecorationData();

    EXPECT_EQ(info.DecorationType, tc.expectDecorationType);
    // Expected in every row: a reset asked for with 1 is cleared once handled, so it does not run
    // again at the next start.
    EXPECT_EQ(info.DirectionType, 0);
    EXPECT_EQ(info.CurrentUnlockedFloorNum(), tc.expectCurrentFloor);
    std::vector<int> ownedCounts, unlocked, buyAll;
    // The results are collected in the order of the room list and compared as vectors, so the
    // tables have to list floors in ascending order.
    for (const auto& [key, room] : info.RoomInfoList) {
        ownedCounts.push_back(static_cast<int>(room.OwnFurnitureIdList.size()));
        if (room.IsUnlocked) unlocked.push_back(std::stoi(key));
        if (room.IsBuyAll) buyAll.push_back(std::stoi(key));
    }
    EXPECT_EQ(ownedCounts, tc.expectOwnedCounts);
    EXPECT_EQ(unlocked, tc.expectUnlocked);
    EXPECT_EQ(buyAll, tc.expectBuyAll);
    EXPECT_EQ(SlotsOf(*info.RoomInfoList.Find(std::to_string(tc.expectCurrentFloor))), tc.expectCurrentSlots);
    // A save writes the compact form, which differs from the text stored above even if no value
    // changed. An unwanted save therefore shows up too.
    EXPECT_EQ(PlayerPrefs::GetString("DecorationInfoJson"),
              tc.expectSaved ? engine::Json::ToJson(info) : before);
}

// Floor n holds the six ids from 6(n - 1) + 1 to 6n; floor 3, for example, has 13 to 18.
const std::vector<int> kFull1 = {1, 2, 3, 4, 5, 6};
const std::vector<int> kFull2 = {7, 8, 9, 10, 11, 12};
const std::vector<int> kFull3 = {13, 14, 15, 16, 17, 18};
const std::vector<int> kFull4 = {19, 20, 21, 22, 23, 24};
const std::vector<int> kFull5 = {25, 26, 27, 28, 29, 30};

// In SharedSlotsBackToFloors floor 3 owns only 13 and 15, so it becomes the current floor and
// offers the first three missing pieces, 14, 16 and 17; floor 4 loses piece 19 and is locked along
// with floor 5. ResetAboveFinishedFloorOne keeps the six pieces of floor 1, clears floors 2 and 3
// and continues on floor 2 with 7, 8 and 9. If floor 1 is still open, a reset keeps its pieces and
// slots and only the cleared request is saved.
INSTANTIATE_TEST_SUITE_P(Cases, UserDataDecorationTest,
                         ::testing::Values(DecorationCase{"NewRecordTakesTheMode",
                                                          0,
                                                          0,
                                                          1,
                                                          {{}, {}, {}, {}, {}},
                                                          {1},
                                                          {},
                                                          1,
                                                          1,
                                                          {0, 0, 0, 0, 0},
                                                          {1},
                                                          {},
                                                          {{1, 1}, {2, 1}, {3, 1}},
                                                          true},
                                           DecorationCase{"RepairedRecordIsLeftAlone",
                                                          1,
                                                          0,
                                                          1,
                                                          {{2}, {}, {}, {}, {}},
                                                          {1},
                                                          {{1, 2}, {3, 1}, {4, 1}},
                                                          1,
                                                          1,
                                                          {1, 0, 0, 0, 0},
                                                          {1},
                                                          {},
                                                          {{1, 2}, {3, 1}, {4, 1}},
                                                          false},
                                           // From all floors open: the first incomplete floor is furnished
                                           // next, the floors above start over.
                                           DecorationCase{"SharedSlotsBackToFloors",
                                                          2,
                                                          0,
                                                          1,
                                                          {kFull1, kFull2, {13, 15}, {19}, {}},
                                                          {1, 2, 3, 4, 5},
                                                          {},
                                                          1,
                                                          3,
                                                          {6, 6, 2, 0, 0},
                                                          {1, 2, 3},
                                                          {},
                                                          {{14, 1}, {16, 1}, {17, 1}},
                                                          true},
                                           DecorationCase{"SharedSlotsEveryFloorComplete",
                                                          2,
                                                          0,
                                                          5,
                                                          {kFull1, kFull2, kFull3, kFull4, kFull5},
                                                          {1, 2, 3, 4, 5},
                                                          {{29, 2}, {30, 1}, {0, 1}},
                                                          1,
                                                          5,
                                                          {6, 6, 6, 6, 6},
                                                          {1, 2, 3, 4, 5},
                                                          {1, 2, 3, 4, 5},
                                                          {{0, 2}, {0, 1}, {0, 1}},
                                                          true},
                                           DecorationCase{"ResetAboveFinishedFloorOne",
                                                          1,
                                                          1,
                                                          3,
                                                          {kFull1, {7, 9}, {13}, {}, {}},
                                                          {1, 2, 3},
                                                          {},
                                                          1,
                                                          2,
                                                          {6, 0, 0, 0, 0},
                                                          {1, 2},
                                                          {},
                                                          {{7, 1}, {8, 1}, {9, 1}},
                                                          true},
                                           DecorationCase{"ResetAskedWithFloorOneOpen",
                                                          1,
                                                          1,
                                                          1,
                                                          {{1, 2}, {}, {}, {}, {}},
                                                          {1},
                                                          {{3, 1}, {4, 2}, {5, 1}},
                                                          1,
                                                          1,
                                                          {2, 0, 0, 0, 0},
                                                          {1},
                                                          {},
                                                          {{3, 1}, {4, 2}, {5, 1}},
                                                          true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
