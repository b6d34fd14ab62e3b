/*
 * Checks the plain player records on their own, without a UserData instance: old dress items by
 * part and number, outfits by index, and the home floors with their JSON form. The expected JSON
 * is compared as text, so field names and order are part of the check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/NewPlayerDressInfo.h"
#include "data/PlayerDecorationInfo.h"
#include "data/PlayerDressInfo.h"
#include "engine/core/Debug.h"
#include "engine/data/Json.h"

namespace {

using DressType = UserData::DressType;

TEST(UserDataRecordsTest, OldDressItemsByNameAndPart) {
    PlayerDressInfo dress;
    dress.AddBoughtDress("hair_03");
    // The name "hair_03" stands for part hair and number 3, so this call meets the same entry and
    // adds no second one.
    dress.AddBoughtDress(DressType::hair, 3);  // owned already
    dress.AddBoughtDress(DressType::shoes, 2);
    EXPECT_EQ(engine::Json::ToJson(dress.BoughtDressDic), R"({"hair":{"3":0},"shoes":{"2":0}})");
    EXPECT_TRUE(dress.CheckIsOwn("hair_03"));
    EXPECT_FALSE(dress.CheckIsOwn("hair_04"));
    EXPECT_FALSE(dress.CheckIsOwn("cloth_03"));

    {
        engine::LogCapture log;
        dress.AddBoughtDress("hat_01");
        dress.AddEquipDress("hat_01");
        EXPECT_FALSE(dress.CheckIsOwn("hat_01"));
        // No part is called "hat": the three calls log three errors and store nothing.
        EXPECT_EQ(log.Count(engine::LogType::Error), 3u);
    }
    EXPECT_EQ(dress.BoughtDressDic.Size(), 2u);
    EXPECT_TRUE(dress.EquipDressDic.Empty());

    dress.AddEquipDress(DressType::hair, 9);
    // Numbers are padded to two digits: 9 gives "hair_09", 10 gives "hair_10".
    EXPECT_EQ(dress.GetEquipConfigName(DressType::hair), "hair_09");
    dress.AddEquipDress("hair_10");
    EXPECT_EQ(dress.GetEquipIndex("hair"), 10);
    EXPECT_EQ(dress.GetEquipConfigName(DressType::hair), "hair_10");
    EXPECT_EQ(dress.GetEquipConfigName(DressType::carpet), "");
    EXPECT_EQ(dress.GetEquipIndex(DressType::carpet), 0);
}

TEST(UserDataRecordsTest, OutfitsOwnedOnceInTheOrderWon) {
    NewPlayerDressInfo outfits;
    // The repeated 1 and 14 are dropped and keep their first position.
    for (int index : {1, 14, 1, 5, 14}) outfits.AddBoughtDress(index);
    EXPECT_EQ(outfits.BoughtDressList, (std::vector<int>{1, 14, 5}));
    EXPECT_TRUE(outfits.CheckDressIsOwn(5));
    EXPECT_FALSE(outfits.CheckDressIsOwn(2));
}

TEST(UserDataRecordsTest, HomeRecordKeepsItsFloorThroughJson) {
    PlayerDecorationInfo home;
    home.UnlockFloor(9);  // no such floor
    EXPECT_EQ(home.CurrentUnlockedFloorNum(), 0);
    home.UnlockFloor(3);
    home.DecorationType = 1;

    std::string text = engine::Json::ToJson(home);
    // Matches only at position 0, so this pins the leading fields and their order.
    EXPECT_EQ(text.rfind(R"({"CurrentUnlockedFloorNum":3,"LastUnlockedFloorNum":0,"MaxFloorNumber":5,)", 0),
              0u);
    PlayerDecorationInfo read;
    ASSERT_TRUE(engine::Json::FromJson(text, read));
    EXPECT_EQ(read.CurrentUnlockedFloorNum(), 3);
    EXPECT_TRUE(read.RoomInfoList.Find("3")->IsUnlocked);
    EXPECT_EQ(engine::Json::ToJson(read), text);
}

}  // namespace
