// Home floors, furniture, outfits, the outfit-reward cycle and the old-style dress items.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/tables/BranchTemplate.h"
#include "data/tables/DressUpItemTemplate.h"
#include "data/tables/FurnitureTemplate.h"
#include "data/tables/ItemTemplate.h"
#include "data/tables/RewardsTemplate.h"
#include "data/tables/RollerTemplate.h"
#include "data/tables/RoomTemplate.h"

namespace {

// Checks the home tables against fixed values and against each other. A floor's SubIndex list is
// cut up by Split and followed into the furniture table, while the Bonus of floors and side
// stories and the itemId of rewards are followed into the outfit table. The older dress items are
// rebuilt from a few rules per category and compared with the item rows and with the lists in the
// roller table. The tests only read the tables, so their order does not matter.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        parts.push_back(text.substr(start, comma - start));
    // The part after the last comma; an empty list gives one empty part rather than none.
    parts.push_back(text.substr(start));
    return parts;
}

TEST(TableHomeTest, FloorsOfferTheFurnitureInOrder) {
    const auto floors = RoomTemplate::Lis();
    // The two arrays below hold five entries and are indexed by floor, so another count has to
    // stop the test here.
    ASSERT_EQ(floors.size(), 5u);
    const char* templates[] = {"Dress", "Room01", "Room02", "Room03", "Room04"};
    // Outfit keys in floor order, which is not ascending: the fourth floor gives 16 and the fifth
    // 15.
    const char* bonuses[] = {"14", "12", "13", "16", "15"};
    std::vector<std::string> pieces;
    for (size_t i = 0; i < floors.size(); ++i) {
        EXPECT_EQ(floors[i]->key, std::to_string(i + 1));
        EXPECT_EQ(floors[i]->ResourceIndex, templates[i]);
        EXPECT_EQ(floors[i]->Bonus, bonuses[i]);
        EXPECT_EQ(floors[i]->Layer, std::to_string(i + 1));
        for (const std::string& piece : Split(floors[i]->SubIndex)) {
            pieces.push_back(piece);
            // Each piece belongs to the floor that sells it.
            const FurnitureTemplate* furniture = FurnitureTemplate::Tem(piece);
            ASSERT_NE(furniture, nullptr) << piece;
            // Floors are numbered from 1 and i from 0. Together with the lookup this checks the
            // link from both sides: the floor lists the piece and the piece names the floor.
            EXPECT_EQ(furniture->IsWhichFloor, static_cast<int>(i + 1)) << piece;
        }
    }
    std::vector<std::string> expected;
    for (int id = 1; id <= 30; ++id) expected.push_back(std::to_string(id));
    // The lists of all floors joined together must read 1 to 30, so a piece that is missing,
    // listed twice or out of order fails.
    EXPECT_EQ(pieces, expected);
    // The furniture table holds the same 30 keys, so no piece is left without a floor.
    EXPECT_EQ(FurnitureTemplate::Dic().Keys(), expected);
}

TEST(TableHomeTest, EachFloorHasOneKeyPiece) {
    std::vector<int> keyPieces;
    for (const FurnitureTemplate* piece : FurnitureTemplate::Lis()) {
        // An exact comparison works because both sides are float. The f matters: 0.9 as a double
        // is a different value.
        EXPECT_EQ(piece->Scale, 0.9f) << piece->key;
        if (piece->IsKeyFurniture == 1) keyPieces.push_back(std::stoi(piece->key));
    }
    // Comparing the collected list checks the number of key pieces and their ids in one go. The
    // outer parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(keyPieces, (std::vector<int>{4, 10, 13, 23, 28}));
}

TEST(TableHomeTest, FurnitureSpotRows) {
    struct Case {
        int id;
        const char* name;
        int price;
        const char* icon;
        int floor;
    };
    // In these rows Name is 10039 plus the id and the icon is "f" with the id in three digits:
    // piece 23 has "10062" and "f023".
    const Case cases[] = {{1, "10040", 150, "f001", 1},
                          {10, "10049", 300, "f010", 2},
                          {23, "10062", 1200, "f023", 4},
                          {30, "10069", 1900, "f030", 5}};
    for (const Case& c : cases) {
        const FurnitureTemplate* row = FurnitureTemplate::Tem(c.id);
        ASSERT_NE(row, nullptr) << c.id;
        EXPECT_EQ(row->Name, c.name);
        EXPECT_EQ(row->BuyPrice, c.price);
        EXPECT_EQ(row->IconResource, c.icon);
        EXPECT_EQ(row->IsWhichFloor, c.floor);
    }
}

TEST(TableHomeTest, OutfitsKeepTheirListedOrder) {
    // The five floor outfits stand between 11 and 17 in the order the floors give them: 14, 12,
    // 13, 16, 15.
    const std::vector<std::string> order = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9", "10",
                                            "11", "14", "12", "13", "16", "15", "17", "18", "19"};
    EXPECT_EQ(DressUpItemTemplate::Dic().Keys(), order);
    // The floor outfits' large images follow the row, not the key.
    EXPECT_EQ(DressUpItemTemplate::Tem(12)->Drawing, "DressDrawing/skin13");
    EXPECT_EQ(DressUpItemTemplate::Tem(12)->Icon, "DressIcon/skin12");
    // Outfit 14 is the twelfth row and so shows skin12, while outfit 12 is the thirteenth and
    // shows skin13. The icon of outfit 12 still goes by its key.
    EXPECT_EQ(DressUpItemTemplate::Tem(14)->Drawing, "DressDrawing/skin12");
}

TEST(TableHomeTest, OutfitsAreObtainedTheWayTheirRewardsSay) {
    const DressUpItemTemplate* first = DressUpItemTemplate::Tem(1);
    EXPECT_EQ(first->tips, "初始服装");
    EXPECT_EQ(first->BuyType, 0);
    // BuyType differs by the way an outfit is obtained: 0 for the first one, 3 for floor outfits
    // and 4 for side-story outfits.
    EXPECT_EQ(DressUpItemTemplate::Tem(2)->BuyType, 2);
    EXPECT_EQ(DressUpItemTemplate::Tem(5)->productPrice, 100);
    EXPECT_EQ(DressUpItemTemplate::Tem(11)->productPrice, 3000);
    EXPECT_EQ(DressUpItemTemplate::Tem(11)->BuyType, 1);
    for (const RoomTemplate* floor : RoomTemplate::Lis())
        EXPECT_EQ(DressUpItemTemplate::Tem(floor->Bonus)->BuyType, 3);
    // Follows each side story's Bonus to its outfit, so a Bonus without an outfit row stops the
    // test before the row is read.
    for (const BranchTemplate* story : BranchTemplate::Lis()) {
        const DressUpItemTemplate* outfit = DressUpItemTemplate::Tem(story->Bonus);
        ASSERT_NE(outfit, nullptr);
        EXPECT_EQ(outfit->BuyType, 4);
        EXPECT_EQ(outfit->productPrice, 9999);
    }
}

TEST(TableHomeTest, RewardCycleHandsOutOutfitsTwoToEleven) {
    const auto rows = RewardsTemplate::Lis();
    ASSERT_EQ(rows.size(), 10u);
    // Keys count from 1, rows from 0, and the outfit is one ahead of the key: key 1 gives outfit 2
    // and key 10 gives outfit 11.
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(rows[k - 1]->key, std::to_string(k));
        EXPECT_EQ(rows[k - 1]->itemId, k + 1);
        EXPECT_NE(DressUpItemTemplate::Tem(rows[k - 1]->itemId), nullptr);
    }
    EXPECT_EQ(RewardsTemplate::Tem("10")->itemId, 11);
}

TEST(TableHomeTest, DressItemsFollowTheirRules) {
    struct Category {
        std::string name;
        int count;
        bool clothing;
        std::string parts;
    };
    // The order matters twice: the item rows are read straight through in this order, and the
    // roller row at the same position must carry the category's name. Three categories of 11 and
    // seven of 5 make the 68 items expected below.
    const std::vector<Category> categories = {
        {"hair", 11, true, "hair"},
        {"cloth", 11, true, "arml01,armr01,body01,body02,body03,body04,body05"},
        {"shoes", 11, true, "shoel,shoer"},
        {"curtain", 5, false, "curtain"},
        {"wall", 5, false, "wall"},
        {"ground", 5, false, "ground"},
        {"sofa", 5, false, "sofa"},
        {"light", 5, false, "light"},
        {"table", 5, false, "table"},
        {"carpet", 5, false, "carpet"}};
    // Indexed by n - 1, so each list must be as long as the count of its categories: 11 for
    // clothing and 5 for decorations.
    const int clothingPrices[] = {0, 0, 200, 400, 400, 800, 800, 1000, 1000, 1200, 1400};
    const int decorationPrices[] = {0, 0, 200, 400, 600};

    const auto items = ItemTemplate::Lis();
    ASSERT_EQ(items.size(), 68u);
    const auto rollers = RollerTemplate::Lis();
    ASSERT_EQ(rollers.size(), categories.size());
    // Runs on across all categories and is not reset, which ties each item to its place in the
    // whole table.
    size_t at = 0;
    for (size_t c = 0; c < categories.size(); ++c) {
        const Category& category = categories[c];
        std::string listed;
        for (int n = 1; n <= category.count; ++n, ++at) {
            const ItemTemplate* item = items[at];
            // Numbers have two digits, so 3 gives "cloth_03" and 11 gives "hair_11".
            const std::string key = category.name + (n < 10 ? "_0" : "_") + std::to_string(n);
            SCOPED_TRACE(key);
            EXPECT_EQ(item->key, key);
            EXPECT_EQ(item->Icon, (category.clothing ? "DressIcon/" : "DecorationsIcon/") + key);
            EXPECT_EQ(item->ContainsParts, category.parts);
            EXPECT_EQ(item->productPrice,
                      category.clothing ? clothingPrices[n - 1] : decorationPrices[n - 1]);
            // The first item of a category has type 0, the second 2 and the rest 1. The first two
            // also cost 0 in both price lists.
            EXPECT_EQ(item->BuyType, n == 1 ? 0 : (n == 2 ? 2 : 1));
            EXPECT_EQ(item->Index, n);
            EXPECT_EQ(item->DressType, category.clothing ? 1 : 2);
            // Collects the keys with a comma before each but the first, giving the list that the
            // category's roller row must hold.
            listed += (n > 1 ? "," : "") + key;
        }
        EXPECT_EQ(rollers[c]->key, category.name);
        EXPECT_EQ(rollers[c]->Items, listed);
    }
}

TEST(TableHomeTest, DressItemAndCategorySpotRows) {
    // By the rules above, n = 3 gives clothingPrices[2], which is 200, and type 1.
    const ItemTemplate* cloth = ItemTemplate::Tem("cloth_03");
    ASSERT_NE(cloth, nullptr);
    EXPECT_EQ(cloth->productPrice, 200);
    EXPECT_EQ(cloth->BuyType, 1);
    EXPECT_EQ(cloth->Index, 3);
    EXPECT_EQ(cloth->DressType, 1);
    const ItemTemplate* carpet = ItemTemplate::Tem("carpet_05");
    ASSERT_NE(carpet, nullptr);
    EXPECT_EQ(carpet->productPrice, 600);
    EXPECT_EQ(carpet->BuyType, 1);
    EXPECT_EQ(carpet->Index, 5);
    EXPECT_EQ(carpet->DressType, 2);
    // Clothing stops at 11, so the next number must find nothing.
    EXPECT_EQ(ItemTemplate::Tem("hair_12"), nullptr);

    EXPECT_EQ(RollerTemplate::Tem("hair")->Icon, "DressIcon/icon_toufa");
    EXPECT_EQ(RollerTemplate::Tem("carpet")->Icon, "DecorationsIcon/icon_ditan");
    EXPECT_EQ(RollerTemplate::Tem("wall")->Items, "wall_01,wall_02,wall_03,wall_04,wall_05");
}

}  // namespace
