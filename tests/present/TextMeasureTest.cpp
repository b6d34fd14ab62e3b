// With the front end linked in, Text measures with the fonts the renderer draws with: the sizes the game
// computes are the ones on screen, and the lines it counts are the lines drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PresentFixture.h"
#include "engine/present/FontChain.h"
#include "engine/present/TextLayout.h"
#include "engine/ui/Text.h"

using namespace presenttest;

namespace {

class TextMeasureTest : public PresentTest {
protected:
    void SetUp() override {
        PresentTest::SetUp();
        ASSERT_GE(FontChain::Shared().FaceCount(), 2) << "DejaVu Sans and Noto Sans CJK are not installed";
        canvas = MakeCanvas();
    }

    Text* MakeText(const std::string& s, Vector2 centre, Vector2 size, int fontSize) {
        auto* t = MakeRect(canvas, centre, size, "Text")->AddComponent<Text>();
        t->SetText(s);
        t->fontSize = fontSize;
        t->color = Color::White();
        return t;
    }

    // Columns and rows (picture pixels, bottom up) that hold ink.
    struct InkExtent {
        int minX = 1 << 20, maxX = -1;
        std::vector<std::pair<int, int>> bands;  // rows of ink, top down: from, to
        int Width() const { return maxX >= minX ? maxX - minX + 1 : 0; }
    };
    InkExtent Ink() const {
        InkExtent e;
        for (int y = kScreenH - 1; y >= 0; --y) {
            bool row = false;
            for (int x = 0; x < kScreenW; ++x) {
                Color32 c = At(x, y);
                if (c.r + c.g + c.b <= 150) continue;
                row = true;
                e.minX = std::min(e.minX, x);
                e.maxX = std::max(e.maxX, x);
            }
            if (!row) continue;
            if (!e.bands.empty() && e.bands.back().second == y + 1)
                e.bands.back().second = y;
            else
                e.bands.push_back({y, y});
        }
        return e;
    }

    GameObject* canvas = nullptr;
};

TEST_F(TextMeasureTest, PreferredWidthIsTheDrawnLineNotTheEstimate) {
    ASSERT_TRUE(Text::HasMeasurer());
    struct Case {
        const char* text;
        int size;
    };
    for (const Case& c : {Case{"iiiiiiiiii", 20}, Case{"WWWWWW", 20}, Case{"Ab 中文字", 24}}) {
        SCOPED_TRACE(c.text);
        Text* t = MakeText(c.text, {100, 200}, {190, 60}, c.size);
        t->horizontalOverflow = HorizontalWrapMode::Overflow;
        Draw();
        const float measured = t->PreferredWidth();
        // Glyphs sit inside their advances, give or take their side bearings.
        EXPECT_NEAR(measured, Ink().Width(), c.size * 0.25f);
        TextLayoutRequest r = t->LayoutRequest({0, 0});
        r.horizontalOverflow = HorizontalWrapMode::Overflow;
        EXPECT_NE(std::lround(measured), std::lround(Text::Estimate(r).width))
            << "the real font, not the model";
        Object::DestroyImmediate(t->gameObject());
    }
}

TEST_F(TextMeasureTest, MeasuredLinesAreTheDrawnLines) {
    struct Case {
        const char* name;
        const char* text;
        float width;
        int size;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // Eight and a half ideographs a line: the question mark takes its character down with it.
        {"Chinese", "是谁拿走了金橡子？", 8.5f * 20, 20, {"是谁拿走了金橡", "子？"}},
        {"Spaced", "the quick brown fox", 110, 20, {"the quick", "brown fox"}},
        {"Newline", "one\ntwo", 180, 20, {"one", "two"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Text* t = MakeText(c.text, {100, 200}, {c.width, 200}, c.size);
        Draw();
        const TextMetrics m = t->Measure();
        EXPECT_EQ(m.lines, c.lines);
        EXPECT_TRUE(m.AllShown());
        const InkExtent ink = Ink();
        EXPECT_EQ(ink.bands.size(), c.lines.size());
        // The block's height is what the lines take: from above the first line's ink to below the last's.
        EXPECT_GE(t->PreferredHeight(), ink.bands.front().first - ink.bands.back().second);
        EXPECT_LE(t->PreferredHeight(), c.lines.size() * c.size * 1.6f);
        Object::DestroyImmediate(t->gameObject());
    }
}

// A window smaller than the screen shows the same lines, scaled: a rect exactly as wide as its text
// keeps it on one line at every output size.
TEST_F(TextMeasureTest, AnOutputOfAnotherSizeDrawsTheMeasuredLines) {
    for (const char* line : {"the quick brown fox", "是谁拿走了金橡子？", "Qui a pris le gland ?"}) {
        SCOPED_TRACE(line);
        Text* t = MakeText(line, {100, 200}, {10, 60}, 22);
        t->GetComponent<RectTransform>()->SetSizeDelta({t->PreferredWidth(), 60});
        ASSERT_EQ(t->Measure().lines.size(), 1u);
        for (float scale : {1.0f, 0.8f, 0.5f, 0.37f}) {
            SCOPED_TRACE(scale);
            const int w = int(kScreenW * scale), h = int(kScreenH * scale);
            Draw(w, h);
            int rows = 0;  // of ink, top down, counted as bands
            bool inBand = false;
            for (int y = h - 1; y >= 0; --y) {
                bool ink = false;
                for (int x = 0; x < w && !ink; ++x) ink = At(x, y).r > 50;
                rows += ink && !inBand;
                inBand = ink;
            }
            EXPECT_EQ(rows, 1) << "one line drawn";
        }
        Object::DestroyImmediate(t->gameObject());
    }
}

TEST_F(TextMeasureTest, BestFitSizeIsTheDrawnSize) {
    Text* t = MakeText("Find the golden acorn before the tea gets cold", {100, 200}, {180, 80}, 40);
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 8;
    t->resizeTextMaxSize = 40;
    const int fitted = t->FittedFontSize();
    TextLayoutRequest r = t->LayoutRequest({180, 80});
    EXPECT_EQ(fitted,
              TextLayout::Layout(FontChain::Shared(), r.runs, TextLayout::Settings(r), 180, 80).fontSize);
    EXPECT_LT(fitted, 40);
    EXPECT_TRUE(t->Measure().AllShown());
}

}  // namespace
