/*
 * Checks where text is broken into lines, for scripts with and without spaces, and how UTF-8 is
 * decoded on the way. Most cases run through a helper that decodes the text, gives each character
 * a width of 1 and wraps it, so that a width in a case is simply a number of characters. The last
 * test asks Text for an estimate and expects the same breaks, with sizes in font units.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/TextWrap.h"

namespace {

using engine::TextWrap;

// The lines of a text where every character is one unit wide.
std::vector<std::string> WrapEven(const std::string& utf8, float width) {
    std::u32string text = TextWrap::Decode(utf8);
    // Wrap needs one advance per decoded character, not per byte: an ideograph takes three bytes
    // in UTF-8 but one entry here.
    std::vector<float> advances(text.size(), 1.0f);
    std::vector<std::string> out;
    for (const TextWrap::Line& line : TextWrap::Wrap(text, advances, width)) {
        // A line's range may still hold the spaces that hang past its end, so they are trimmed to
        // compare only what is seen.
        size_t end = line.end;
        while (end > line.begin && TextWrap::IsSpace(text[end - 1])) --end;
        out.push_back(TextWrap::Encode(std::u32string_view(text).substr(line.begin, end - line.begin)));
    }
    return out;
}

struct WrapCase {
    const char* name;
    const char* text;
    float width;
    std::vector<std::string> lines;
};

class TextWrapCases : public ::testing::TestWithParam<WrapCase> {};

TEST_P(TextWrapCases, BreaksWhereTheRulesAllow) {
    EXPECT_EQ(WrapEven(GetParam().text, GetParam().width), GetParam().lines);
}

// Traces of the harder cases: in MixedScripts the first six characters and 了 would fill the width
// of 7, but the full stop may not begin a line, so 了 goes down with it. A word longer than the
// width starts on a line of its own and is cut into eights, yet "Vraiment?!" is cut after seven,
// to keep the question mark off the start. At width 1 the comma overflows rather than standing
// first. A width of 0 means no limit.
INSTANTIATE_TEST_SUITE_P(
    Lines, TextWrapCases,
    ::testing::Values(
        // The question mark may not begin a line: the character before it goes down with it.
        WrapCase{"QuestionMarkStaysWithItsWord", "是谁拿走了金橡子？", 8, {"是谁拿走了金橡", "子？"}},
        WrapCase{"CommaAndFullStop", "好，我们走吧。", 2, {"好，", "我们", "走", "吧。"}},
        WrapCase{
            "ClosingBracketsAndExclamation", "他说（真的）！「好」", 5, {"他说（真", "的）！", "「好」"}},
        WrapCase{"IdeographicCommaAndColon", "一二三、四五：六", 3, {"一二", "三、四", "五：六"}},
        WrapCase{"SpacedWordsStayWhole", "the quick brown fox", 10, {"the quick", "brown fox"}},
        WrapCase{"FrenchSpaceBeforeQuestionMark", "Qui a pris le gland ?", 18, {"Qui a pris le", "gland ?"}},
        WrapCase{"KoreanWordsStayWhole", "단서를 찾아라 지금", 4, {"단서를", "찾아라", "지금"}},
        WrapCase{"TooLongWordIsCut",
                 "a supercalifragilistic word",
                 8,
                 {"a", "supercal", "ifragili", "stic", "word"}},
        WrapCase{"TooLongWordNeverPutsPunctuationFirst", "Vraiment?!", 8, {"Vraimen", "t?!"}},
        WrapCase{"TooLongCjkRunKeepsItsComma", "好，", 1, {"好，"}},
        WrapCase{"MixedScripts", "找到Clue了。Уровень 3", 7, {"找到Clue", "了。", "Уровень", "3"}},
        WrapCase{"NewlinesAlwaysBreak", "one\ntwo\n\nthree", 0, {"one", "two", "", "three"}},
        WrapCase{"CarriageReturnLineFeedIsOneEnding", "a\r\nb", 0, {"a", "b"}},
        WrapCase{"NewlineAtTheEndLeavesAnEmptyLine", "x\n", 0, {"x", ""}},
        WrapCase{"NewlineInsideAWrappedText", "ab cd\nef gh", 3, {"ab", "cd", "ef", "gh"}},
        WrapCase{"EmptyTextIsOneEmptyLine", "", 5, {""}},
        WrapCase{"NoWidthWrapsOnlyAtNewlines", "a long line here", 0, {"a long line here"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextWrap, TrailingSpacesHangAndAreLeftOutOfTheWidth) {
    std::u32string text = TextWrap::Decode("ab    cd");
    std::vector<float> advances(text.size(), 1.0f);
    auto lines = TextWrap::Wrap(text, advances, 3);
    ASSERT_EQ(lines.size(), 2u);
    // "ab" is 2 wide; the four spaces after it would pass the limit of 3 but cause no break of
    // their own.
    EXPECT_FLOAT_EQ(lines[0].width, 2);
    EXPECT_EQ(text[lines[1].begin], U'c') << "the next line starts at the word, not the spaces";
}

TEST(TextWrap, BrokenUtf8ReadsAsReplacementCharacters) {
    // One replacement character stands for each byte that cannot be read, so a three-byte sequence
    // cut after two gives two of them.
    EXPECT_EQ(TextWrap::Decode("a\xC3"), std::u32string(U"a\uFFFD"));
    EXPECT_EQ(TextWrap::Decode("\xE4\xB8"), std::u32string(U"\uFFFD\uFFFD"));
    EXPECT_EQ(TextWrap::Decode("\xC0\xAF"), std::u32string(U"\uFFFD\uFFFD")) << "an overlong slash";
    // Holds characters of one, two, three and four bytes, so the round trip covers each length of
    // UTF-8.
    const std::string mixed = "Ab 中文 — Ёж 😄";
    EXPECT_EQ(TextWrap::Encode(TextWrap::Decode(mixed)), mixed);
}

// Without the front end, Text estimates its lines, wrapped at the same places as real glyphs would be.
TEST(TextEstimate, WrapsByTheSameRulesAndFitsItsBox) {
    engine::TextLayoutRequest r;
    engine::TextRun run;
    run.text = "是谁拿走了金橡子？";
    r.runs = {run};
    r.fontSize = 50;
    r.width = 400;  // eight ideographs a line
    r.height = 100;
    engine::TextMetrics m = engine::Text::Estimate(r);
    EXPECT_EQ(m.lines, (std::vector<std::string>{"是谁拿走了金橡", "子？"}));
    EXPECT_TRUE(m.AllShown());
    // Two lines of 50 are 100 high, and the longer line has seven ideographs: 7 * 50 = 350.
    EXPECT_FLOAT_EQ(m.height, 100);
    EXPECT_FLOAT_EQ(m.width, 350);

    r.height = 60;
    m = engine::Text::Estimate(r);
    EXPECT_EQ(m.shownLines, 1) << "truncation drops the line below the box";

    // The box is still 400 x 60. At size 50 the text needs two lines and 100 units, but at 44 the
    // nine ideographs take 396 and fit on a single line.
    r.bestFit = true;
    r.minSize = 20;
    r.maxSize = 50;
    m = engine::Text::Estimate(r);
    EXPECT_TRUE(m.AllShown());
    EXPECT_LT(m.fontSize, 50);
    EXPECT_GE(m.fontSize, 40) << "the largest size that fits";
}

}  // namespace
