/*
 * Checks what the player owns and wears, in three schemes that exist side by side: outfits known
 * by index and kept in NewDressInfoJson, older items described by ItemTemplate and grouped by body
 * part or furniture, and the oldest skin keys with their counter. Each test starts from a
 * first-start player, acts through the UserData singleton, and then compares the answers in memory
 * with what PlayerPrefs holds. The two can differ on purpose, because some calls change only
 * memory until a save follows.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "MiniFramework/MsgHandle.h"
#include "data/NewPlayerDressInfo.h"
#include "data/UserData.h"
#include "data/tables/ItemTemplate.h"
#include "engine/core/Debug.h"
#include "engine/data/Json.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/EngineFixture.h"

using engine::PlayerPrefs;
using MiniFramework::MsgHandle;

namespace {

class UserDataWardrobeTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Must come before any call to Single, since UserData listens on this hub from the start.
        MsgHandle::SetInstance(std::make_shared<MsgHandle>());
        UserData::Release();
    }
    void TearDown() override {
        UserData::Release();
        MsgHandle::SetInstance(nullptr);
        EngineTest::TearDown();
    }
};

// Reads the outfits from the store and not from the running UserData, so changes not yet saved do
// not show. The check inside is EXPECT because ASSERT cannot be used in a function that returns a
// value.
NewPlayerDressInfo StoredOutfits() {
    NewPlayerDressInfo stored;
    EXPECT_TRUE(engine::Json::FromJson(PlayerPrefs::GetString("NewDressInfoJson"), stored));
    return stored;
}

// One row of the outfit table: the gold and action to apply, then the expected state. The owned
// list is compared with the stored one in order, so it lists outfits in the order they were
// gained.
struct OutfitCase {
    const char* name;
    int gold;
    std::function<void(UserData&)> act;
    std::vector<int> owned;
    // The index the running instance reports; it differs from storedEquipped when a selection has
    // not been saved.
    int equipped;
    int storedEquipped;  // what the stored record says
    bool dressBadge;     // CheckDressRedPoint
    bool newBadge;       // CheckDressNew
    bool errorLogged;
};
void PrintTo(const OutfitCase& c, std::ostream* os) {
    *os << c.name;
}

class UserDataOutfitTest : public UserDataWardrobeTest, public ::testing::WithParamInterface<OutfitCase> {};

TEST_P(UserDataOutfitTest, OwnsEquipsAndShowsBadges) {
    const OutfitCase& tc = GetParam();
    UserData& data = UserData::Single();
    data.SetGold(tc.gold);
    // Starts after the instance is built, so only errors raised by the action and the checks are
    // counted.
    engine::LogCapture log;
    // Rows without an action hold a null function, and calling an empty std::function throws.
    if (tc.act) tc.act(data);

    EXPECT_EQ(StoredOutfits().BoughtDressList, tc.owned);
    for (int index : tc.owned) EXPECT_TRUE(data.NewCheckIsOwn(index)) << index;
    // No row gains outfit 2, so it serves as the one that must stay unowned throughout.
    EXPECT_FALSE(data.NewCheckIsOwn(2));
    EXPECT_EQ(data.GetNewEquipDressIndex(), tc.equipped);
    EXPECT_TRUE(data.NewCheckIsEquip(tc.equipped));
    EXPECT_EQ(StoredOutfits().EquipDressIndex, tc.storedEquipped);
    EXPECT_EQ(data.CheckDressRedPoint(), tc.dressBadge);
    EXPECT_EQ(data.CheckDressNew(), tc.newBadge);
    EXPECT_EQ(log.Count(engine::LogType::Error) > 0, tc.errorLogged);
}

// Stores the key that marks one gift outfit as seen; CheckDressNew goes false once 17, 18 and 19
// all have theirs.
void SeeGift(int index) {
    PlayerPrefs::SetInt("NewSkin" + std::to_string(index), 1);
}
// Adds the three gifts without equipping them, so outfit 1 stays on. The save puts them into the
// stored record that the test reads.
void OwnGifts(UserData& data) {
    for (int index : {17, 18, 19}) data.AddBoughtDress(index);
    data.SaveNewDressInfo();
}

// The first rows fix the edge of the coin badge: with 99 gold it is off, with 100 it is on, so a
// price equal to the gold counts as affordable. NewUnlock needs no gold itself, equips the outfit
// and stores the result, which is why equipped and storedEquipped agree after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserDataOutfitTest,
    ::testing::Values(
        OutfitCase{"NewPlayer", 0, nullptr, {1}, 1, 1, false, false, false},
        OutfitCase{"OneCoinShortOfTheCheapest", 99, nullptr, {1}, 1, 1, false, false, false},
        OutfitCase{"AffordsTheCheapest", 100, nullptr, {1}, 1, 1, true, false, false},
        // Owned outfits are skipped: the next coin outfit costs 500.
        OutfitCase{
            "BoughtTheCheapest", 499, [](UserData& d) { d.NewUnlock(5); }, {1, 5}, 5, 5, false, false, false},
        // Outfits sold for videos or won on floors never light the badge.
        OutfitCase{"EveryCoinOutfitOwned",
                   99999,
                   [](UserData& d) {
                       // Takes every outfit sold for coins. The badge then stays off even with
                       // 99999 gold, and the last one unlocked, 11, is worn.
                       for (int index = 5; index <= 11; ++index) d.NewUnlock(index);
                   },
                   {1, 5, 6, 7, 8, 9, 10, 11},
                   11,
                   11,
                   false,
                   false,
                   false},
        OutfitCase{"FloorBonusWonTwice",
                   0,
                   [](UserData& d) {
                       d.NewUnlock(14);
                       // Winning the same outfit again must not add a second 14 to the list.
                       d.NewUnlock(14);
                   },
                   {1, 14},
                   14,
                   14,
                   false,
                   false,
                   false},
        // Selecting in the wardrobe equips in memory; the screen saves afterwards.
        OutfitCase{"SelectedNotYetSaved",
                   0,
                   [](UserData& d) {
                       d.NewUnlock(14);
                       // NewUnlock has already stored 14, while this call changes memory only: the
                       // instance reports 1 and the record still says 14.
                       d.SetEquipDressIndex(1);
                   },
                   {1, 14},
                   1,
                   14,
                   false,
                   false,
                   false},
        OutfitCase{"BundleGiftsUnseen", 0, OwnGifts, {1, 17, 18, 19}, 1, 1, false, true, false},
        OutfitCase{"BundleGiftsOneUnseen",
                   0,
                   [](UserData& d) {
                       // Outfit 18 remains unseen, and one unseen gift is enough to keep the badge
                       // on.
                       OwnGifts(d);
                       SeeGift(17);
                       SeeGift(19);
                   },
                   {1, 17, 18, 19},
                   1,
                   1,
                   false,
                   true,
                   false},
        OutfitCase{"BundleGiftsAllSeen",
                   0,
                   [](UserData& d) {
                       OwnGifts(d);
                       for (int index : {17, 18, 19}) SeeGift(index);
                   },
                   {1, 17, 18, 19},
                   1,
                   1,
                   false,
                   false,
                   false},
        OutfitCase{"NoSuchOutfit",
                   0,
                   [](UserData& d) {
                       // Neither 99 nor 0 is an outfit, so all three calls must change nothing.
                       // The save afterwards writes out what is in memory, so a wrongly accepted
                       // index would show up in the stored record.
                       d.NewUnlock(99);
                       d.SetEquipDressIndex(0);
                       d.AddBoughtDress(99);
                       d.SaveNewDressInfo();
                   },
                   {1},
                   1,
                   1,
                   false,
                   false,
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserDataWardrobeTest, WonOutfitsSurviveARestart) {
    UserData::Single().NewUnlock(14);
    UserData::Release();
    UserData& data = UserData::Single();
    EXPECT_TRUE(data.NewCheckIsOwn(14));
    EXPECT_EQ(data.GetNewEquipDressIndex(), 14);
}

// Pairs an item with the key it must set in UnlockDress. The key is not always the start of the
// item name: shoes_02 gives shoe and cloth_01 gives role.
struct ChangedPartCase {
    const char* item;
    const char* part;
};
class UserDataChangedPartTest : public UserDataWardrobeTest,
                                public ::testing::WithParamInterface<ChangedPartCase> {};

TEST_P(UserDataChangedPartTest, MarksThePartOfTheItem) {
    UserData& data = UserData::Single();
    const ItemTemplate* item = ItemTemplate::Tem(GetParam().item);
    ASSERT_NE(item, nullptr);
    data.AddChangeDressToShow(*item);
    // Comparing the whole key list also shows that no other part was marked.
    EXPECT_EQ(data.UnlockDress.Keys(), std::vector<std::string>{GetParam().part});
    EXPECT_EQ(*data.UnlockDress.Find(GetParam().part), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, UserDataChangedPartTest,
                         ::testing::Values(ChangedPartCase{"hair_03", "hair"},
                                           ChangedPartCase{"shoes_02", "shoe"},
                                           ChangedPartCase{"cloth_01", "role"},
                                           ChangedPartCase{"sofa_01", "sofa"}),
                         [](const auto& info) { return std::string(info.param.part); });

TEST_F(UserDataWardrobeTest, OldItemUnlockOwnsEquipsAndStores) {
    UserData& data = UserData::Single();
    const ItemTemplate* item = ItemTemplate::Tem("hair_03");
    ASSERT_NE(item, nullptr);
    // This overload takes an item: it marks the part as changed, adds the item to the owned ones
    // and equips it, all in one call.
    data.UnLock(*item);

    EXPECT_TRUE(data.UnlockDress.Contains("hair"));
    EXPECT_TRUE(data.CheckIsOwn("hair_03"));
    EXPECT_EQ(data.GetEquipDressIndex(UserData::DressType::hair), 3);
    EXPECT_EQ(data.GetEquipConfigName(UserData::DressType::hair), "hair_03");
    EXPECT_EQ(*data.GetEquipDressDic().Find("hair"), 3);
    // From here on data refers to the released instance, so the remaining checks call Single
    // again. Ownership comes back from the store, whereas UnlockDress lives only as long as its
    // instance.
    UserData::Release();
    EXPECT_TRUE(UserData::Single().CheckIsOwn("hair_03"));
    EXPECT_TRUE(UserData::Single().UnlockDress.Empty());
}

TEST_F(UserDataWardrobeTest, OldSkinKeysCountEveryUnlock) {
    UserData& data = UserData::Single();
    int before = PlayerPrefs::GetInt("SKIN_CNT");
    EXPECT_FALSE(data.CheckSkin(3));
    data.UnLock(3);
    // The counter goes up on every call, even for a skin already owned, so two unlocks of skin 3
    // add 2.
    data.UnLock(3);
    EXPECT_EQ(PlayerPrefs::GetString("skin3"), "1");
    EXPECT_EQ(PlayerPrefs::GetInt("SKIN_CNT"), before + 2);
    EXPECT_TRUE(data.CheckSkin(3));
    EXPECT_TRUE(data.CheckSkin(1));  // the first run's
}

}  // namespace
