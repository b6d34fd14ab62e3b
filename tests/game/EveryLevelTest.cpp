// Every stage of the shipped levels document, played whole on the shipped content: with the right
// answers from "Begin" to its end, and with one wrong answer to its failure. The right answers are
// read from the script itself (an open answer whose path reaches "Fail" is wrong), so a stage added
// later is played without a line here. Beside the play, what each script names must exist: its texts
// in every language, its pictures and its sounds' clips. And each story's first choice is drawn off
// screen in English and in Japanese, with its bubble and answers probed.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "MiniFramework/CameraController.h"
#include "MiniFramework/LevelScript.h"
#include "MiniFramework/LevelScriptText.h"
#include "MiniFramework/Map.h"
#include "MiniFramework/RoleAction.h"
#include "MiniFramework/SelectAction.h"
#include "MiniFramework/TalkView.h"
#include "MiniFramework/UIManager.h"
#include "base/SettingReader.h"
#include "data/Common.h"
#include "data/UserData.h"
#include "data/tables/LevelResourceTemplate.h"
#include "data/tables/SoundTemplate.h"
#include "data/tables/StoryTemplate.h"
#include "data/tables/StringsTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/TextSplit.h"
#include "engine/platform/DesktopPanels.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/GameFixture.h"
#include "game/ScreenProbe.h"
#include "game/ShippedLevels.h"

namespace {

using MiniFramework::EntityLogic;
using MiniFramework::EntityTag;
using MiniFramework::LevelScript;
using MiniFramework::LevelScriptText;

// ---- the document and the level table, read before the engine runs (to name the cases) ----

const std::string& Document() {
    return gametest::ShippedLevelsDocument();
}

// Every stage of the document, in its order.
std::vector<int> ShippedStages() {
    std::vector<int> stages;
    for (const std::string& id : gametest::ShippedLevelIds()) stages.push_back(std::stoi(id));
    return stages;
}

// A story level that plays the stage, and whether it does so in the other level variant; the first
// in the table that names it.
struct Player {
    int level = 0;
    bool otherVariant = false;
};
std::optional<Player> PlayerOf(int stage) {
    for (bool other : {false, true})
        for (const auto& [key, row] : LevelResourceTemplate::Dic())
            if ((other ? row.ResourceIndex_b : row.ResourceIndex) == stage && std::stoi(row.key) < 2000)
                return Player{std::stoi(row.key), other};
    return std::nullopt;
}

// ---- what the script says: its choices, their right and wrong answers, what it names ----

struct Choice {
    int index = 0;
    int right = -1;  // the open answer that goes on
    int wrong = -1;  // the open answer that fails
    std::string fault;
};

struct Script {
    std::optional<LevelScript::Level> level;
    std::map<int, const EntityLogic*> byId;
    std::vector<Choice> choices;  // by Index, from 1

    // Whether the path from the node, through follow-ups but not through another choice, reaches "Fail".
    bool Fails(int start) const {
        std::vector<int> todo{start};
        std::set<int> seen;
        while (!todo.empty()) {
            const int id = todo.back();
            todo.pop_back();
            if (!seen.insert(id).second) continue;
            auto it = byId.find(id);
            if (it == byId.end()) continue;
            if (it->second->n == "Fail") return true;
            if (it->second->t == EntityTag::SelectAction) continue;
            for (int next : it->second->act) todo.push_back(next);
        }
        return false;
    }
};

Script Read(int stage) {
    Script s;
    const auto levels = LevelScript::ReadLevels(Document());
    const LevelScript::LevelSource* text = LevelScript::FindLevel(levels, stage);
    if (!text) return s;
    s.level = LevelScript::ReadLevel(*text);
    if (!s.level) return s;
    std::map<int, const MiniFramework::SelectAction*> choices;
    for (const auto& node : s.level->enties) {
        s.byId[node->Id] = node.get();
        if (node->t == EntityTag::SelectAction) {
            const auto* choice = static_cast<const MiniFramework::SelectAction*>(node.get());
            choices[choice->Index] = choice;
        }
    }
    for (const auto& [index, node] : choices) {
        Choice c;
        c.index = index;
        const size_t open = std::min<size_t>(2, node->act.size());
        for (size_t i = 0; i < open; ++i) {
            const bool fails = s.Fails(node->act[i]);
            int& slot = fails ? c.wrong : c.right;
            if (slot < 0) slot = static_cast<int>(i);
        }
        if (open < 2)
            c.fault = "offers fewer than two open answers";
        else if (c.right < 0 || c.wrong < 0)
            c.fault = c.right < 0 ? "has no open answer that goes on" : "has no open answer that fails";
        s.choices.push_back(c);
    }
    return s;
}

std::string StageName(const ::testing::TestParamInfo<int>& info) {
    return "Stage" + std::to_string(info.param);
}

// ---- playing ----

class EveryLevel : public gametest::GameTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        script_ = Read(GetParam());
        ASSERT_TRUE(script_.level) << "the stage's script does not read";
        std::optional<Player> player = PlayerOf(GetParam());
        ASSERT_TRUE(player) << "no story level plays the stage";
        player_ = *player;
        UserData::SexualLevelTest = player_.otherVariant ? 0 : 1;
        UserData::Single().SetMaxUnlockLevel(player_.level);
        UserData::Single().SetCurrLevel(player_.level);
        for (const Choice& c : script_.choices)
            ASSERT_EQ(c.fault, "") << "choice " << c.index << " " << c.fault;
        ASSERT_FALSE(script_.choices.empty()) << "the stage offers no choice";
    }

    // Waits for the choice (counted from 1) and taps the answer once any advert has gone.
    void Answer(size_t number, int answer) {
        ASSERT_TRUE(ReachChoice(static_cast<int>(number))) << "choice " << number << " never came\n"
                                                           << ErrorText();
        // An advert that comes with a choice stops game time until it closes by itself.
        Frames(2);
        ASSERT_TRUE(RunUntil([] { return engine::Time::TimeScale() == 1.0f; }, 30))
            << "the advert never closed";
        ASSERT_TRUE(TapAnswer(answer)) << "choice " << number << ": " << TapError();
    }

    // Every error logged so far, each on a line.
    std::string Errors() const {
        std::string text;
        for (const std::string& e : LoggedErrors()) text += e + "\n";
        return text;
    }

    Script script_;
    Player player_;
};

TEST_P(EveryLevel, RightAnswersPlayTheStageToItsEnd) {
    ASSERT_TRUE(LoadScene("GameScene"));
    for (size_t i = 0; i < script_.choices.size(); ++i) {
        Answer(i + 1, script_.choices[i].right);
        if (HasFatalFailure()) return;
    }
    ASSERT_TRUE(RunUntil([this] { return Count(Define::Msg::LEVEL_END) > 0; }, 120))
        << "the level never ended\n"
        << Errors();
    EXPECT_EQ(Map::currRoomId, player_.level);
    EXPECT_EQ(Count(Define::Msg::SELECT_ERROR), 0);
    EXPECT_EQ(Count(Define::Msg::SHOW_ACTION), static_cast<int>(script_.choices.size()));
    // Nothing the stage shows or plays is missing: no error, not even a missing picture.
    EXPECT_EQ(Errors(), "");
}

TEST_P(EveryLevel, AWrongAnswerAtTheLastChoiceFailsTheLevel) {
    ASSERT_TRUE(LoadScene("GameScene"));
    const size_t last = script_.choices.size();
    for (size_t i = 0; i + 1 < last; ++i) {
        Answer(i + 1, script_.choices[i].right);
        if (HasFatalFailure()) return;
    }
    Answer(last, script_.choices[last - 1].wrong);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RunUntil([this] { return Count(Define::Msg::SELECT_ERROR) > 0; }, 60))
        << "the wrong answer never failed the level\n"
        << Errors();
    ASSERT_TRUE(
        RunUntil([] { return engine::GameObject::Find("UiRoot/GameOverView(Clone)") != nullptr; }, 10))
        << "no fail screen";
    EXPECT_EQ(Count(Define::Msg::LEVEL_END), 0);
    EXPECT_EQ(Errors(), "");
}

// Each text id, picture and sound the script names, and where it is named.
struct Named {
    std::map<std::string, int> texts, pictures, sounds;
};
Named NamesOf(const Script& s) {
    Named named;
    for (const auto& node : s.level->enties) {
        if (node->t == EntityTag::RoleAction) {
            const auto& role = static_cast<const MiniFramework::RoleAction&>(*node);
            for (const auto& segment : LevelScriptText::ParseBubble(role.tip)) {
                if (segment.kind == LevelScriptText::BubbleSegment::Content::TextId)
                    named.texts.emplace(segment.content, role.Id);
                else if (segment.kind == LevelScriptText::BubbleSegment::Content::Emoji)
                    named.pictures.emplace(segment.EmojiPath(), role.Id);
            }
            if (auto sound = LevelScriptText::ParseSound(role.au))
                named.sounds.emplace(sound->Key(), role.Id);
        } else if (node->t == EntityTag::SelectAction) {
            const auto& choice = static_cast<const MiniFramework::SelectAction&>(*node);
            for (const auto& answer : LevelScriptText::ParseAnswers(choice.icons)) {
                named.pictures.emplace(answer.PicturePath(), choice.Id);
                if (answer.hasLabel && !answer.literalLabel) named.texts.emplace(answer.label, choice.Id);
            }
        }
    }
    return named;
}

TEST_P(EveryLevel, EveryTextPictureAndSoundItNamesExists) {
    const Named named = NamesOf(script_);
    std::string missing;
    for (const auto& [key, node] : named.texts) {
        if (!StringsTemplate::Dic().Contains(key)) {
            missing += "node " + std::to_string(node) + ": no text row " + key + "\n";
            continue;
        }
        for (const char* language : screenprobe::kLanguages)
            if (Common::GetString(key, language).empty())
                missing +=
                    "node " + std::to_string(node) + ": text " + key + " is empty in " + language + "\n";
    }
    for (const auto& [path, node] : named.pictures)
        if (!engine::Resources::Exists(path))
            missing += "node " + std::to_string(node) + ": no picture " + path + "\n";
    for (const auto& [key, node] : named.sounds) {
        const SoundTemplate* row = SoundTemplate::Tem(key);
        if (!row) {
            missing += "node " + std::to_string(node) + ": no sound row " + key + "\n";
            continue;
        }
        for (const std::string& clip : engine::Split(row->Name, ':'))
            if (!engine::Resources::Exists(Common::s_default_audio_path + clip))
                missing += "node " + std::to_string(node) + ": " + key + " has no clip Audio/" + clip + "\n";
    }
    EXPECT_EQ(missing, "");
}

INSTANTIATE_TEST_SUITE_P(Shipped, EveryLevel, ::testing::ValuesIn(ShippedStages()), StageName);

// ---- each story's first choice, drawn ----

struct FirstChoiceCase {
    int story;
    int level;  // the story's first level
    const char* language;
};
void PrintTo(const FirstChoiceCase& c, std::ostream* os) {
    *os << "story " << c.story << " in " << c.language;
}

// The first level of every story whose stage is shipped, in English and in Japanese.
std::vector<FirstChoiceCase> FirstChoices() {
    const std::vector<int> stages = ShippedStages();
    std::vector<FirstChoiceCase> cases;
    for (const auto& [key, row] : StoryTemplate::Dic()) {
        const int level = std::stoi(engine::Split(row.Levels, ',').front());
        const LevelResourceTemplate* resource = LevelResourceTemplate::Tem(level);
        if (!resource || std::find(stages.begin(), stages.end(), resource->ResourceIndex) == stages.end())
            continue;
        for (const char* language : {"english", "japanese"})
            cases.push_back({std::stoi(row.key), level, language});
    }
    return cases;
}

class FirstChoiceShot : public gametest::GameTest, public ::testing::WithParamInterface<FirstChoiceCase> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ARDEO::SettingReader::OverrideLanguage(ARDEO::ParseSystemLanguage(GetParam().language));
    }
    void TearDown() override {
        ARDEO::SettingReader::OverrideLanguage(std::nullopt);
        GameTest::TearDown();
    }
};

TEST_P(FirstChoiceShot, ShowsItsQuestionAndItsAnswers) {
    const FirstChoiceCase& c = GetParam();
    UserData::Single().SetMaxUnlockLevel(c.level);
    UserData::Single().SetCurrLevel(c.level);
    ASSERT_TRUE(LoadScene("GameScene"));
    ASSERT_TRUE(ReachChoice(1)) << ErrorText();
    ASSERT_TRUE(RunUntil([] { return engine::Time::TimeScale() == 1.0f; }, 30)) << "the advert never closed";
    RunUntil([] { return !engine::GameObject::Find(engine::DesktopPanels::kAdvertName); }, 10);
    Seconds(1);  // the answer panel has come up
    auto* camera = MiniFramework::CameraController::Instanse();
    ASSERT_TRUE(camera && !camera->IsFading);
    TalkView* bubble = UIManager::GetWindow<TalkView>();
    ASSERT_TRUE(bubble && bubble->gameObject()->ActiveInHierarchy()) << "no question in a bubble";
    screenprobe::Shot shot("story" + std::to_string(c.story) + "-first-choice-" + c.language);
    ASSERT_TRUE(shot.Draw());

    // The question: its words read on the bubble, or its picture drawn there.
    if (bubble->tip && bubble->tip->gameObject()->ActiveInHierarchy() && !bubble->tip->text().empty()) {
        EXPECT_TRUE(shot.Readable(*bubble->tip)) << shot.Save();
    } else {
        ASSERT_TRUE(bubble->tipImg && bubble->tipImg->gameObject()->ActiveInHierarchy() &&
                    bubble->tipImg->sprite)
            << "the bubble shows neither words nor a picture";
        std::optional<engine::Rect> picture = screenprobe::ScreenRect(bubble->tipImg->transform());
        ASSERT_TRUE(picture);
        EXPECT_GT(shot.Ink(*picture, shot.Ground(*picture), 2.0f), picture->width * picture->height / 20)
            << "the bubble's picture is not drawn " << shot.Save();
    }
    // Each answer: its picture drawn on its card, and its label readable where it has one.
    const std::vector<std::string>& answers = Messages().back().answers;
    ASSERT_GE(answers.size(), 2u);
    for (size_t i = 0; i < answers.size(); ++i) {
        SCOPED_TRACE("answer " + std::to_string(i) + " " + answers[i]);
        engine::GameObject* cell =
            engine::GameObject::Find("UiRoot/MainView(Clone)/Actions/" + std::to_string(i));
        ASSERT_NE(cell, nullptr);
        engine::Transform* iconNode = cell->transform()->Find("Image");
        auto* icon = iconNode ? iconNode->gameObject()->GetComponent<engine::Image>() : nullptr;
        ASSERT_TRUE(icon && icon->ActiveSprite()) << "the answer has no picture";
        std::optional<engine::Rect> iconRect = screenprobe::ScreenRect(iconNode);
        ASSERT_TRUE(iconRect);
        EXPECT_GT(shot.Ink(*iconRect, shot.Ground(*iconRect), 2.0f), iconRect->width * iconRect->height / 20)
            << "the answer's picture is not drawn " << shot.Save();
        engine::Transform* label = cell->transform()->Find("Text");
        auto* text = label ? label->gameObject()->GetComponent<engine::Text>() : nullptr;
        if (text && label->gameObject()->ActiveInHierarchy() && !text->text().empty()) {
            EXPECT_TRUE(shot.Readable(*text)) << shot.Save();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Stories, FirstChoiceShot, ::testing::ValuesIn(FirstChoices()), [](const auto& info) {
    return "Story" + std::to_string(info.param.story) + "_" + info.param.language;
});

}  // namespace
