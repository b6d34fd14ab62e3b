// Bold text draws and measures with the families' own bold faces; only a face without one thickens its
// outlines, which at title sizes runs accents together into bars.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PresentFixture.h"
#include "engine/present/FontChain.h"
#include "engine/present/TextLayout.h"
#include "engine/ui/Text.h"

using namespace presenttest;

namespace {

TextRun Span(const std::string& text, bool bold = false) {
    TextRun run;
    run.text = text;
    run.bold = bold;
    return run;
}

TextLayoutResult LayOut(FontChain& fonts, const std::vector<TextRun>& runs, int size,
                        FontStyle style = FontStyle::Normal) {
    TextSettings s;
    s.fontSize = size;
    s.fontStyle = style;
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    return TextLayout::Layout(fonts, runs, s, 2000, 400);
}

// The default families' regular faces alone, as on a machine whose families have no bold faces.
std::unique_ptr<FontChain> WithoutBold() {
    auto chain = std::make_unique<FontChain>();
    for (const char* family : {"DejaVu Sans", "Noto Sans CJK SC"}) {
        FontChain::Found found = FontChain::Find(family);
        chain->AddFace(found.path, found.index);
    }
    return chain;
}

struct Alpha {
    long total = 0;  // summed over the surface
    int width = 0;
};
Alpha AlphaOf(SDL_Surface* s) {
    Alpha a;
    if (!s) return a;
    a.width = s->w;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            a.total += static_cast<const uint8_t*>(s->pixels)[y * s->pitch + 4 * x + 3];
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return a;
}

TEST(TextBoldTest, ABoldRunTakesTheBoldFacesAdvancesAndIsDrawnAsMeasured) {
    FontChain& fonts = FontChain::Shared();
    ASSERT_GE(fonts.FaceCount(), 2) << "DejaVu Sans and Noto Sans CJK are not installed";
    ASSERT_TRUE(fonts.HasBold(0) && fonts.HasBold(1)) << "DejaVu Sans Bold or Noto Sans CJK Bold is missing";
    struct Case {
        const char* name;
        const char* text;
        bool wider;  // CJK glyphs keep their full em in bold
    };
    for (const Case& c : {Case{"German", "gelöst", true}, Case{"Vietnamese", "TIẾP TỤC", true},
                          Case{"Chinese", "继续游戏", false}})
        for (int size : {16, 28, 48}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(size));
            const float regular = LayOut(fonts, {Span(c.text)}, size).textWidth;
            const TextLayoutResult bold = LayOut(fonts, {Span(c.text)}, size, FontStyle::Bold);
            EXPECT_EQ(LayOut(fonts, {Span(c.text, true)}, size).textWidth, bold.textWidth)
                << "a <b> run measures as a bold text";
            if (c.wider)
                EXPECT_GT(bold.textWidth, regular);
            else
                EXPECT_EQ(bold.textWidth, regular);

            // The font library draws the run just as wide as the advances laid out, with nothing past them.
            ASSERT_EQ(bold.pieces.size(), 1u);
            const TextPiece& piece = bold.pieces[0];
            EXPECT_FALSE(fonts.MadeUpBold(piece.face, piece.style));
            int drawnW = 0, drawnH = 0;
            ASSERT_EQ(
                TTF_SizeUTF8(fonts.Use(piece.face, size, piece.style), piece.utf8.c_str(), &drawnW, &drawnH),
                0);
            EXPECT_EQ(drawnW, bold.textWidth);
            EXPECT_EQ(AlphaOf(TextLayout::Draw(fonts, bold)).width, bold.textWidth);
        }
}

TEST(TextBoldTest, AFaceWithoutABoldFaceStillDrawsBoldByThickening) {
    auto fonts = WithoutBold();
    ASSERT_EQ(fonts->FaceCount(), 2);
    for (int face : {0, 1}) {
        EXPECT_FALSE(fonts->HasBold(face));
        EXPECT_TRUE(fonts->MadeUpBold(face, TTF_STYLE_BOLD));
        EXPECT_FALSE(fonts->MadeUpBold(face, TTF_STYLE_NORMAL));
    }
    for (const char* text : {"gelöst", "继续游戏"}) {
        SCOPED_TRACE(text);
        const TextLayoutResult regular = LayOut(*fonts, {Span(text)}, 28);
        const TextLayoutResult bold = LayOut(*fonts, {Span(text)}, 28, FontStyle::Bold);
        EXPECT_EQ(bold.textWidth, regular.textWidth) << "thickening keeps the advances";
        const Alpha thin = AlphaOf(TextLayout::Draw(*fonts, regular));
        const Alpha thick = AlphaOf(TextLayout::Draw(*fonts, bold));
        EXPECT_GT(thick.total, thin.total * 5 / 4) << "the strokes are thicker";
        EXPECT_GT(thick.width, thin.width) << "room for the thickening past the last advance";
    }
}

// A character the bold face lacks comes from the next face whose bold has it, as a regular one does.
TEST(TextBoldTest, BoldFaceChoiceLooksInTheBoldFaces) {
    const FontChain::Found cjk = FontChain::Find("Noto Sans CJK SC"),
                           cjkBold = FontChain::Find("Noto Sans CJK SC", true);
    const FontChain::Found latinBold = FontChain::Find("DejaVu Sans", true);
    ASSERT_TRUE(cjkBold.exact && latinBold.exact);
    FontChain fonts;
    // Face 0 has ideographs only in its regular face; face 1 has them in both.
    ASSERT_TRUE(fonts.AddFace(cjk.path, cjk.index));
    ASSERT_TRUE(fonts.AddBoldFace(0, latinBold.path, latinBold.index));
    ASSERT_TRUE(fonts.AddFace(cjk.path, cjk.index));
    ASSERT_TRUE(fonts.AddBoldFace(1, cjkBold.path, cjkBold.index));
    struct Case {
        const char* what;
        uint32_t codepoint;
        int style, face;
    };
    for (Case c :
         {Case{"regular ideograph", 0x4E2D, TTF_STYLE_NORMAL, 0},
          Case{"bold ideograph", 0x4E2D, TTF_STYLE_BOLD, 1},
          Case{"bold italic ideograph", 0x4E2D, TTF_STYLE_BOLD | TTF_STYLE_ITALIC, 1},
          Case{"bold Latin", 'A', TTF_STYLE_BOLD, 0}, Case{"bold, in no face", 0xE000, TTF_STYLE_BOLD, 0}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fonts.FaceFor(c.codepoint, c.style), c.face);
    }
}

class TextBoldRenderTest : public PresentTest {
protected:
    void SetUp() override {
        PresentTest::SetUp();
        ASSERT_GE(FontChain::Shared().FaceCount(), 2) << "DejaVu Sans and Noto Sans CJK are not installed";
        canvas = MakeCanvas();
    }

    Text* MakeText(const std::string& s, Rect r, int size, FontStyle style) {
        auto* t = MakeRect(canvas, r.Center(), r.Size(), "Text")->AddComponent<Text>();
        t->SetText(s);
        t->fontSize = size;
        t->fontStyle = style;
        t->color = Color::White();
        return t;
    }
    bool InkAt(int x, int y) const { return At(x, y).r > 128; }

    GameObject* canvas = nullptr;
};

// The marks above a bold letter stay apart: a diaeresis is two dots, not a bar.
TEST_F(TextBoldRenderTest, ABoldDiaeresisKeepsItsTwoDots) {
    struct Case {
        const char* word;
        const char* before;  // the letters before the accented one
        const char* letter;
    };
    for (const Case& c :
         {Case{"gelöst", "gel", "ö"}, Case{"Über", "", "Ü"}, Case{"<b>Zurück</b>", "Zur", "ü"}})
        for (int size : {16, 24, 36}) {
            SCOPED_TRACE(std::string(c.word) + " at " + std::to_string(size));
            const Rect r{10, 200, 180, 80};
            Text* t = MakeText(c.word, r, size, c.word[0] == '<' ? FontStyle::Normal : FontStyle::Bold);
            Draw();
            // The accented letter's columns, from the advances before it.
            FontChain& fonts = FontChain::Shared();
            const int from = static_cast<int>(r.x + LayOut(fonts, {Span(c.before, true)}, size).textWidth);
            const int to = from + static_cast<int>(LayOut(fonts, {Span(c.letter, true)}, size).textWidth);
            // Top down: the first rows of ink over the letter are its marks; count the ink runs across each.
            int most = 0, y = static_cast<int>(r.YMax()) - 1;
            auto runsAcross = [&](int row) {
                int runs = 0;
                for (int x = from; x < to; ++x) runs += InkAt(x, row) && !InkAt(x - 1, row);
                return runs;
            };
            while (y > r.y && runsAcross(y) == 0) --y;
            ASSERT_GT(y, r.y) << "no ink over the letter";
            for (; y > r.y && runsAcross(y) > 0; --y) most = std::max(most, runsAcross(y));
            EXPECT_EQ(most, 2) << "two dots, apart";
            Object::DestroyImmediate(t->gameObject());
        }
}

// A bold line in a rect exactly as wide as it measures stays on one line and draws inside the rect.
TEST_F(TextBoldRenderTest, ABoldTextDrawsInTheWidthItMeasures) {
    for (const char* text : {"TIẾP TỤC", "<b>gelöst</b> und", "继续游戏"}) {
        SCOPED_TRACE(text);
        Text* t = MakeText(text, {0, 200, 10, 60}, 24, text[0] == '<' ? FontStyle::Normal : FontStyle::Bold);
        const float width = t->PreferredWidth();
        auto* rt = t->GetComponent<RectTransform>();
        rt->SetSizeDelta({width, 60});
        rt->SetPosition({10 + width / 2, 230, 0});
        ASSERT_EQ(t->Measure().lines.size(), 1u);
        Draw();
        int minX = kScreenW, maxX = -1;
        for (int y = 0; y < kScreenH; ++y)
            for (int x = 0; x < kScreenW; ++x)
                if (InkAt(x, y)) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                }
        ASSERT_GE(maxX, minX);
        EXPECT_GE(minX, 10);
        EXPECT_LT(maxX, 10 + width);
        // Glyphs sit inside their advances, give or take their side bearings.
        EXPECT_NEAR(maxX - minX + 1, width, 24 * 0.25f);
        Object::DestroyImmediate(t->gameObject());
    }
}

}  // namespace
