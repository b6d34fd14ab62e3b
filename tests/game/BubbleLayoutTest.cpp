// Every line each shipped level speaks, in every language of the text table, laid out in the speech bubble
// with the real fonts: the bubble holds all of it, no line begins with closing punctuation, and the bubble
// stays on the 1080 x 2340 screen wherever its speaker stands.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "MiniFramework/CameraController.h"
#include "MiniFramework/LevelScript.h"
#include "MiniFramework/LevelScriptText.h"
#include "MiniFramework/RoleAction.h"
#include "MiniFramework/TalkView.h"
#include "MiniFramework/UIManager.h"
#include "data/Common.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/data/TextSplit.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextWrap.h"
#include "game/GameFixture.h"
#include "game/ScreenProbe.h"
#include "game/ShippedLevels.h"

namespace {

using engine::Rect;
using engine::Vector3;
using MiniFramework::LevelScriptText;
using screenprobe::Describe;
using screenprobe::kLanguages;
using screenprobe::ScreenRect;

// What may not begin a line.
const std::set<char32_t> kClosing = {U'，', U'。', U'！', U'？', U'）', U'」', U'』', U'】',
                                     U'》', U'〉', U'、', U'；', U'：', U'．', U'…',  U',',
                                     U'.',  U'!',  U'?',  U')',  U';',  U':',  U']',  U'}',
                                     U'”',  U'’',  U'»',  U'〕', U'〗', U'～', U'·'};

// One speech to lay out, held as copies so that it outlives the level nodes it was read from.
struct Spoken {
    std::string level;
    std::string segment;  // one segment of a tip, as the level writes it
    // True when the tail is expected above the body instead of below it.
    bool flip = false;
};

// Each segment of every tip of one level of the shipped levels document.
std::vector<Spoken> SpokenLines(const std::string& levelId) {
    // The list stays empty when the asset is missing, the id is unknown or the script cannot be
    // read. The test asserts that it is not empty, so such a failure is not passed over.
    std::vector<Spoken> out;
    auto asset =
        engine::Resources::Load<engine::TextAsset>(std::string(MiniFramework::LevelScript::LevelsAssetPath));
    if (!asset) return out;
    for (const auto& [id, script] : MiniFramework::LevelScript::ReadLevels(asset->Text())) {
        if (id != levelId) continue;
        std::optional<MiniFramework::LevelScript::Level> level =
            MiniFramework::LevelScript::ReadLevel(script);
        if (!level) continue;
        for (const auto& node : level->enties) {
            // The cast keeps role actions only; a node of another kind gives null and is skipped.
            auto role = std::dynamic_pointer_cast<MiniFramework::RoleAction>(node);
            if (!role || role->tip.empty()) continue;
            // A tip joins its segments with '#', so "a#b" gives two entries with the same flip.
            // Empty pieces are dropped, which Immediately relies on.
            for (const std::string& segment : engine::Split(role->tip, '#'))
                if (!segment.empty()) out.push_back({id, segment, role->TipFlip});
        }
    }
    return out;
}

// The segment shown at once: its delay field set to 0, the rest as written.
std::string Immediately(const std::string& segment) {
    // Fields are joined by ':' and the second is the delay: "hi:2:x" becomes "hi:0:x", and a bare
    // "hi" becomes "hi:0". A segment that is not empty has at least one field, so a single push is
    // enough to make fields[1] exist.
    std::vector<std::string> fields = engine::Split(segment, ':');
    if (fields.size() < 2) fields.push_back("0");
    fields[1] = "0";
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) out += (i ? ":" : "") + fields[i];
    return out;
}

// Where a part of the bubble is on screen, in pixels.
Rect OnScreen(engine::Transform* part) {
    // A part without a screen rect makes value() throw, which fails the test at once instead of
    // measuring a made-up rect.
    return ScreenRect(part).value();
}

// Tells whether inner keeps at least margin pixels from each edge of outer. The small tolerance
// absorbs float rounding: with margin 30 and an outer span of 100 to 500, inner may run from
// 129.99 to 470.01.
bool Inside(const Rect& inner, const Rect& outer, float margin) {
    constexpr float kEps = 0.01f;
    return inner.x >= outer.x + margin - kEps && inner.XMax() <= outer.XMax() - margin + kEps &&
           inner.y >= outer.y + margin - kEps && inner.YMax() <= outer.YMax() - margin + kEps;
}

// Works byte by byte, which UTF-8 allows: the bytes of a multi-byte character never equal an ASCII
// space, newline or tab.
std::string WithoutSpaces(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '\n' && c != '\t') out += c;
    return out;
}

class BubbleLayoutTest : public gametest::GameTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Screen::SetResolution(1080, 2340);
        // The story camera shows world x -2.3 to 2.3 and y -5 to 5 on this screen.
        engine::GameObject* camera = engine::GameObject::New("StoryCamera");
        // The size is half the visible height, so 10 world units fill 2340 pixels, 234 pixels to a
        // unit. The 1080 pixels of width then show about 4.6 units, 2.3 to each side, which is
        // where the test's edge positions come from.
        camera->AddComponent<engine::Camera>()->orthographicSize = 5;
        camera->transform()->SetLocalPosition({0, 0, -50});
        camera->AddComponent<MiniFramework::CameraController>();
        speaker = engine::GameObject::New("Speaker")->transform();
    }

    // A bare transform for the bubble to follow; the test moves this one object from place to
    // place.
    engine::Transform* speaker = nullptr;
};

// Each segment is opened in each language at seven speaker positions. Every round resets the look,
// sets the text, lays the bubble out and only then measures it.
TEST_P(BubbleLayoutTest, EveryLineFitsItsBubbleOnScreenInEveryLanguage) {
    ASSERT_TRUE(engine::Text::HasMeasurer()) << "the real fonts measure the texts";
    const std::vector<Spoken> spoken = SpokenLines(GetParam());
    ASSERT_FALSE(spoken.empty()) << "the level has speech";
    // The middle of the screen, its four edges and two corners; the bubble's offset comes on top.
    const Vector3 speakers[] = {{0, -1, 0}, {-2.3f, -1, 0}, {2.3f, -1, 0}, {0, 5, 0},
                                {0, -5, 0}, {-2.3f, 5, 0},  {2.3f, -5, 0}};
    const Rect screen{0, 0, 1080, 2340};

    int texts = 0;
    for (const Spoken& line : spoken) {
        const std::vector<LevelScriptText::BubbleSegment> parsed = LevelScriptText::ParseBubble(line.segment);
        // SpokenLines has already split at '#', so one entry must parse to exactly one segment.
        ASSERT_EQ(parsed.size(), 1u) << line.segment;
        const LevelScriptText::BubbleSegment& segment = parsed.front();
        const bool emoji = segment.kind == LevelScriptText::BubbleSegment::Content::Emoji;
        for (const char* language : kLanguages) {
            std::string text = segment.content;
            // Only a text id is looked up by language; other content is used as written in every
            // round.
            if (segment.kind == LevelScriptText::BubbleSegment::Content::TextId) {
                text = Common::GetString(segment.content, language);
                ASSERT_FALSE(text.empty()) << "level " << line.level << ": no text " << segment.content;
            }
            for (const Vector3& at : speakers) {
                SCOPED_TRACE("level " + line.level + ", \"" + line.segment + "\", " + language +
                             ", speaker at " + std::to_string(at.x) + "," + std::to_string(at.y) + ": " +
                             text);
                // Moved before the window opens, so the bubble is placed from the new position.
                speaker->SetPosition(at);
                TalkView* view = UIManager::OpenWindow<TalkView>(
                    -1, {Immediately(line.segment), speaker, 1000.0f, line.flip});
                ASSERT_NE(view, nullptr);
                // The look of the language, on the template's own settings.
                static const int baseSize = view->tip->fontSize;
                // Function statics are set once, on the first round, before any language look has
                // changed the text. They keep the template's values for all later rounds and
                // levels.
                static const bool baseFit = view->tip->resizeTextForBestFit;
                // Opening can return the window of the round before, so its settings are put back
                // first; otherwise one language's look would carry over into the next.
                view->tip->fontSize = baseSize;
                view->tip->resizeTextForBestFit = baseFit;
                TalkView::ApplyLanguageLook(*view->tip, language);
                Frames(1);
                // Set after the frame has run, so that nothing the window writes on opening
                // replaces the text under test. Layout is then called by hand, so the rects below
                // belong to this text.
                if (!emoji) view->tip->SetText(text);
                view->Layout();

                const Rect body = OnScreen(view->bg.Get());
                EXPECT_TRUE(Inside(body, screen, TalkView::kScreenMargin)) << Describe(body);
                const Vector3 tail = view->tail->Position();
                // Screen y grows upward, so a flipped bubble has its tail above YMax and a normal
                // one has it below y.
                if (line.flip) {
                    EXPECT_GT(tail.y, body.YMax());
                } else {
                    EXPECT_LT(tail.y, body.y);
                }
                if (emoji) {
                    EXPECT_TRUE(Inside(OnScreen(view->tipImg->transform()), body, 30));
                    // An emoji bubble has no text to measure and is not counted in texts.
                    continue;
                }
                ++texts;
                EXPECT_TRUE(Inside(OnScreen(view->tip->transform()), body, 30))
                    << Describe(OnScreen(view->tip->transform())) << " in " << Describe(body);
                const engine::TextMetrics m = view->tip->Measure();
                EXPECT_TRUE(m.AllShown()) << m.shownLines << " of " << m.lines.size() << " lines shown";
                // The prefix covers every Chinese entry of the language list. Their text must fit
                // at the full size of 50, not by shrinking.
                if (std::string(language).starts_with("chinese")) {
                    EXPECT_EQ(m.fontSize, 50);
                }
                std::string joined;
                for (size_t i = 0; i < m.lines.size(); ++i) {
                    joined += m.lines[i];
                    // The first line may begin with anything, and an empty line has no first
                    // character to take.
                    if (i == 0 || m.lines[i].empty()) continue;
                    // Decoded to code points, because the closing marks are mostly several bytes
                    // long in UTF-8.
                    const char32_t first = engine::TextWrap::Decode(m.lines[i]).front();
                    EXPECT_FALSE(kClosing.count(first))
                        << "line " << i + 1 << " begins \"" << m.lines[i] << "\"";
                }
                // Wrapping may change the spaces at a break, so they are left out on both sides; a
                // lost or doubled letter still shows as a difference.
                EXPECT_EQ(WithoutSpaces(joined), WithoutSpaces(text)) << "every character is on a line";
            }
        }
    }
    // Without this, a level of emoji alone would pass with no text measured.
    EXPECT_GT(texts, 0) << "the level speaks at least one line";
}

// One test per level id, so a failure names its level: the id "3" gives the suffix Level3.
INSTANTIATE_TEST_SUITE_P(Shipped, BubbleLayoutTest, ::testing::ValuesIn(gametest::ShippedLevelIds()),
                         [](const auto& info) { return "Level" + info.param; });

}  // namespace
