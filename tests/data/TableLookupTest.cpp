// The lookups every compiled table shares, shown on the real tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tables/ItemTemplate.h"
#include "data/tables/LevelResourceTemplate.h"
#include "data/tables/MultiKeyDictionary.h"
#include "data/tables/RewardsTemplate.h"
#include "data/tables/SoundTemplate.h"
#include "data/tables/StoryTemplate.h"
#include "engine/core/Debug.h"

namespace {

// Keeps the order of the rows, so one comparison with a list of keys checks count, order and
// content of a Lis result together.
template <class TRow>
std::vector<std::string> KeysOf(const std::vector<const TRow*>& rows) {
    std::vector<std::string> keys;
    for (const TRow* row : rows) keys.push_back(row->key);
    return keys;
}

// Every form of the key must lead to the same row object. Apart from the check of its key, the row
// is compared by address, so an equal copy would fail.
TEST(TableLookupTest, TemFindsTheSameRowByTextAndByNumber) {
    const LevelResourceTemplate* byText = LevelResourceTemplate::Tem("1001");
    ASSERT_NE(byText, nullptr);
    EXPECT_EQ(byText->key, "1001");
    EXPECT_EQ(LevelResourceTemplate::Tem(1001), byText);
    EXPECT_EQ(LevelResourceTemplate::Tem(std::string("1001")), byText);
    EXPECT_EQ(LevelResourceTemplate::Tem(1001LL), byText);
    EXPECT_EQ(LevelResourceTemplate::Tem(static_cast<unsigned short>(1001)), byText);
    EXPECT_EQ(RewardsTemplate::Tem(10), RewardsTemplate::Tem("10"));
    // The row is the one the map holds, not a copy.
    EXPECT_EQ(LevelResourceTemplate::Dic().Find("1001"), byText);
}

TEST(TableLookupTest, TemJoinsSeveralKeysWithColons) {
    const SoundTemplate* joined = SoundTemplate::Tem("SFX:right");
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(SoundTemplate::Tem("SFX", "right"), joined);
    EXPECT_EQ(SoundTemplate::Tem(std::vector<TableKey>{"SFX", "right"}), joined);
    // "1" + ":" + "2" is no key of the story table.
    EXPECT_EQ(StoryTemplate::Tem("1", "2"), nullptr);
    // Forty story rows run from "1" to "40", so "12" is a real key. Joining 1 and 2 without the
    // colon would find that row instead of null.
    EXPECT_EQ(StoryTemplate::Tem(1, 2), nullptr);
}

// Separates two kinds of null: a key that matches no row, which may happen in normal use, and a
// call that names no key at all, which is reported.
TEST(TableLookupTest, TemMissIsQuietNullAndNoKeyIsALoggedNull) {
    // Has to exist before the first lookup, because the check for an empty log covers the three
    // misses that follow.
    engine::LogCapture log;
    EXPECT_EQ(LevelResourceTemplate::Tem("1121"), nullptr);
    EXPECT_EQ(LevelResourceTemplate::Tem(""), nullptr);
    EXPECT_EQ(LevelResourceTemplate::Tem(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_TRUE(log.Entries().empty());

    // A list with no keys differs from one key that is the empty text: the list logs an error,
    // while "" above was a quiet miss.
    EXPECT_EQ(LevelResourceTemplate::Tem(std::vector<TableKey>{}), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "LevelResourceTemplate.Tem"));
}

// A row matches when its key equals the joined search text or goes on from it with a colon. Plain
// prefix matching would fail here, since "1" would also bring "10" to "19".
TEST(TableLookupTest, LisMatchesWholeKeyPartsOnly) {
    // "1" takes the row "1" but not "10" to "19"; numbers work as keys here too.
    EXPECT_EQ(KeysOf(StoryTemplate::Lis("1")), std::vector<std::string>{"1"});
    EXPECT_EQ(KeysOf(StoryTemplate::Lis(1)), std::vector<std::string>{"1"});
    EXPECT_EQ(KeysOf(StoryTemplate::Lis("4")), std::vector<std::string>{"4"});
    EXPECT_TRUE(StoryTemplate::Lis("41").empty());
    // No item key is "hair" or starts "hair:", so the category prefix finds nothing.
    EXPECT_TRUE(ItemTemplate::Lis("hair").empty());
    EXPECT_EQ(KeysOf(ItemTemplate::Lis("hair_01")), std::vector<std::string>{"hair_01"});
    EXPECT_EQ(KeysOf(SoundTemplate::Lis("BGM")), std::vector<std::string>{"BGM:bg"});
    EXPECT_EQ(KeysOf(SoundTemplate::Lis("SFX", "right")), std::vector<std::string>{"SFX:right"});
    EXPECT_TRUE(SoundTemplate::Lis("SF").empty());
    // A trailing colon is not dropped: "SFX:" finds nothing although "SFX" finds the rows whose
    // keys start with "SFX:".
    EXPECT_TRUE(SoundTemplate::Lis("SFX:").empty());
}

// Table order is numeric here: index 0 holds "1" and index 39 holds "40". Sorting the keys as text
// would put "10" straight after "1" and fail.
TEST(TableLookupTest, LisWithoutKeysGivesEveryRowInTableOrder) {
    const std::vector<const StoryTemplate*> rows = StoryTemplate::Lis();
    ASSERT_EQ(rows.size(), 40u);
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i]->key, std::to_string(i + 1));
    EXPECT_EQ(rows.front(), StoryTemplate::Tem(1));
    // For Lis an empty key list means no filter, whereas Tem treats it as an error.
    EXPECT_EQ(SoundTemplate::Lis(std::vector<TableKey>{}).size(), 318u);
}

TEST(TableLookupTest, DicIsFilledOnceAndStaysTheSame) {
    const auto& first = LevelResourceTemplate::Dic();
    const auto& second = LevelResourceTemplate::Dic();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.Size(), 129u);
    // The results are dropped on purpose; what counts is that neither call adds rows to the map.
    LevelResourceTemplate::Lis();
    LevelResourceTemplate::Tem(1001);
    EXPECT_EQ(LevelResourceTemplate::Dic().Size(), 129u);
}

TEST(TableLookupTest, MultiKeyDictionaryReadCreatesButContainsKeyDoesNot) {
    MultiKeyDictionary<std::string, int, std::string> map;
    EXPECT_FALSE(map.ContainsKey("a", 1));
    EXPECT_TRUE(map.empty());

    // Reading a missing first key inserts an empty inner map, so the size becomes 1 while
    // ContainsKey still answers false for want of the second key.
    EXPECT_TRUE(map["a"].empty());
    EXPECT_EQ(map.size(), 1u);
    EXPECT_FALSE(map.ContainsKey("a", 1));

    map["a"][1] = "one";
    EXPECT_TRUE(map.ContainsKey("a", 1));
    EXPECT_FALSE(map.ContainsKey("a", 2));
    EXPECT_FALSE(map.ContainsKey("b", 1));
    // Shows that the ContainsKey call for "b" just above did not insert "b" as a read with
    // brackets would.
    EXPECT_EQ(map.count("b"), 0u);
    // The underlying map's own operations still apply.
    map.erase("a");
    EXPECT_FALSE(map.ContainsKey("a", 1));
}

}  // namespace
