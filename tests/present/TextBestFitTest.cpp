// Best fit takes the largest size at which a text fits its rect; a size that fits only by breaking a word
// between its letters does not count while a smaller one keeps every word whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/present/FontChain.h"
#include "engine/present/TextLayout.h"

using namespace engine;

namespace {

TextLayoutResult Fit(const std::string& text, FontStyle style, float width, float height, int minSize,
                     int maxSize) {
    TextRun run;
    run.text = text;
    TextSettings s;
    s.fontStyle = style;
    s.bestFit = true;
    s.minSize = minSize;
    s.maxSize = maxSize;
    return TextLayout::Layout(FontChain::Shared(), {run}, s, width, height);
}

float WidthAt(const std::string& text, FontStyle style, int size) {
    TextRun run;
    run.text = text;
    TextSettings s;
    s.fontStyle = style;
    s.fontSize = size;
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    return TextLayout::Layout(FontChain::Shared(), {run}, s, 4000, 400).textWidth;
}

TEST(TextBestFitTest, ShrinksAWordRatherThanBreakIt) {
    ASSERT_GE(FontChain::Shared().FaceCount(), 1) << "DejaVu Sans is not installed";
    struct Case {
        const char* name;
        const char* text;
        FontStyle style;
        float slack;  // the rect's width past the first line's at the largest size
        std::vector<std::string> lines;
    };
    // A rect two lines high: broken in two, each word below would fit it at the largest size.
    const Case cases[] = {
        {"one bold word", "ПРОДОЛЖИТЬ", FontStyle::Bold, -8, {"ПРОДОЛЖИТЬ"}},
        {"one word", "Abgeschlossen", FontStyle::Normal, -8, {"Abgeschlossen"}},
        // Lines that break at spaces keep the largest size.
        {"words", "KHÔNG QUẢNG CÁO!", FontStyle::Bold, 2, {"KHÔNG QUẢNG", "CÁO!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float width = WidthAt(c.lines.front(), c.style, 60) + c.slack;
        const TextLayoutResult r = Fit(c.text, c.style, width, 150, 10, 60);
        EXPECT_EQ(r.lines, c.lines);
        if (c.slack < 0)
            EXPECT_LT(r.fontSize, 60);
        else
            EXPECT_EQ(r.fontSize, 60);
        EXPECT_EQ(r.lineCount, static_cast<int>(c.lines.size()));
        EXPECT_LE(r.textWidth, width + 0.5f);
    }
}

TEST(TextBestFitTest, AWordTooWideEvenAtTheSmallestSizeIsBrokenThere) {
    const float width = WidthAt("ПРОДОЛЖИТЬ", FontStyle::Bold, 20) / 2;
    const TextLayoutResult r = Fit("ПРОДОЛЖИТЬ", FontStyle::Bold, width, 200, 20, 40);
    EXPECT_EQ(r.fontSize, 20);
    EXPECT_GT(r.lines.size(), 1u) << "the whole text still shows, broken";
    EXPECT_EQ(r.lineCount, static_cast<int>(r.lines.size()));
}

}  // namespace
