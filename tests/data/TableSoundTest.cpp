// The sound table: its 318 keys in order and the rules of its columns.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/tables/SoundTemplate.h"

namespace {

// Samples positions across the table instead of listing all keys. The order is the table's own and
// not sorted: "SFX:1006e" at 45 stands before "SFX:1006c01" at 46.
TEST(TableSoundTest, KeysInTableOrder) {
    const auto rows = SoundTemplate::Lis();
    ASSERT_EQ(rows.size(), 318u);
    const std::vector<std::pair<size_t, std::string>> spots = {
        {0, "Common:button"}, {1, "BGM:bg"},      {2, "SFX:right"},    {13, "SFX:fail"},
        {14, "SFX:1001a"},    {45, "SFX:1006e"},  {46, "SFX:1006c01"}, {47, "SFX:1007"},
        {58, "SFX:1013b2"},   {100, "SFX:1024a"}, {200, "SFX:1044a"},  {317, "SFX:1109b"}};
    for (const auto& [at, key] : spots) EXPECT_EQ(rows[at]->key, key) << at;

    const auto effects = SoundTemplate::Lis("SFX");
    // The 318 rows less "Common:button" and "BGM:bg", which hold positions 0 and 1.
    ASSERT_EQ(effects.size(), 316u);
    EXPECT_EQ(effects.front()->key, "SFX:right");
    EXPECT_EQ(effects.back()->key, "SFX:1109b");
    // Compares row pointers, so the filtered list must be the same rows in the same order. The
    // size checks above keep the range starting at offset 2 inside the table.
    EXPECT_TRUE(std::equal(effects.begin(), effects.end(), rows.begin() + 2));
}

TEST(TableSoundTest, ColumnsFollowTheRules) {
    // The exact set of looping sounds: a loop flag on another row fails inside the loop below, and
    // a listed key that the table lacks shows up in the final count.
    const std::set<std::string> looping = {"BGM:bg",      "SFX:run",      "SFX:run1",
                                           "SFX:1004run", "SFX:1004run2", "SFX:1009b",
                                           "SFX:1012a",   "SFX:1023d",    "SFX:1026a3"};
    // Rows whose Name differs from the part of the key after the colon; SpotRows pins their names.
    const std::set<std::string> renamed = {"SFX:1031e", "SFX:1094a", "SFX:1096a"};
    size_t loops = 0;
    size_t groups = 0;
    for (const SoundTemplate* row : SoundTemplate::Lis()) {
        SCOPED_TRACE(row->key);
        EXPECT_EQ(row->Delay, 0.0f);
        EXPECT_EQ(row->Volume, 1.0f);
        EXPECT_EQ(row->MutexAndStopSoundID, "");
        EXPECT_EQ(row->Name.find(':'), std::string::npos);
        if (!renamed.count(row->key)) {
            // For "SFX:1001a" the expected Name is "1001a".
            EXPECT_EQ(row->Name, row->key.substr(row->key.find(':') + 1));
        }
        EXPECT_EQ(row->IsLoop, looping.count(row->key) == 1);
        loops += row->IsLoop;
        if (!row->MutexSoundID.empty()) {
            ++groups;
            // The group is text of two characters, so "00" keeps its leading zero.
            EXPECT_EQ(row->MutexSoundID.size(), 2u);
            // The group numbers are no sound's key, so they never refuse a sound.
            EXPECT_EQ(SoundTemplate::Tem(row->MutexSoundID), nullptr);
        }
    }
    // Equal counts mean that each listed key was met, as the keys in the set are distinct.
    EXPECT_EQ(loops, looping.size());
    EXPECT_EQ(groups, 34u);
}

TEST(TableSoundTest, SpotRows) {
    struct Case {
        const char* key;
        const char* name;
        const char* mutex;
    };
    // The first three rows are the renamed ones, where Name is not the key's own ending. An empty
    // mutex means that the sound has no group.
    const Case cases[] = {{"SFX:1031e", "1031f", ""},     {"SFX:1094a", "1109d", "31"},
                          {"SFX:1096a", "1110d", ""},     {"SFX:1001a", "1001a", "00"},
                          {"SFX:1115a", "1115a", "38"},   {"BGM:bg", "bg", ""},
                          {"Common:button", "button", ""}};
    for (const Case& c : cases) {
        const SoundTemplate* row = SoundTemplate::Tem(c.key);
        ASSERT_NE(row, nullptr) << c.key;
        EXPECT_EQ(row->Name, c.name) << c.key;
        EXPECT_EQ(row->MutexSoundID, c.mutex) << c.key;
    }
    // The clip of "SFX:1031e" is no key of its own.
    EXPECT_EQ(SoundTemplate::Tem("SFX:1031f"), nullptr);
    EXPECT_EQ(SoundTemplate::Tem("SFX", "right"), SoundTemplate::Tem("SFX:right"));
}

}  // namespace
