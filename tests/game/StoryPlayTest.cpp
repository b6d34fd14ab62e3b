// The first story and its side story played whole on the shipped content: from "Begin" to the level's
// end with the right answers tapped on the play screen, the spoken lines in the story's order, the
// pictures in which the ending tells its outcome, and the player's progress stored.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "MiniFramework/Map.h"
#include "MiniFramework/TalkView.h"
#include "MiniFramework/UIManager.h"
#include "data/Common.h"
#include "data/UserData.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "engine/world/Sprite.h"
#include "game/GameFixture.h"
#include "game/LevelStart.h"

namespace {

struct LevelCase {
    const char* name;
    int level;
    int sideStoryLevelIndex;  // -1: a story level
    std::vector<int> rightAnswers;
    std::vector<std::string> spokenKeys;  // text keys in the order the bubble shows them
    // The pictures the bubble shows after the last answer, in order: how the ending tells its outcome.
    std::vector<std::string> endingPictures;
};
// Named in test output by its case name, not its bytes.
void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << c.name;
}

// The right answers, spoken lines and ending pictures of the story outline, checked against
// assets/Map/levels.json.
const LevelCase kLevels[] = {
    {"Level1001", 1001, -1, {0, 0}, {"100100", "100101", "100102"}, {"idea", "townhall"}},
    {"Level1002", 1002, -1, {1, 0}, {"100200"}, {"polish", "sorry", "angry", "acorn_where"}},
    {"Level1003", 1003, -1, {1, 1}, {"100300"}, {"idea", "acorn_home", "sorry", "pie"}},
    {"Level2001", 2001, 0, {0, 0}, {"101600", "101601", "101602", "101605", "101606", "101609"}, {"idea"}},
    {"Level2002", 2002, 1, {0, 1}, {"101700", "101701", "101702", "101703", "101706", "101708"}, {}},
    {"Level2003", 2003, 2, {0, 0}, {"101800", "101801", "101802", "101803", "101804", "101805"}, {"heart"}},
};

// Removes its frame hook however the test leaves.
struct FrameHook {
    explicit FrameHook(int id) : id(id) {}
    ~FrameHook() { engine::Engine::RemoveFrameHook(id); }
    FrameHook(const FrameHook&) = delete;
    FrameHook& operator=(const FrameHook&) = delete;
    int id;
};

// The emoji picture the speech bubble shows now; empty when it shows none.
std::string BubblePicture() {
    TalkView* bubble = UIManager::GetWindow<TalkView>();
    if (!bubble || !bubble->gameObject()->ActiveInHierarchy() || !bubble->tipImg ||
        !bubble->tipImg->gameObject()->ActiveInHierarchy() || !bubble->tipImg->sprite)
        return "";
    return bubble->tipImg->sprite->name;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

class StoryPlay : public gametest::GameTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(StoryPlay, RightAnswersPlayTheLevelToItsEndSpeakingItsLinesInOrder) {
    const LevelCase& c = GetParam();
    const bool sideStory = c.sideStoryLevelIndex >= 0;
    const int storyLevel = gametest::StandBefore(c.level, c.sideStoryLevelIndex);

    ASSERT_TRUE(LoadScene("GameScene"));
    std::vector<std::string> endingPictures;
    for (size_t i = 0; i < c.rightAnswers.size(); ++i) {
        ASSERT_TRUE(ReachChoice(static_cast<int>(i) + 1)) << "choice " << i + 1 << " never came\n"
                                                          << ErrorText();
        EXPECT_EQ(Map::currRoomId, c.level);
        // An advert that comes with a choice stops game time until it closes by itself.
        Frames(2);
        ASSERT_TRUE(RunUntil([] { return engine::Time::TimeScale() == 1.0f; }, 30))
            << "the advert never closed";
        ASSERT_TRUE(TapAnswer(c.rightAnswers[i])) << TapError();
    }
    // The last question's picture, if it has one, is still up until the answer's first bubble opens.
    const std::string question = BubblePicture();
    const FrameHook pictures(
        engine::Engine::AddFrameHook(engine::FramePhase::Input, [&endingPictures, &question] {
            const std::string shown = BubblePicture();
            if (endingPictures.empty() && shown == question) return;
            if (!shown.empty() && (endingPictures.empty() || endingPictures.back() != shown))
                endingPictures.push_back(shown);
        }));
    ASSERT_TRUE(RunUntil([this] { return Count(Define::Msg::LEVEL_END) > 0; }, 90))
        << "the level never ended\n"
        << ErrorText();
    Seconds(3);  // nothing more comes of the end

    EXPECT_EQ(Count(Define::Msg::LEVEL_END), 1);
    EXPECT_EQ(Count(Define::Msg::SELECT_ERROR), 0);
    EXPECT_EQ(Count(Define::Msg::SHOW_ACTION), static_cast<int>(c.rightAnswers.size()));
    std::vector<std::string> spoken;
    for (const std::string& key : c.spokenKeys) spoken.push_back(Common::GetString(key, "english"));
    EXPECT_EQ(Lines(BubbleTexts()), Lines(spoken));
    EXPECT_EQ(Lines(endingPictures), Lines(c.endingPictures));
    EXPECT_EQ(ErrorText(), "");

    // Read back from the store, not from the live player state.
    UserData::Release();
    // The story's win screen makes the next level current; a side story leaves the story level alone.
    EXPECT_EQ(UserData::Single().CurrLevel(), sideStory ? storyLevel : c.level + 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(UserData::KeyName(UserData::KEY::MAX_UNLOCK_LEVEL)),
              sideStory ? storyLevel : c.level + 1);
}

INSTANTIATE_TEST_SUITE_P(FirstStory, StoryPlay, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
