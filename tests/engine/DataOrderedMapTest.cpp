/*
 * Checks that OrderedMap lists its entries in the order they were added while lookup by key stays
 * right through removals, copies and moves. The fixture gives each test a fresh four-entry map
 * whose keys are out of alphabetical order, so a sorted container would fail. A separate test
 * removes a thousand keys from a larger map to check order and lookup together.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/data/OrderedMap.h"

namespace engine {
namespace {

using Map = OrderedMap<std::string, int>;
using Keys = std::vector<std::string>;

std::vector<std::pair<std::string, int>> Pairs(const Map& map) {
    std::vector<std::pair<std::string, int>> pairs;
    for (const auto& [key, value] : map) pairs.emplace_back(key, value);
    return pairs;
}

class DataOrderedMap : public ::testing::Test {
protected:
    void SetUp() override {
        // The right side of the assignment is evaluated first, so the size is read before the key
        // is inserted: d, b, a and c get 0, 1, 2 and 3.
        for (const char* key : {"d", "b", "a", "c"}) map_[key] = static_cast<int>(map_.Size());
    }
    Map map_;
};

TEST_F(DataOrderedMap, EnumeratesInInsertionOrderAfterRemoveAndReAdd) {
    EXPECT_EQ(map_.Keys(), (Keys{"d", "b", "a", "c"}));
    EXPECT_TRUE(map_.Remove("b"));
    EXPECT_FALSE(map_.Remove("b"));
    EXPECT_EQ(map_.Keys(), (Keys{"d", "a", "c"}));
    // A key that was removed counts as new, so b returns at the end and not in its old place.
    EXPECT_TRUE(map_.Add("b", 7));
    map_["a"] = 9;  // updating keeps the place
    EXPECT_EQ(Pairs(map_),
              (std::vector<std::pair<std::string, int>>{{"d", 0}, {"a", 9}, {"c", 3}, {"b", 7}}));
    EXPECT_EQ(map_.Values(), (std::vector<int>{0, 9, 3, 7}));
}

TEST_F(DataOrderedMap, LookupAndAddDoNotDisturbExistingValues) {
    EXPECT_FALSE(map_.Add("a", 100));
    EXPECT_EQ(map_["a"], 2);
    int value = -1;
    EXPECT_TRUE(map_.TryGetValue("c", value));
    EXPECT_EQ(value, 3);
    EXPECT_FALSE(map_.TryGetValue("zz", value));
    // A failed lookup leaves the output as it was, here the 3 from the call before.
    EXPECT_EQ(value, 3);
    EXPECT_EQ(map_.Find("zz"), nullptr);
    ASSERT_NE(map_.Find("d"), nullptr);
    *map_.Find("d") = 5;
    EXPECT_EQ(map_["d"], 5);
    EXPECT_TRUE(map_.Contains("b"));
    EXPECT_FALSE(map_.Contains("zz"));
    EXPECT_EQ(map_.Size(), 4u);
    // Reading a missing key with [] adds it, as the runtime's indexer setter would.
    EXPECT_EQ(map_["new"], 0);
    EXPECT_EQ(map_.Keys().back(), "new");
    map_.Clear();
    EXPECT_TRUE(map_.Empty());
    EXPECT_FALSE(map_.Contains("a"));
    map_["a"] = 1;
    EXPECT_EQ(map_.Keys(), (Keys{"a"}));
}

TEST_F(DataOrderedMap, CopiesAndMovesKeepWorkingLookups) {
    Map copy = map_;
    copy.Remove("d");
    copy["e"] = 4;
    EXPECT_EQ(map_.Keys(), (Keys{"d", "b", "a", "c"}));
    EXPECT_EQ(copy.Keys(), (Keys{"b", "a", "c", "e"}));

    Map moved = std::move(copy);
    // Both assignments in this test replace contents that are already there, so old keys must
    // vanish from the lookup as well as from the list.
    copy = map_;  // a moved-from map is reusable
    EXPECT_TRUE(moved.Contains("e"));
    EXPECT_TRUE(moved.Remove("a"));
    EXPECT_EQ(moved.Keys(), (Keys{"b", "c", "e"}));
    EXPECT_EQ(copy, map_);
    EXPECT_FALSE(moved == map_);

    {
        Map temp = map_;
        moved = temp;
    }  // the index must not point into the destroyed source
    EXPECT_TRUE(moved.Remove("c"));
    EXPECT_EQ(moved["a"], 2);
    EXPECT_EQ(moved.Keys(), (Keys{"d", "b", "a"}));
}

TEST(DataOrderedMapLarge, ManyRemovalsKeepOrderAndIndex) {
    OrderedMap<int, int> map;
    // 7 and 2000 share no factor, so the products hit every key from 0 to 1999 once, out of
    // numeric order: 0, 7, 14 and so on, with key 2 added at i = 286. The value records the
    // insertion step.
    for (int i = 0; i < 2000; ++i) map[i * 7 % 2000] = i;
    for (int i = 0; i < 2000; i += 2) EXPECT_TRUE(map.Remove(i));
    ASSERT_EQ(map.Size(), 1000u);
    std::vector<int> keys = map.Keys();
    int previousValue = -1;
    for (int key : keys) {
        EXPECT_EQ(key % 2, 1);
        int value = *map.Find(key);
        EXPECT_GT(value, previousValue);  // still in insertion order
        previousValue = value;
    }
    for (int i = 0; i < 2000; ++i) EXPECT_EQ(map.Contains(i), i % 2 == 1);
}

}  // namespace
}  // namespace engine
