/*
 * Checks the values Define::Init writes and the order of the settings links, without starting the
 * engine.
 */
#include "data/Define.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DefineTest, InitFillsTheTableValuesAndTheFixedStaminaRule) {
    // Every field starts at -1, so one that Init skipped shows, even where the expected value is
    // 0.
    for (int* field : {&Define::MAX_LEVEL_CNT, &Define::Player_init_gold, &Define::Pass_level_gold,
                       &Define::Pass_Premiumlevel_gold, &Define::Relive_cost, &Define::Video_Double,
                       &Define::Stamina_Max, &Define::Stamina_Cooldown})
        *field = -1;
    Define::Init();
    EXPECT_EQ(Define::MAX_LEVEL_CNT, 120);
    EXPECT_EQ(Define::Player_init_gold, 0);
    EXPECT_EQ(Define::Pass_level_gold, 50);
    EXPECT_EQ(Define::Pass_Premiumlevel_gold, 150);
    EXPECT_EQ(Define::Relive_cost, 200);
    EXPECT_EQ(Define::Video_Double, 4);
    EXPECT_EQ(Define::Stamina_Max, 4);
    EXPECT_EQ(Define::Stamina_Cooldown, 120);
}

TEST(DefineTest, SettingsLinksKeepTheirButtonOrder) {
    std::vector<std::string> keys;
    for (const auto& [key, link] : Define::Url()) {
        keys.push_back(key);
        EXPECT_EQ(link.rfind("https://", 0), 0u) << key;
    }
    // Comparing vectors checks order as well as content. The order is not alphabetical, so a
    // container sorted by key would fail.
    EXPECT_EQ(keys, (std::vector<std::string>{"Facebook", "Instagram", "YouTube", "Twitter", "Website"}));
}

}  // namespace
