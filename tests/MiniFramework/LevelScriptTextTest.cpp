/*
 * Checks the parsers for the small text formats packed into level script fields: positions,
 * speeds, sounds, answer lists and speech bubbles. A colon parts the pieces of an entry and '#'
 * parts entries; '$' marks literal text and '@' an emoji. Empty text gives no value or an empty
 * list, while a malformed number is logged.
 */
#include <gtest/gtest.h>

#include "MiniFramework/LevelScriptText.h"
#include "engine/core/Debug.h"

using namespace MiniFramework;
using engine::LogCapture;
using engine::LogType;
using engine::Vector2;
using Segment = LevelScriptText::BubbleSegment;

TEST(LevelScriptTextPosition, PartsAndDefaults) {
    struct Case {
        const char* text;
        std::optional<Vector2> expected;
        bool logged;
    };
    // The 7 passed below is the y used when the text has one part only. "1:" has an empty second
    // part, which counts as malformed and not as absent, so 7 does not step in. A third part is
    // ignored, and a comma does not separate.
    const Case cases[] = {
        {"3:4", Vector2(3, 4), false},   {"3", Vector2(3, 7), false},  // y from the caller
        {"1:2:9", Vector2(1, 2), false}, {"-1.5:0.25", Vector2(-1.5f, 0.25f), false},
        {"", std::nullopt, false},       {"a:1", std::nullopt, true},
        {"1:", std::nullopt, true},      {"1,5:2", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        EXPECT_EQ(LevelScriptText::ParsePosition(c.text, 7), c.expected);
        EXPECT_EQ(log.Count(LogType::Error), c.logged ? 1u : 0u);
    }
}

TEST(LevelScriptTextSpeed, LengthOfTheVector) {
    struct Case {
        const char* text;
        std::optional<float> expected;
    };
    // The sign is lost in the length: -6:8 gives the root of 36 + 64, which is 10. One number
    // alone counts as it stands. The expected roots are whole, so exact comparison works.
    const Case cases[] = {
        {"3:4", 5.0f}, {"2", 2.0f}, {"-6:8", 10.0f}, {"", std::nullopt}, {"fast", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        EXPECT_EQ(LevelScriptText::ParseSpeed(c.text), c.expected);
    }
}

TEST(LevelScriptTextSound, NameAndDelay) {
    auto plain = LevelScriptText::ParseSound("door");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->name, "door");
    EXPECT_EQ(plain->Key(), "SFX:door");
    EXPECT_FLOAT_EQ(plain->delay, 0);

    auto late = LevelScriptText::ParseSound("knock:1.5");
    ASSERT_TRUE(late);
    EXPECT_EQ(late->Key(), "SFX:knock");
    EXPECT_FLOAT_EQ(late->delay, 1.5f);

    EXPECT_FALSE(LevelScriptText::ParseSound(""));
    LogCapture log;
    // A delay that cannot be read rejects the whole sound, name included, unlike a bubble, which
    // keeps its segment.
    EXPECT_FALSE(LevelScriptText::ParseSound("knock:later"));
    EXPECT_TRUE(log.Contains(LogType::Error, "knock:later"));
}

TEST(LevelScriptTextAnswers, PicturesAndLabels) {
    struct Expected {
        const char* picture;
        bool hasLabel;
        bool literal;
        const char* label;
    };
    struct Case {
        const char* icons;
        std::vector<Expected> answers;
    };
    // An entry without a label still yields an answer. Text before the '$' is dropped:
    // 'key:x$Open$ it' gives 'Open'.
    const Case cases[] = {
        {"key:10001", {{"key", true, false, "10001"}}},
        {"key:$Open it", {{"key", true, true, "Open it"}}},
        {"key:x$Open$ it", {{"key", true, true, "Open"}}},  // between the first '$' and the next
        {"key", {{"key", false, false, ""}}},
        {"a:1#b:$No#c", {{"a", true, false, "1"}, {"b", true, true, "No"}, {"c", false, false, ""}}},
        {"a##c",
         {{"a", false, false, ""}, {"", false, false, ""}, {"c", false, false, ""}}},  // act[i] stays aligned
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icons);
        auto answers = LevelScriptText::ParseAnswers(c.icons);
        // Stops before the loop would index past the shorter list.
        ASSERT_EQ(answers.size(), c.answers.size());
        for (size_t i = 0; i < answers.size(); ++i) {
            EXPECT_EQ(answers[i].picture, c.answers[i].picture);
            EXPECT_EQ(answers[i].hasLabel, c.answers[i].hasLabel);
            EXPECT_EQ(answers[i].literalLabel, c.answers[i].literal);
            EXPECT_EQ(answers[i].label, c.answers[i].label);
        }
    }
    EXPECT_EQ(LevelScriptText::ParseAnswers("key:1")[0].PicturePath(), "UI/Texture/key");
}

TEST(LevelScriptTextBubble, Segments) {
    struct Expected {
        Segment::Content kind;
        const char* content;
        float delay;
        std::optional<Vector2> offset;
        bool mirror;
    };
    struct Case {
        const char* tip;
        std::vector<Expected> segments;
        size_t errors;
    };
    using enum Segment::Content;
    // Parts run in the order content, delay, offset as x_y, and mirror, where 1 sets it. An empty
    // part counts as absent: 'hi::-1_0.5:0' has delay 0 and no error. In 'a:2#b:0#c' the written 0
    // of b replaces the carried 2, so c gets 0 as well. A bad offset costs an error but not the
    // segment or its delay.
    const Case cases[] = {
        // A segment without a delay keeps the previous one.
        {"10001:0.5#@smile", {{TextId, "10001", 0.5f, {}, false}, {Emoji, "smile", 0.5f, {}, false}}, 0},
        {"$Hello:1:1.5_2:1", {{Literal, "Hello", 1, Vector2(1.5f, 2), true}}, 0},
        {"$a:b", {{Literal, "a", 0, {}, false}}, 1},  // "b" is a delay that does not parse
        {"hi::-1_0.5:0", {{TextId, "hi", 0, Vector2(-1, 0.5f), false}}, 0},
        {"a:2#b:0#c",
         {{TextId, "a", 2, {}, false}, {TextId, "b", 0, {}, false}, {TextId, "c", 0, {}, false}},
         0},
        {"a:1:3#b", {{TextId, "a", 1, {}, false}, {TextId, "b", 1, {}, false}}, 1},  // offset needs '_'
        {"a:1:x_2", {{TextId, "a", 1, {}, false}}, 1},
        {"", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        LogCapture log;
        auto segments = LevelScriptText::ParseBubble(c.tip);
        // Checked exactly, so that a segment kept in spite of a bad part is also shown to be
        // reported once.
        EXPECT_EQ(log.Count(LogType::Error), c.errors);
        ASSERT_EQ(segments.size(), c.segments.size());
        for (size_t i = 0; i < segments.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(segments[i].kind, c.segments[i].kind);
            EXPECT_EQ(segments[i].content, c.segments[i].content);
            EXPECT_FLOAT_EQ(segments[i].delay, c.segments[i].delay);
            EXPECT_EQ(segments[i].offset, c.segments[i].offset);
            EXPECT_EQ(segments[i].mirror, c.segments[i].mirror);
        }
    }
    EXPECT_EQ(LevelScriptText::ParseBubble("@wink")[0].EmojiPath(), "UI/Emoji/wink");
}
