// The level, story, side-story and balance tables: row counts, order, rule columns and spot rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tables/BranchTemplate.h"
#include "data/tables/CommonTemplate.h"
#include "data/tables/LevelResourceTemplate.h"
#include "data/tables/LevelTemplate.h"
#include "data/tables/StoryTemplate.h"

namespace {

// Checks the level, story, side-story, balance and word tables against rules, runs and fixed rows.
// A StageRun pairs consecutive levels with consecutive stages, so a level plays firstStage + level
// - firstLevel; kStages describes ResourceIndex and kStagesB describes ResourceIndex_b. Story
// levels 1001 to 1120 follow reward rules that repeat every few levels, while side-story levels
// 2001 to 2009 play their own stage and reward nothing. Spot rows repeat some of this with literal
// values, and the tests only read the tables.
struct StageRun {
    int firstLevel;
    int lastLevel;
    int firstStage;
};

// Stages of the story levels for the shipped level variant, and for the other one.
const std::vector<StageRun> kStages = {
    {1001, 1003, 1001}, {1004, 1006, 1073}, {1007, 1009, 1091}, {1010, 1012, 1016}, {1013, 1015, 1115},
    {1016, 1024, 2001}, {1025, 1027, 1061}, {1028, 1057, 1028}, {1058, 1060, 1019}, {1061, 1063, 1064},
    {1064, 1066, 1076}, {1067, 1069, 1082}, {1070, 1072, 1058}, {1073, 1075, 1067}, {1076, 1078, 1085},
    {1079, 1081, 1070}, {1082, 1084, 1010}, {1085, 1087, 1088}, {1088, 1090, 1025}, {1091, 1093, 1100},
    {1094, 1096, 1106}, {1097, 1099, 1079}, {1100, 1102, 1094}, {1103, 1105, 1007}, {1106, 1108, 1097},
    {1109, 1111, 1103}, {1112, 1114, 1004}, {1115, 1117, 1013}, {1118, 1120, 1022}};
// A stage may serve several levels here: 1007 to 1009 and 1076 to 1078 both play 1019 to 1021. The
// last run gives levels 1112 to 1120 the stages 2001 to 2009, which the side-story levels play as
// well.
const std::vector<StageRun> kStagesB = {
    {1001, 1003, 1046}, {1004, 1006, 1013}, {1007, 1009, 1019}, {1010, 1015, 1007}, {1016, 1039, 1022},
    {1040, 1042, 1004}, {1043, 1051, 1049}, {1052, 1057, 1061}, {1058, 1060, 1076}, {1061, 1063, 1082},
    {1064, 1066, 1058}, {1067, 1069, 1067}, {1070, 1072, 1085}, {1073, 1075, 1034}, {1076, 1078, 1019},
    {1079, 1084, 1070}, {1085, 1090, 1088}, {1091, 1093, 1100}, {1094, 1096, 1106}, {1097, 1099, 1079},
    {1100, 1102, 1094}, {1103, 1105, 1115}, {1106, 1108, 1097}, {1109, 1111, 1103}, {1112, 1120, 2001}};

TEST(TableLevelTest, LevelRowsRunThroughStoryThenSideStoryLevels) {
    std::vector<std::string> expected;
    for (int level = 1001; level <= 1120; ++level) expected.push_back(std::to_string(level));
    for (int level = 2001; level <= 2009; ++level) expected.push_back(std::to_string(level));
    // Compares the keys in order, 120 story levels and then 9 side-story levels, which make the
    // 129 rows counted next.
    EXPECT_EQ(LevelResourceTemplate::Dic().Keys(), expected);
    EXPECT_EQ(LevelResourceTemplate::Lis().size(), 129u);
}

TEST(TableLevelTest, StoryLevelsFollowTheRewardRules) {
    for (int level = 1001; level <= 1120; ++level) {
        SCOPED_TRACE(level);
        const LevelResourceTemplate* row = LevelResourceTemplate::Tem(level);
        ASSERT_NE(row, nullptr);
        // The shares add up to 100 per round: four levels of 25 first, then rounds of three with
        // 33, 33 and 34, such as 1005, 1006 and 1007.
        EXPECT_EQ(row->Present, level <= 1004 ? 25 : ((level - 1007) % 3 == 0 ? 34 : 33));
        // Set on the first level of each round of three: 1005, 1008 and so on. The lower bound is
        // needed because 1002 - 1005 is -3, which also leaves no remainder.
        EXPECT_EQ(row->Bonus, level >= 1005 && (level - 1005) % 3 == 0 ? 1 : 0);
        // Every sixth level from 1003: 1003, 1009, 1015. No lower bound is needed, as the levels
        // before 1003 give -2 and -1, which leave a remainder.
        EXPECT_EQ(row->GoldBonus, (level - 1003) % 6 == 0 ? 1 : 0);
        EXPECT_EQ(row->BranchTip, (level - 1006) % 6 == 0 ? 1 : 0);
        // Every twelfth level from 1006, so on every second level that has BranchTip: 1006 and
        // 1018, but not 1012.
        EXPECT_EQ(row->IAPBonus, (level - 1006) % 12 == 0 ? 1 : 0);
        // Every tip reward has a figure to show.
        if (row->GoldBonus == 1) {
            // Checked in this direction only: a level without GoldBonus may name a figure too, as
            // 1006 does in the spot rows.
            EXPECT_FALSE(row->GoldBonusNPC.empty());
        }
    }
}

TEST(TableLevelTest, StoryLevelsPlayTheStagesOfTheirRuns) {
    // Loops over pointers and not copies, so that the address can tell below which column belongs
    // to the set.
    for (const auto* runs : {&kStages, &kStagesB}) {
        // Counts the levels visited by a set; a run that is too short or too long moves the total
        // away from 120.
        int covered = 0;
        for (const StageRun& run : *runs) {
            for (int level = run.firstLevel; level <= run.lastLevel; ++level, ++covered) {
                SCOPED_TRACE(level);
                const LevelResourceTemplate* row = LevelResourceTemplate::Tem(level);
                ASSERT_NE(row, nullptr);
                // In the first set, level 1017 lies in the run that starts at 1016 with stage
                // 2001, so it plays 2002.
                const int stage = run.firstStage + level - run.firstLevel;
                EXPECT_EQ(runs == &kStages ? row->ResourceIndex : row->ResourceIndex_b, stage);
            }
        }
        EXPECT_EQ(covered, 120);
    }
    // The two variants differ at this level, so swapped columns would show here.
    EXPECT_EQ(LevelResourceTemplate::Tem(1016)->ResourceIndex, 2001);
    EXPECT_EQ(LevelResourceTemplate::Tem(1016)->ResourceIndex_b, 1022);
}

TEST(TableLevelTest, SideStoryLevelsPlayTheirOwnStageAndRewardNothing) {
    for (int level = 2001; level <= 2009; ++level) {
        SCOPED_TRACE(level);
        const LevelResourceTemplate* row = LevelResourceTemplate::Tem(level);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->ResourceIndex, level);
        EXPECT_EQ(row->ResourceIndex_b, level);
        // One sum covers five columns; as long as none is negative, it is 0 only when each of them
        // is 0.
        EXPECT_EQ(row->Present + row->Bonus + row->GoldBonus + row->BranchTip + row->IAPBonus, 0);
        EXPECT_EQ(row->GoldBonusNPC, "");
    }
}

TEST(TableLevelTest, LevelSpotRows) {
    struct Case {
        int level;
        int present;
        const char* npc;
    };
    // Covers both sides of the change from 25 to 33 after 1004 and the first 34 at 1007. Levels
    // 1006, 1054 and 1120 name a figure although the rule gives them no GoldBonus.
    const Case cases[] = {{1001, 25, ""},
                          {1003, 25, "thanks_nvzhu"},
                          {1004, 25, ""},
                          {1005, 33, ""},
                          {1006, 33, "thanks_nvzhu"},
                          {1007, 34, ""},
                          {1054, 33, "thanks_meizhi_3"},
                          {1108, 33, ""},
                          {1111, 33, "thanks_police"},
                          {1120, 33, "thanks_fushangerzi"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const LevelResourceTemplate* row = LevelResourceTemplate::Tem(c.level);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Present, c.present);
        EXPECT_EQ(row->GoldBonusNPC, c.npc);
    }
    // The first four levels together fill exactly 100, which is why they carry 25 each instead of
    // a third.
    int bar = 0;
    for (int level = 1001; level <= 1004; ++level) bar += LevelResourceTemplate::Tem(level)->Present;
    EXPECT_EQ(bar, 100);
}

TEST(TableLevelTest, StoriesHoldThreeLevelsEach) {
    const auto rows = StoryTemplate::Lis();
    // The loop reads 40 rows by position, so another count must stop the test first.
    ASSERT_EQ(rows.size(), 40u);
    for (int k = 1; k <= 40; ++k) {
        // Story 1 starts at 1001, story 2 at 1004 and story 40 at 1118, so 40 stories of three
        // cover the 120 story levels without a gap.
        const int first = 1000 + 3 * k - 2;
        EXPECT_EQ(rows[k - 1]->key, std::to_string(k));
        EXPECT_EQ(rows[k - 1]->Levels,
                  std::to_string(first) + "," + std::to_string(first + 1) + "," + std::to_string(first + 2));
    }
    EXPECT_EQ(StoryTemplate::Tem(40)->Levels, "1118,1119,1120");
}

TEST(TableLevelTest, SideStoriesInOrder) {
    const auto rows = BranchTemplate::Lis();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->key, "1");
    // The text table holds "World of Woocraft" under this key, and "Cleopatra" under the 10051 of
    // the third story.
    EXPECT_EQ(rows[0]->NameId, "10049");
    EXPECT_EQ(rows[0]->Bonus, "17");
    EXPECT_EQ(rows[0]->LevelIndex, "2001,2002,2003");
    // The icons count down in this story and up in the second, so their order cannot be worked out
    // from the level list.
    EXPECT_EQ(rows[0]->Icon, "jq_6,jq_5,jq_4");
    EXPECT_EQ(rows[1]->key, "2");
    EXPECT_EQ(rows[1]->Icon, "jq_1,jq_2,jq_3");
    EXPECT_EQ(rows[2]->key, "3");
    EXPECT_EQ(rows[2]->NameId, "10051");
    EXPECT_EQ(rows[2]->Bonus, "19");
    EXPECT_EQ(rows[2]->LevelIndex, "2007,2008,2009");
}

TEST(TableLevelTest, BalanceValuesInOrder) {
    // Values are compared as text and in row order, so a new or moved row has to be entered here
    // at the same place. MAX_LEVEL_CNT agrees with the 120 story levels checked above.
    const std::vector<std::pair<std::string, std::string>> expected = {{"MAX_LEVEL_CNT", "120"},
                                                                       {"Player_init_gold", "0"},
                                                                       {"Pass_level_gold", "50"},
                                                                       {"Pass_Premiumlevel_gold", "150"},
                                                                       {"Relive_cost", "200"},
                                                                       {"Video_Double", "4"},
                                                                       {"Tips_gold", "600"},
                                                                       {"Unlock_Dress_Level", "1005"},
                                                                       {"Unlock_Decoration_Level", "1006"},
                                                                       {"Unlock_Branch_Level", "1007"},
                                                                       {"Unlock_Rate_Level", "1002"},
                                                                       {"Unlock_Notification_Level", "1004"}};
    const auto rows = CommonTemplate::Lis();
    // Both lists are read with the same index, so their lengths must agree before the loop.
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->key, expected[i].first);
        EXPECT_EQ(rows[i]->Value, expected[i].second);
    }
    // Only the first and the last row have their description checked.
    EXPECT_EQ(CommonTemplate::Tem("MAX_LEVEL_CNT")->Description, "最大关卡数");
    EXPECT_EQ(CommonTemplate::Tem("Unlock_Notification_Level")->Description, "系统通知开启关卡数");
}

TEST(TableLevelTest, WordLevels) {
    ASSERT_EQ(LevelTemplate::Dic().Size(), 2u);
    // The letters form one comma-separated text, and a letter that occurs more than once is listed
    // each time, as L and E are here.
    EXPECT_EQ(LevelTemplate::Tem(1)->SelectChars, "W,I,L,L,E,T,B,E");
    EXPECT_EQ(LevelTemplate::Tem(2)->TagretWords, "FIRE,FISH");
}

}  // namespace
