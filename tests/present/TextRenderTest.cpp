/*
 * Renders Text components into a picture and checks the result by its pixels: where the ink lies,
 * how much there is and what colour it has. A test builds a text with MakeText, calls Draw, then
 * reads the picture through InkIn, InkOutside or At. The text is drawn white on black unless a
 * test colours it, so brightness alone tells ink from background. The picture changes only when
 * drawn again, so a test that alters a property calls Draw before it measures a second time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PresentFixture.h"
#include "engine/present/FontChain.h"
#include "engine/ui/Text.h"

using namespace presenttest;

namespace {

// The pixels that differ from the black background in a region (picture pixels, bottom-left origin).
struct Ink {
    int count = 0;
    // The minimums start above and the maximums below any pixel position, so the first hit sets
    // all four. With no hits they stay crossed, which is why Width and Height test count first.
    int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;
    int Width() const { return count ? maxX - minX + 1 : 0; }
    int Height() const { return count ? maxY - minY + 1 : 0; }
};

class TextRenderTest : public PresentTest {
protected:
    void SetUp() override {
        PresentTest::SetUp();
        // The tests need a second face to fall back on for ideographs. A failed assertion here
        // leaves canvas null, and GoogleTest then skips the test body.
        ASSERT_GE(FontChain::Shared().FaceCount(), 2) << "DejaVu Sans and Noto Sans CJK are not installed";
        canvas = MakeCanvas();
    }

    // A white text in a rect given by its bottom-left corner and size, in screen pixels.
    Text* MakeText(const std::string& s, Rect r, int size = 20) {
        // MakeRect takes a centre and a size, so the corner rect is converted: {20, 150, 160, 100}
        // becomes centre (100, 200), size (160, 100).
        auto* t = MakeRect(canvas, r.Center(), r.Size(), "Text")->AddComponent<Text>();
        t->SetText(s);
        t->fontSize = size;
        t->color = Color::White();
        return t;
    }

    // Scans the rect with its right and top edges excluded, so neighbouring regions share no
    // pixels. Without a filter a pixel counts once its channels add up to more than 60, which
    // ignores the faintest antialiased edges. The filter is a plain function pointer, so a lambda
    // passed here cannot capture anything.
    Ink InkIn(Rect r, bool (*wanted)(Color32) = nullptr) const {
        Ink ink;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.YMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.XMax()); ++x) {
                Color32 c = At(x, y);
                bool hit = wanted ? wanted(c) : c.r + c.g + c.b > 60;
                if (!hit) continue;
                ++ink.count;
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
            }
        return ink;
    }
    // Subtracting the counts gives the ink elsewhere on the screen. This holds only while r lies
    // wholly on the screen.
    int InkOutside(Rect r) const { return InkIn({0, 0, kScreenW, kScreenH}).count - InkIn(r).count; }

    GameObject* canvas = nullptr;
};

class TextScriptTest : public TextRenderTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TextScriptTest, DrawsInsideItsRectOnly) {
    Rect r{20, 150, 160, 100};
    MakeText(GetParam(), r);
    Draw();
    EXPECT_GT(InkIn(r).count, 40);
    EXPECT_EQ(InkOutside(r), 0);
}

// Every language the game ships, and lines that mix them.
INSTANTIATE_TEST_SUITE_P(Languages, TextScriptTest,
                         ::testing::Values("Find the clue", "寻找线索", "尋找線索", "手がかりを探す",
                                           "단서를 찾아라", "Trouvez l'indice", "Finde den Hinweis",
                                           "Найдите улику", "Tìm manh mối", "Trova l'indizio",
                                           "Encontre a pista", "第3关 Level 3 — Уровень 3 레벨 3"));

TEST_F(TextRenderTest, CharactersMissingFromTheFirstFontComeFromTheNext) {
    // Two different ideographs must not draw as the same missing-glyph box.
    Rect a{20, 250, 60, 60}, b{120, 250, 60, 60};
    MakeText("中", a, 40);
    MakeText("国", b, 40);
    Draw();
    // The two rects sit 100 pixels apart at the same height, so equal offsets compare equal places
    // in both glyphs. One box drawn for both characters would give a differ of 0.
    int differ = 0, inked = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            bool inkA = At(20 + x, 250 + y).r > 128, inkB = At(120 + x, 250 + y).r > 128;
            inked += inkA;
            differ += inkA != inkB;
        }
    EXPECT_GT(inked, 50);
    EXPECT_GT(differ, inked / 4);
}

TEST_F(TextRenderTest, ColourTagsColourTheirRuns) {
    Rect r{10, 180, 180, 40};
    MakeText("<color=#ff0000>RRRR</color><color=#0000ff>BBBB</color>", r);
    Draw();
    auto red = [](Color32 c) { return c.r > 150 && c.b < 80; };
    auto blue = [](Color32 c) { return c.b > 150 && c.r < 80; };
    Ink reds = InkIn(r, red), blues = InkIn(r, blue);
    ASSERT_GT(reds.count, 20);
    ASSERT_GT(blues.count, 20);
    // The red run must end before the blue one starts, so the runs keep the order of the text and
    // do not overlap.
    EXPECT_LT(reds.maxX, blues.minX);
    EXPECT_EQ(InkIn(r, [](Color32 c) { return c.r > 150 && c.g > 150 && c.b > 150; }).count, 0)
        << "no run is left white";
}

struct AlignCase {
    const char* name;
    TextAnchor anchor;
    // Rows count downwards while picture y counts upwards, so the test subtracts the row's share
    // from YMax.
    int column, row;  // 0, 1, 2: left/centre/right, top/middle/bottom
};

class TextAlignTest : public TextRenderTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignTest, PlacesTheLinesByItsAlignment) {
    const AlignCase& c = GetParam();
    Rect r{20, 100, 160, 200};
    MakeText("Ab", r, 24)->alignment = c.anchor;
    Draw();
    Ink ink = InkIn(r);
    ASSERT_GT(ink.count, 20);
    float cx = (ink.minX + ink.maxX) / 2.0f, cy = (ink.minY + ink.maxY) / 2.0f;
    // The target is the middle of one of nine cells. For UpperLeft that is x = 20 + 160 * 0.5 / 3,
    // about 46.7, and y = 300 - 200 * 0.5 / 3, about 266.7.
    float wantX = r.x + r.width * (c.column + 0.5f) / 3, wantY = r.YMax() - r.height * (c.row + 0.5f) / 3;
    // A sixth of the rect is half a cell, so the ink's centre has to fall within the cell of its
    // anchor.
    EXPECT_NEAR(cx, wantX, r.width / 6);
    EXPECT_NEAR(cy, wantY, r.height / 6);
}

INSTANTIATE_TEST_SUITE_P(Anchors, TextAlignTest,
                         ::testing::Values(AlignCase{"UpperLeft", TextAnchor::UpperLeft, 0, 0},
                                           AlignCase{"UpperRight", TextAnchor::UpperRight, 2, 0},
                                           AlignCase{"MiddleCenter", TextAnchor::MiddleCenter, 1, 1},
                                           AlignCase{"LowerLeft", TextAnchor::LowerLeft, 0, 2},
                                           AlignCase{"LowerCenter", TextAnchor::LowerCenter, 1, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Bold is made up by thickening outlines: spaced as if each glyph were wider, a centred bold line sat
// off to the left.
class TextStyleCentreTest : public TextRenderTest, public ::testing::WithParamInterface<FontStyle> {};

TEST_P(TextStyleCentreTest, ACentredLineIsCentredInEveryStyle) {
    Rect r{0, 100, static_cast<float>(kScreenW), 120};
    Text* t = MakeText("Advert placeholder", r, 48);
    t->alignment = TextAnchor::MiddleCenter;
    t->fontStyle = GetParam();
    // Overflow keeps the text on one line in every style, since a wrapped line would have a centre
    // of its own.
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    Draw();
    Ink ink = InkIn(r);
    ASSERT_GT(ink.count, 200);
    EXPECT_NEAR((ink.minX + ink.maxX) / 2.0f, r.x + r.width / 2, 4.0f);
}

INSTANTIATE_TEST_SUITE_P(Styles, TextStyleCentreTest,
                         ::testing::Values(FontStyle::Normal, FontStyle::Bold, FontStyle::Italic,
                                           FontStyle::BoldAndItalic));

TEST_F(TextRenderTest, WrapsInsideTheRectOrOverflowsWhenAsked) {
    const std::string sentence = "the quick brown fox jumps over the lazy dog";
    Rect r{50, 100, 100, 250};
    Text* t = MakeText(sentence, r);
    Draw();
    Ink wrapped = InkIn({0, 0, kScreenW, kScreenH});
    EXPECT_GE(wrapped.Height(), 3 * 20) << "several lines";
    EXPECT_EQ(InkOutside(r), 0);

    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    Draw();
    Ink overflowing = InkIn({0, 0, kScreenW, kScreenH});
    EXPECT_LT(overflowing.Height(), 30) << "one line";
    // The rect ends at x = 150; ink beyond it shows that the line ran on instead of being cut at
    // the edge.
    EXPECT_GT(overflowing.maxX, r.XMax());
}

TEST_F(TextRenderTest, CjkWrapsBetweenCharacters) {
    Rect r{50, 100, 100, 250};
    MakeText("这是一个没有空格的很长的句子需要换行", r);
    Draw();
    // Eighteen ideographs of 20 pixels need 360 pixels, and the rect is 100 wide, so the text
    // takes at least four lines although it has no space to break at.
    EXPECT_GE(InkIn(r).Height(), 3 * 20);
    EXPECT_EQ(InkOutside(r), 0);
}

TEST_F(TextRenderTest, TruncatesLinesBelowTheRectUnlessOverflowing) {
    Rect r{20, 250, 160, 50};
    Text* t = MakeText("one\ntwo\nthree\nfour\nfive", r);
    Draw();
    EXPECT_GT(InkIn(r).count, 20);
    EXPECT_EQ(InkOutside(r), 0);
    t->verticalOverflow = VerticalWrapMode::Overflow;
    Draw();
    // This region runs from y = 100 to 250, ending exactly where the rect begins, so only lines
    // below the rect can put ink in it.
    EXPECT_GT(InkIn({20, 100, 160, 150}).count, 20) << "the later lines hang below the rect";
}

TEST_F(TextRenderTest, LineSpacingSpreadsTheLines) {
    Rect r{20, 50, 160, 300};
    Text* t = MakeText("one\ntwo\nthree", r);
    Draw();
    int single = InkIn(r).Height();
    t->lineSpacing = 2;
    Draw();
    int doubled = InkIn(r).Height();
    // Three lines have two gaps, and doubling the spacing widens each by a line's advance, which
    // is more than the 20-pixel font size.
    EXPECT_GT(doubled, single + 40);
}

TEST_F(TextRenderTest, BestFitGrowsToTheRectAndShrinksLongTextIntoIt) {
    Rect r{20, 150, 160, 100};
    Text* t = MakeText("Hi", r, 10);
    Draw();
    int small = InkIn(r).Height();
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 10;
    // With best fit on, the size is picked between these bounds, so the text can outgrow its
    // fontSize of 10.
    t->resizeTextMaxSize = 80;
    Draw();
    int fitted = InkIn(r).Height();
    EXPECT_GT(fitted, 3 * small);
    EXPECT_EQ(InkOutside(r), 0);

    t->SetText("a much longer line of text that has to shrink to fit in the box");
    // At 60 pixels this sentence could not fit in 160 x 100, so staying inside the rect requires a
    // smaller size.
    t->resizeTextMaxSize = 60;
    Draw();
    EXPECT_GT(InkIn(r).count, 40);
    EXPECT_EQ(InkOutside(r), 0);
}

TEST_F(TextRenderTest, TextTakesItsColourAndCanvasGroupAlpha) {
    Rect r{20, 150, 160, 100};
    Text* t = MakeText("WWWW", r, 40);
    t->color = {0, 1, 0, 1};
    t->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Draw();
    Ink ink = InkIn(r);
    ASSERT_GT(ink.count, 40);
    int brightest = 0;
    for (int y = ink.minY; y <= ink.maxY; ++y)
        for (int x = ink.minX; x <= ink.maxX; ++x) {
            Color32 c = At(x, y);
            // Red and blue must stay near zero even on blended edges, so nothing but the text's
            // own green is drawn.
            EXPECT_LT(c.r + c.b, 10);
            brightest = std::max<int>(brightest, c.g);
        }
    // Half alpha over black gives 255 * 0.5, about 128. The brightest pixel is used because edge
    // pixels are only partly covered and so darker.
    EXPECT_NEAR(brightest, 128, 4);
}

}  // namespace
