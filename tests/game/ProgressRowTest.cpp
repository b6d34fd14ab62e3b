// The play screen's progress row on the shipped content: the level's number at its start and the next
// level's at its end, in the story and in a side story entered as the side-story list enters it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "MiniFramework/ActionMap.h"
#include "data/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/GameFixture.h"

namespace {

struct RowCase {
    const char* name;
    int level;
    int sideStory;       // 0: a story level
    int sideStoryLevel;  // its position within the side story
    const char* start;
    const char* end;
};
void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.name;
}

class ProgressRow : public gametest::GameTest, public ::testing::WithParamInterface<RowCase> {
protected:
    static std::string Label(const char* node) {
        engine::GameObject* go =
            engine::GameObject::Find(std::string("UiRoot/MainView(Clone)/progress/") + node + "/Text");
        auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : "(no label)";
    }
};

TEST_P(ProgressRow, ShowsTheLevelAndTheNextOneWhereThereIsOne) {
    const RowCase& c = GetParam();
    UserData::Single().SetMaxUnlockLevel(c.sideStory ? 1002 : c.level);
    UserData::Single().SetCurrLevel(c.sideStory ? 1002 : c.level);
    if (c.sideStory) {
        ActionMap::IsInBranch = true;
        ActionMap::BranchIndex = c.sideStory;
        ActionMap::BranchLevelIndex = c.sideStoryLevel;
        ActionMap::BranchLevelId = c.level;
    }
    ASSERT_TRUE(LoadScene("GameScene"));
    ASSERT_TRUE(ReachChoice(1)) << ErrorText();
    EXPECT_EQ(Label("StartLevelNode"), c.start);
    EXPECT_EQ(Label("EndLevelNode"), c.end);
    EXPECT_EQ(ErrorText(), "");
}

INSTANTIATE_TEST_SUITE_P(FirstStory, ProgressRow,
                         ::testing::Values(RowCase{"Story1001", 1001, 0, 0, "1", "2"},
                                           RowCase{"Story1003", 1003, 0, 0, "3", "4"},
                                           RowCase{"Side2001", 2001, 1, 0, "1", "2"},
                                           RowCase{"Side2002", 2002, 1, 1, "2", "3"},
                                           // The side story's last level has no next one.
                                           RowCase{"Side2003", 2003, 1, 2, "3", "-"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
