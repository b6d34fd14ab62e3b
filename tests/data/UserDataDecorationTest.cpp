/*
 * Checks how a player's furniture progress moves: a granted piece is marked as owned, its sale
 * slot is refilled, one offer may switch between coin and video price, and a finished floor gives
 * a skin and opens the next. Some tests go through the UserData singleton and compare its state
 * with the text stored in PlayerPrefs; others build a PlayerDecorationInfo of their own and write
 * its slots directly. UserData::room_upgrade selects the rules: 1 uses the slots of the current
 * floor, 2 the slots shared by all floors, handled by the methods ending in _AB. Prices are drawn
 * at random, so tests either fix the seed or run through many.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "MiniFramework/MsgHandle.h"
#include "data/PlayerDecorationInfo.h"
#include "data/RoomInfo.h"
#include "data/UserData.h"
#include "engine/core/Debug.h"
#include "engine/data/Json.h"
#include "engine/data/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/EngineFixture.h"

using engine::PlayerPrefs;
using MiniFramework::MsgHandle;

namespace {

// The two values of BuyType in a sale slot. An Id of 0 marks a slot without a piece.
constexpr int kCoins = 1;
constexpr int kVideo = 2;
using Slots = std::array<FurnitureInfo, 3>;

// Gives each test a new player and puts back the global state it may have changed.
class UserDataDecorationTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MsgHandle::SetInstance(std::make_shared<MsgHandle>());
        UserData::Release();
        // A static value outlives the test that set it, so a test that switched to mode 2 would
        // otherwise change the rules for the next one.
        UserData::room_upgrade = 1;
        // A fixed seed makes the random price draws repeatable; tests that need many draws seed
        // again themselves.
        engine::Random::InitState(7);
    }
    // Releases UserData while the message handler is still in place, and leaves the base fixture
    // until last.
    void TearDown() override {
        UserData::Release();
        UserData::room_upgrade = 1;
        MsgHandle::SetInstance(nullptr);
        EngineTest::TearDown();
    }
    // Returns the live object, so tests can set up a state by writing through it.
    static PlayerDecorationInfo& Home() { return UserData::Single().GetDecorationInfo(); }
    // The list is keyed by the floor number as text. The result of Find is dereferenced unchecked,
    // so pass only the floors 1 to 5.
    static RoomInfo& Floor(int floorNum) { return *Home().RoomInfoList.Find(std::to_string(floorNum)); }
};

// Keeps the slot positions, with 0 for an empty one, so a refill in the wrong slot is noticed.
std::vector<int> SlotIds(const Slots& slots) {
    return {slots[0].Id, slots[1].Id, slots[2].Id};
}
// Slots offering a piece for a video.
int VideoSlots(const Slots& slots) {
    return static_cast<int>(std::count_if(
        slots.begin(), slots.end(), [](const FurnitureInfo& s) { return s.Id != 0 && s.BuyType == kVideo; }));
}
// Both ends are included: Range(1, 6) gives six ids. A start above the end gives an empty list.
std::vector<int> Range(int from, int to) {
    std::vector<int> ids;
    for (int id = from; id <= to; ++id) ids.push_back(id);
    return ids;
}

// A list of grants made to a new player and the state expected after the last one. The name
// becomes part of the test's name, so it may hold only letters, digits and underscores.
struct FloorCase {
    const char* name;
    std::vector<int> grants;  // AddDecoration, in order
    bool lastAnswer;
    // Stays at -1 when nothing is granted, is 0 when the last grant gave no skin, and is the
    // skin's id when it completed a floor.
    int lastSkinId;
    int currentFloor;
    int lastFloor;
    int unlockedFloors;
    // Belongs to the floor that is current after the grants, which may be a new one with nothing
    // owned yet.
    std::vector<int> currentOwned;
    std::vector<int> slotIds;  // of the current floor
    int videoSlots;
    int equipped;
    int nextNotOwned;  // what a free-furniture reward would offer
};
// GoogleTest finds this function through the argument's type and prints the name instead of the
// raw bytes of the case.
void PrintTo(const FloorCase& c, std::ostream* os) {
    *os << c.name;
}

class UserDataFloorTest : public UserDataDecorationTest, public ::testing::WithParamInterface<FloorCase> {};

TEST_P(UserDataFloorTest, GrantsFillFloorsAndOpenTheNext) {
    const FloorCase& tc = GetParam();
    UserData& data = UserData::Single();
    bool answer = false;
    int skinId = -1;
    // Each call overwrites the answer and the skin, so only those of the last grant are compared.
    for (int id : tc.grants) answer = data.AddDecoration(id, skinId);

    EXPECT_EQ(answer, tc.lastAnswer);
    EXPECT_EQ(skinId, tc.lastSkinId);
    EXPECT_EQ(data.GetCurrentFloorNum(), tc.currentFloor);
    EXPECT_EQ(data.GetLastFloorNum(), tc.lastFloor);
    int unlocked = 0;
    for (const auto& [key, room] : Home().RoomInfoList) unlocked += room.IsUnlocked ? 1 : 0;
    EXPECT_EQ(unlocked, tc.unlockedFloors);
    const RoomInfo* current = data.GetCurrentRoomInfo();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->OwnFurnitureIdList, tc.currentOwned);
    EXPECT_EQ(SlotIds(current->CurrentSaleFurnitureInfoList), tc.slotIds);
    EXPECT_EQ(VideoSlots(current->CurrentSaleFurnitureInfoList), tc.videoSlots);
    for (const FurnitureInfo& slot : current->CurrentSaleFurnitureInfoList)
        if (slot.Id == 0) {
            // VideoSlots skips empty slots, so a video price left behind on one would go unnoticed
            // without this check.
            EXPECT_EQ(slot.BuyType, kCoins);
        }
    EXPECT_EQ(data.GetNewEquipDressIndex(), tc.equipped);
    EXPECT_EQ(Home().GetNextNotOwnFurnitureId(), tc.nextNotOwned);
    // Every grant is stored before it returns.
    EXPECT_EQ(PlayerPrefs::GetString("DecorationInfoJson"), engine::Json::ToJson(Home()));
}

// In LastShownPieces the slots go from 1, 2, 3 to 4, 2, 3, then 4, 5, 3, then 4, 5, 6, and end as
// 0, 5, 6. In FloorOneComplete the sixth piece finishes the floor: the answer turns true with skin
// 14, floor 2 becomes current, and its slots show 7, 8 and 9.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserDataFloorTest,
    ::testing::Values(
        FloorCase{"NewPlayer", {}, false, -1, 1, 0, 1, {}, {1, 2, 3}, 0, 1, 1},
        // The bought slot shows the next piece and one shown piece goes to the video price.
        FloorCase{"FirstPiece", {1}, false, 0, 1, 0, 1, {1}, {4, 2, 3}, 1, 1, 2},
        // A piece on sale nowhere (a free reward) changes no slot.
        FloorCase{"PieceNotOnSale", {5}, false, 0, 1, 0, 1, {5}, {1, 2, 3}, 0, 1, 1},
        FloorCase{"SamePieceTwice", {1, 1}, false, 0, 1, 0, 1, {1}, {4, 2, 3}, 1, 1, 2},
        // Nothing is left to show once 5 and 6 are on sale: the slot empties.
        FloorCase{"LastShownPieces", {1, 2, 3, 4}, false, 0, 1, 0, 1, {1, 2, 3, 4}, {0, 5, 6}, 1, 1, 5},
        FloorCase{"FloorOneComplete", Range(1, 6), true, 14, 2, 1, 2, {}, {7, 8, 9}, 0, 14, 7},
        FloorCase{"FloorFourComplete", Range(1, 24), true, 16, 5, 4, 5, {}, {25, 26, 27}, 0, 16, 25},
        // The last floor stays current once it is done.
        FloorCase{"HomeComplete", Range(1, 30), true, 15, 5, 5, 5, Range(25, 30), {0, 0, 0}, 0, 15, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Valid pieces are 1 to 30, so 0 and 31 lie just outside either end.
TEST_F(UserDataDecorationTest, UnknownPieceIsRefused) {
    UserData& data = UserData::Single();
    // Read after Single() has created the player, whose starting state is stored by then. The last
    // check compares the live state with this text to show that nothing changed in memory.
    std::string before = PlayerPrefs::GetString("DecorationInfoJson");
    engine::LogCapture log;
    for (int id : {0, 31, -1}) {
        // Set anew for each id, so that a 0 afterwards proves the call wrote it.
        int skinId = -1;
        EXPECT_FALSE(data.AddDecoration(id, skinId));
        EXPECT_EQ(skinId, 0);
    }
    EXPECT_EQ(log.Count(engine::LogType::Error), 3u);
    EXPECT_EQ(engine::Json::ToJson(Home()), before);
}

// Over many seeds every shown piece gets its turn at the video price, and never more than one at once.
TEST_F(UserDataDecorationTest, VideoPriceGoesToAnyShownPiece) {
    std::set<int> videoPieces;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        engine::Random::InitState(seed);
        // A new home for each seed keeps the rounds independent and leaves the singleton alone.
        PlayerDecorationInfo home;
        home.UnlockFloor(1);
        home.AddFurniture(1);
        // Runs after AddFurniture, so piece 1 is already owned and its slot takes piece 4. The
        // shown pieces are then 4, 2 and 3, one of them for a video.
        home.ChangeSaleFurniture(1);
        // A reference into home, so it also shows the slots as they are after the second refill
        // below.
        const Slots& slots = home.GetCurrentRoomInfo()->CurrentSaleFurnitureInfoList;
        ASSERT_EQ(VideoSlots(slots), 1);
        int videoPiece = 0;
        for (const FurnitureInfo& slot : slots)
            if (slot.BuyType == kVideo) videoPiece = slot.Id;
        videoPieces.insert(videoPiece);
        // Buying a coin piece keeps the video offer where it is; buying the video piece moves it.
        home.AddFurniture(4);
        home.ChangeSaleFurniture(4);
        EXPECT_EQ(home.GetVideoBuyCount(), 1) << seed;
        if (videoPiece != 4) {
            // Looks the slot up by piece. When the video piece is 2 or 3 it is still shown after
            // piece 4 is bought, so the index is valid.
            EXPECT_EQ(slots[home.GetCurrentRoomInfo()->GetChangeShowFurnitureIndex(videoPiece)].BuyType,
                      kVideo)
                << seed;
        }
    }
    // All three shown pieces must have been drawn over the 40 seeds; a draw that skipped the
    // refilled slot, for example, would leave out 4.
    EXPECT_EQ(videoPieces, (std::set<int>{2, 3, 4}));
}

// A purse, the slots of both modes and the mode to read them in. Filling both sets of slots
// differently shows which one the badge looks at.
struct BadgeCase {
    const char* name;
    int mode;
    int gold;
    Slots floorSlots;
    Slots sharedSlots;
    // Floor 2 is not the current floor, so a piece listed here tests that ownership is looked up
    // across floors.
    std::vector<int> ownedOnFloor2;
    bool badge;
};
void PrintTo(const BadgeCase& c, std::ostream* os) {
    *os << c.name;
}

class UserDataDecorationBadgeTest : public UserDataDecorationTest,
                                    public ::testing::WithParamInterface<BadgeCase> {};

// Writes the state straight into the live player, without any purchase, so the result depends on
// the values of the case alone.
TEST_P(UserDataDecorationBadgeTest, LightsForAnAffordableCoinPiece) {
    const BadgeCase& tc = GetParam();
    UserData& data = UserData::Single();
    data.SetGold(tc.gold);
    Floor(1).CurrentSaleFurnitureInfoList = tc.floorSlots;
    Floor(2).OwnFurnitureIdList = tc.ownedOnFloor2;
    Home().CurrentSaleFurnitureInfoList = tc.sharedSlots;
    UserData::room_upgrade = tc.mode;
    EXPECT_EQ(data.CheckDecorationRedPoint(), tc.badge);
}

// Pieces 1 to 3 cost 150 coins, piece 4 200.
constexpr Slots kCoinPiece{{{1, kCoins}, {0, kCoins}, {0, kCoins}}};
constexpr Slots kVideoPieces{{{1, kVideo}, {2, kVideo}, {0, kCoins}}};
constexpr Slots kEmpty{{{0, kCoins}, {0, kCoins}, {0, kCoins}}};
// With 199 coins piece 4 is too dear, but piece 2 in the last slot is not. A check that gave up at
// the first dear or empty slot would miss it.
constexpr Slots kDearerLater{{{4, kCoins}, {0, kCoins}, {2, kCoins}}};

// The price itself is enough: 149 coins leave the badge off and 150 light it. VideoPiecesOnly puts
// an affordable coin piece in the shared slots, which mode 1 must ignore; SharedSlotsVideoOnly
// does the reverse for mode 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserDataDecorationBadgeTest,
    ::testing::Values(BadgeCase{"OneCoinShort", 1, 149, kCoinPiece, kEmpty, {}, false},
                      BadgeCase{"Affordable", 1, 150, kCoinPiece, kEmpty, {}, true},
                      BadgeCase{"LaterSlotAffordable", 1, 199, kDearerLater, kEmpty, {}, true},
                      BadgeCase{"VideoPiecesOnly", 1, 100000, kVideoPieces, kCoinPiece, {}, false},
                      BadgeCase{"EmptySlots", 1, 100000, kEmpty, kEmpty, {}, false},
                      // A piece some floor owns already is not for sale.
                      BadgeCase{"OwnedElsewhere", 1, 100000, kCoinPiece, kEmpty, {1}, false},
                      BadgeCase{"SharedSlots", 2, 150, kVideoPieces, kCoinPiece, {}, true},
                      BadgeCase{"SharedSlotsVideoOnly", 2, 100000, kCoinPiece, kVideoPieces, {}, false},
                      BadgeCase{"NoFloors", 0, 100000, kCoinPiece, kCoinPiece, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The slots before the story ends and the number of video offers that should remain afterwards.
struct StoryEndCase {
    const char* name;
    Slots slots;
    int videoAfter;
};
void PrintTo(const StoryEndCase& c, std::ostream* os) {
    *os << c.name;
}
class UserDataStoryEndTest : public UserDataDecorationTest,
                             public ::testing::WithParamInterface<StoryEndCase> {};

// At most one video piece becomes coin-priced, and only when two or more are shown.
TEST_P(UserDataStoryEndTest, LeavesAllButOneVideoPiece) {
    const StoryEndCase& tc = GetParam();
    std::set<int> changed;
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        engine::Random::InitState(seed);
        PlayerDecorationInfo home;
        home.UnlockFloor(1);
        // The floor and the shared slots start out the same, so both versions of the method can be
        // held to the same count.
        home.GetCurrentRoomInfo()->CurrentSaleFurnitureInfoList = tc.slots;
        home.CurrentSaleFurnitureInfoList = tc.slots;
        home.ChangeBuyInStoryEnd();
        home.ChangeBuyInStoryEnd_AB();
        const Slots& after = home.GetCurrentRoomInfo()->CurrentSaleFurnitureInfoList;
        ASSERT_EQ(home.GetVideoBuyCount(), tc.videoAfter);
        ASSERT_EQ(home.GetVideoBuyCount_AB(), tc.videoAfter);
        for (size_t i = 0; i < after.size(); ++i) {
            // The change concerns prices only; the pieces keep their slots.
            EXPECT_EQ(after[i].Id, tc.slots[i].Id);
            // Gathers over all seeds the pieces whose price has changed on the floor.
            if (after[i].BuyType != tc.slots[i].BuyType) changed.insert(after[i].Id);
        }
    }
    // Any of the video pieces may be the one.
    if (tc.videoAfter < VideoSlots(tc.slots)) {
        // With enough seeds each video piece gets its turn. In TwoVideo the set must hold pieces 1
        // and 3, so its size is 2; a coin piece that changed as well would make it too large.
        EXPECT_EQ(static_cast<int>(changed.size()), VideoSlots(tc.slots));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserDataStoryEndTest,
    ::testing::Values(StoryEndCase{"OneVideo", {{{1, kVideo}, {2, kCoins}, {3, kCoins}}}, 1},
                      StoryEndCase{"TwoVideo", {{{1, kVideo}, {2, kCoins}, {3, kVideo}}}, 1},
                      StoryEndCase{"ThreeVideo", {{{1, kVideo}, {2, kVideo}, {3, kVideo}}}, 2},
                      // An empty slot's price does not count.
                      StoryEndCase{"VideoAndEmpty", {{{1, kVideo}, {0, kVideo}, {3, kCoins}}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Slots before piece 1 is bought, and what the refill should leave. The expected lists are read by
// slot index, so each needs three entries.
struct SwapCase {
    const char* name;
    Slots slots;
    std::vector<int> expectedIds;
    std::vector<int> expectedFixedTypes;  // -1: either price (drawn)
    int videoAfter;
};
void PrintTo(const SwapCase& c, std::ostream* os) {
    *os << c.name;
}
class UserDataSwapRefillTest : public UserDataDecorationTest,
                               public ::testing::WithParamInterface<SwapCase> {};

TEST_P(UserDataSwapRefillTest, RefillsTheSlotAndSwapsPrices) {
    const SwapCase& tc = GetParam();
    PlayerDecorationInfo home;
    home.UnlockFloor(1);
    home.GetCurrentRoomInfo()->CurrentSaleFurnitureInfoList = tc.slots;
    // Marks piece 1 as owned before the refill. With 2 and 3 on show, the next piece to offer is
    // then 4.
    home.GetCurrentRoomInfo()->OwnFurnitureIdList = {1};
    home.ChangeSaleFurniture_Test(1);
    const Slots& after = home.GetCurrentRoomInfo()->CurrentSaleFurnitureInfoList;
    EXPECT_EQ(SlotIds(after), tc.expectedIds);
    for (size_t i = 0; i < after.size(); ++i)
        if (tc.expectedFixedTypes[i] >= 0) {
            // Slots whose price is drawn are skipped here; the total below still limits them. In
            // TwoVideoBefore the first slot turns to video, so exactly one of the other two must
            // keep its video price to reach 2.
            EXPECT_EQ(after[i].BuyType, tc.expectedFixedTypes[i]) << i;
        }
    EXPECT_EQ(VideoSlots(after), tc.videoAfter);
}

// The refilled slot takes the opposite price of the piece it replaces. A video slot turning to
// coins lowers the count from 2 to 1, and a coin slot turning to video raises it from 1 to 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserDataSwapRefillTest,
    ::testing::Values(
        SwapCase{"VideoSlotBecomesCoins", {{{1, kVideo}, {2, kCoins}, {3, kVideo}}}, {4, 2, 3}, {1, 1, 2}, 1},
        SwapCase{"CoinSlotBecomesVideo", {{{1, kCoins}, {2, kCoins}, {3, kVideo}}}, {4, 2, 3}, {2, 1, 2}, 2},
        // With two video pieces before, one of the other slots goes back to coins.
        SwapCase{"TwoVideoBefore", {{{1, kCoins}, {2, kVideo}, {3, kVideo}}}, {4, 2, 3}, {2, -1, -1}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Piece 2 belongs to floor 1, so asking for it on floor 2 gives false, while the form without a
// floor finds it wherever it is owned.
TEST_F(UserDataDecorationTest, FloorLookups) {
    UserData& data = UserData::Single();
    int skinId = 0;
    data.AddDecoration(2, skinId);
    EXPECT_TRUE(data.CheckIsOwnFurniture(1, 2));
    EXPECT_FALSE(data.CheckIsOwnFurniture(2, 2));
    EXPECT_TRUE(data.CheckIsOwnFurniture(2));
    EXPECT_FALSE(data.CheckIsOwnFurniture(3));
    EXPECT_EQ(data.GetRoomInfoByFloorNum(3), &Floor(3));
    EXPECT_EQ(Home().GetRoomFloorNumber(Floor(3)), "3");
    // A copy has the same content but another address. The lookup goes by identity, so it answers
    // "0" for a room that is not in the list.
    RoomInfo stranger = Floor(3);
    EXPECT_EQ(Home().GetRoomFloorNumber(stranger), "0");

    // Starts here so that only the two calls for the missing floor 6 are counted, each with one
    // error.
    engine::LogCapture log;
    EXPECT_EQ(data.GetRoomInfoByFloorNum(6), nullptr);
    EXPECT_FALSE(data.CheckIsOwnFurniture(6, 2));
    EXPECT_EQ(log.Count(engine::LogType::Error), 2u);

    // Opens floor 3 directly from floor 1 and stores it, in contrast to UnlockNextFloor below,
    // which leaves the stored text behind the live state.
    data.UnlockedFloor(3);
    EXPECT_EQ(data.GetCurrentFloorNum(), 3);
    EXPECT_TRUE(Floor(3).IsUnlocked);
    EXPECT_EQ(PlayerPrefs::GetString("DecorationInfoJson"), engine::Json::ToJson(Home()));
    data.UnlockNextFloor();  // in memory only
    EXPECT_EQ(data.GetCurrentFloorNum(), 4);
    EXPECT_EQ(data.GetLastFloorNum(), 3);
    EXPECT_NE(PlayerPrefs::GetString("DecorationInfoJson"), engine::Json::ToJson(Home()));
}

// All floors open at once: the focus floor follows progress and each floor's bonus is given once.
TEST_F(UserDataDecorationTest, AllFloorsOpenMode) {
    UserData& data = UserData::Single();
    data.ReviseData();  // the furniture order
    UserData::room_upgrade = 2;
    PlayerDecorationInfo& home = Home();
    EXPECT_EQ(home.CurrentUnlockedFloorNum(), 1);

    int skinId = -1;
    EXPECT_FALSE(data.AddDecoration(1, skinId));  // pieces come through AddFurniture_AB
    EXPECT_EQ(skinId, 0);
    EXPECT_TRUE(Floor(1).OwnFurnitureIdList.empty());

    // Five of the six pieces of floor 1, so the focus stays there until piece 6 arrives.
    for (int id : {1, 2, 3, 4, 5}) home.AddFurniture_AB(id);
    EXPECT_EQ(data.GetFocusFloor_AB(), 1);
    home.AddFurniture_AB(6);
    home.AddFurniture_AB(8);  // floor 2, by its furniture row
    EXPECT_EQ(Floor(2).OwnFurnitureIdList, std::vector<int>{8});
    EXPECT_EQ(data.GetFocusFloor_AB(), 2);
    EXPECT_EQ(data.GetCurrentFloorNum(), 2);

    // In this mode the call claims the bonus of a completed floor instead of granting a piece. The
    // first claim gives skin 14 for floor 1; the second finds no completed floor still unpaid and
    // gives 0.
    EXPECT_TRUE(data.AddDecoration(0, skinId));
    EXPECT_EQ(skinId, 14);
    EXPECT_TRUE(Floor(1).IsBuyAll);
    EXPECT_TRUE(data.NewCheckIsEquip(14));
    EXPECT_FALSE(data.AddDecoration(0, skinId));
    EXPECT_EQ(skinId, 0);

    // Shared slots (1, 2, 3), all owned now: a refill shows the first piece nobody owns or shows.
    home.ChangeSaleFurniture_AB(2);
    // Pieces 1 to 6 and 8 are owned, so 7 is the first that is neither owned nor shown. It
    // replaces 2 in the middle slot, while 1 and 3 stay although they are owned.
    EXPECT_EQ(SlotIds(home.CurrentSaleFurnitureInfoList), (std::vector<int>{1, 7, 3}));
    EXPECT_EQ(home.GetVideoBuyCount_AB(), 1);
    EXPECT_EQ(home.GetChangeShowFurnitureIndex_AB(7), 1);
    EXPECT_EQ(home.GetChangeShowFurnitureIndex_AB(9), -1);
    // Piece 7 is on show now and 8 is owned, which leaves 9.
    EXPECT_EQ(home.GetNextShowFurnitureId(), 9);
    // Checked by rule and not by an exact id: the reward must be a piece nobody owns, and since 1
    // to 6 are taken it cannot be below 7.
    int reward = home.GetNextNotOwnFurnitureId();
    EXPECT_FALSE(home.CheckIsOwn(reward));
    EXPECT_GE(reward, 7);

    for (int id = 7; id <= 30; ++id)
        if (id != 8) home.AddFurniture_AB(id);
    // With all 30 pieces owned the focus stays on the last floor, and both searches answer 0 for
    // nothing left.
    EXPECT_EQ(data.GetFocusFloor_AB(), 5);
    EXPECT_EQ(home.GetNextNotOwnFurnitureId(), 0);
    EXPECT_EQ(home.GetNextShowFurnitureId(), 0);
}

}  // namespace
