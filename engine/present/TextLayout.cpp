/*
 * Turns styled text runs into positioned pieces and paints those pieces into a surface. Layout
 * drives a Layouter: Build shapes the runs into glyphs, breaks them into lines and reports whether
 * they fit, and Result aligns the lines of the latest Build and groups their glyphs into pieces.
 * With best fit, Build is repeated at different sizes, each replacing the glyphs and lines before
 * it. Measure scales a request to pixels, runs the same Layout and scales the answer back, while
 * Draw needs only the finished result and the same font chain.
 */
#include "engine/present/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/TextWrap.h"

namespace engine {
namespace {

// One code point with its own UTF-8 bytes, kept so that Result can join text again for any range
// of glyphs. A line end keeps face 0 and advance 0.
struct Glyph {
    uint32_t cp = 0;
    std::string bytes;
    int face = 0, size = 0, style = 0;
    Color color;
    int advance = 0;
};

struct Line {
    size_t begin = 0, end = 0;  // glyph range, trailing spaces included
    size_t visibleEnd = 0;      // where the trailing spaces begin
    float width = 0;            // without the trailing spaces
    bool brokenWord = false;    // ends inside a word too wide for the line
    int em = 0, ascent = 0, skip = 0;
    float top = 0;
};

// Tags only add to the component's style: a bold run in an italic text comes out bold and italic,
// and no run can take the italic away.
int StyleFlags(FontStyle style, bool bold, bool italic) {
    int f = TTF_STYLE_NORMAL;
    if (bold || style == FontStyle::Bold || style == FontStyle::BoldAndItalic) f |= TTF_STYLE_BOLD;
    if (italic || style == FontStyle::Italic || style == FontStyle::BoldAndItalic) f |= TTF_STYLE_ITALIC;
    return f;
}

// Holds the runs and settings by reference, so both must outlive it. Build must come before
// Result.
class Layouter {
public:
    Layouter(FontChain& fonts, const std::vector<TextRun>& runs, const TextSettings& s, float width,
             float height)
        : fonts_(fonts), runs_(runs), s_(s), width_(width), height_(height) {}

    // Lines at a base size; false when they do not all fit the rect (for best fit).
    bool Build(int baseSize) {
        baseSize_ = std::max(1, baseSize);
        Shape();
        BreakLines();
        return Fits();
    }

    TextLayoutResult Result() {
        TextLayoutResult r;
        r.fontSize = baseSize_;
        std::vector<Line> kept;
        for (const Line& l : lines_) {
            std::string line;
            for (size_t i = l.begin; i < l.visibleEnd; ++i) line += glyphs_[i].bytes;
            r.lines.push_back(std::move(line));
            r.textWidth = std::max(r.textWidth, l.width);
            // Ends up as the bottom of the last line, truncated or not. Line spacing counts
            // between lines only: three lines of skip 20 at spacing 1.5 have tops 0, 30 and 60, so
            // the height is 80.
            r.textHeight = l.top + l.skip;
            // Truncation drops the lines whose glyphs would reach below the rect.
            if (kept.size() < r.lines.size() - 1 ||
                (s_.verticalOverflow == VerticalWrapMode::Truncate && l.top + l.em > height_ + 0.5f))
                continue;
            kept.push_back(l);
        }
        r.lineCount = static_cast<int>(kept.size());
        if (kept.empty()) return r;
        float blockHeight = kept.back().top + kept.back().skip;
        // The anchor's value is read as row times three plus column: 5 is row 1, column 2, so
        // centred vertically and set against the right edge. Only kept lines count for the height,
        // and a block taller than the rect gets a negative dy when centred: height 50 and block 80
        // give -15, overflowing evenly at both ends.
        int anchor = static_cast<int>(s_.alignment);
        float dy = anchor / 3 == 0   ? 0
                   : anchor / 3 == 1 ? (height_ - blockHeight) / 2
                                     : height_ - blockHeight;
        bool first = true;
        for (const Line& l : kept) {
            float x = anchor % 3 == 0 ? 0 : anchor % 3 == 1 ? (width_ - l.width) / 2 : width_ - l.width;
            // Starting on a whole pixel keeps every piece of the line on one, since the advances
            // added below are whole numbers.
            x = std::round(x);
            float top = std::round(l.top + dy);
            float baseline = top + l.ascent;
            if (first || x < r.left) r.left = x;
            if (first || x + l.width > r.right) r.right = x + l.width;
            if (first) r.top = top;
            r.bottom = top + l.skip;
            first = false;
            // Starting without a piece on each line keeps pieces from running across lines. The
            // pointer is set again after each push_back, which may move the vector's elements.
            TextPiece* piece = nullptr;
            for (size_t i = l.begin; i < l.visibleEnd; ++i) {
                const Glyph& g = glyphs_[i];
                if (!piece || piece->face != g.face || piece->size != g.size || piece->style != g.style ||
                    !(piece->color == g.color)) {
                    r.pieces.push_back({"", g.face, g.size, g.style, g.color, x, baseline});
                    piece = &r.pieces.back();
                }
                piece->utf8 += g.bytes;
                x += static_cast<float>(g.advance);
            }
        }
        return r;
    }

private:
    void Shape() {
        glyphs_.clear();
        std::vector<size_t> offsets;
        for (const TextRun& run : runs_) {
            std::u32string cps = TextWrap::Decode(run.text, &offsets);
            // A tagged size is scaled by tagSizeScale and ignores the base size, so best fit does
            // not shrink it: a tag of 20 at scale 1.5 stays 30 pixels at each size tried.
            int size = run.size > 0 ? std::max(1, static_cast<int>(std::lround(run.size * s_.tagSizeScale)))
                                    : baseSize_;
            int style = StyleFlags(s_.fontStyle, run.bold, run.italic);
            Color color = run.color ? *run.color : Color(s_.color.r, s_.color.g, s_.color.b, 1);
            for (size_t k = 0; k < cps.size(); ++k) {
                const char32_t cp = cps[k];
                const size_t from = offsets[k], to = k + 1 < cps.size() ? offsets[k + 1] : run.text.size();
                // U+FFFD gets its own valid encoding instead of the source bytes, so the piece's
                // text can be handed to SDL_ttf whatever bytes stood there.
                Glyph g{cp,    cp == 0xFFFD ? std::string("\xEF\xBF\xBD") : run.text.substr(from, to - from),
                        0,     size,
                        style, color,
                        0};
                if (!TextWrap::IsLineEnd(cp)) {
                    g.face = fonts_.FaceFor(cp, style);
                    g.advance = fonts_.Advance(g.face, size, style, cp);
                }
                glyphs_.push_back(std::move(g));
            }
        }
    }

    void BreakLines() {
        lines_.clear();
        // Text and advances get one entry per glyph, so the positions TextWrap returns are also
        // indexes into glyphs_.
        std::u32string text;
        std::vector<float> advances;
        text.reserve(glyphs_.size());
        advances.reserve(glyphs_.size());
        for (const Glyph& g : glyphs_) {
            text.push_back(g.cp);
            advances.push_back(static_cast<float>(g.advance));
        }
        const bool wrap = s_.horizontalOverflow == HorizontalWrapMode::Wrap;
        const std::vector<TextWrap::Break> breaks = TextWrap::Opportunities(text);
        // Zero width stands for no wrapping, so a wrapping rect without width is raised to 1 to
        // stay distinct from it.
        for (const TextWrap::Line& l : TextWrap::Wrap(text, advances, wrap ? std::max(width_, 1.0f) : 0.0f)) {
            AddLine(l);
            // Broken means that text follows, it does not begin with a line end, and no break was
            // allowed after the line's last character.
            lines_.back().brokenWord = l.end > l.begin && l.end < text.size() &&
                                       !TextWrap::IsLineEnd(text[l.end]) &&
                                       breaks[l.end - 1] == TextWrap::Break::None;
        }
        float top = 0;
        for (Line& l : lines_) {
            l.top = top;
            top += l.skip * s_.lineSpacing;
        }
    }

    // A wrapped line, which already knows its width without the trailing spaces.
    void AddLine(const TextWrap::Line& wrapped) {
        const size_t begin = wrapped.begin, end = wrapped.end;
        Line l{begin, end, end, wrapped.width};
        while (l.visibleEnd > begin && TextWrap::IsSpace(glyphs_[l.visibleEnd - 1].cp)) --l.visibleEnd;
        // A line is as tall as its largest glyphs (a <size> tag may make them smaller); an empty one
        // takes the base size.
        l.em = baseSize_;
        if (end > begin) {
            l.em = 0;
            for (size_t k = begin; k < end; ++k) l.em = std::max(l.em, glyphs_[k].size);
        }
        l.ascent = fonts_.Ascent(l.em);
        l.skip = fonts_.LineSkip(l.em);
        lines_.push_back(l);
    }

    bool Fits() const {
        if (lines_.empty()) return true;
        const Line& last = lines_.back();
        // The last line is measured by its em, not its skip, the same test and half-pixel
        // tolerance that truncation uses in Result.
        if (last.top + last.em > height_ + 0.5f) return false;
        // A size that breaks a word between its letters does not fit while a smaller one keeps it whole.
        for (const Line& l : lines_)
            if (l.width > width_ + 0.5f || l.brokenWord) return false;
        return true;
    }

    FontChain& fonts_;
    const std::vector<TextRun>& runs_;
    const TextSettings& s_;
    float width_, height_;
    int baseSize_ = 14;
    std::vector<Glyph> glyphs_;
    std::vector<Line> lines_;
};

}  // namespace

TextLayoutResult TextLayout::Layout(FontChain& fonts, const std::vector<TextRun>& runs, const TextSettings& s,
                                    float width, float height) {
    Layouter layouter(fonts, runs, s, width, height);
    if (!s.bestFit) {
        layouter.Build(s.fontSize);
        return layouter.Result();
    }
    // The largest size that fits; the text is assumed to need more room as it grows.
    int lo = std::max(1, std::min(s.minSize, s.maxSize)), hi = std::max(lo, s.maxSize);
    // Stays at the smallest size when nothing fits, so the text is still laid out and then
    // overflows or is truncated.
    int best = lo;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (layouter.Build(mid)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    // The last size tried may be one that failed. From 10 to 40 with 27 the largest that fits, the
    // trials are 25, 33, 29, 27 and 28, leaving the lines of 28 behind, so the best size is built
    // again.
    layouter.Build(best);
    return layouter.Result();
}

TextSettings TextLayout::Settings(const TextLayoutRequest& r) {
    // A missing or tiny scale counts as 1, which also keeps Measure from dividing by zero; Measure
    // repeats this rule and must stay in step with it.
    const float ppl = r.pixelsPerUnit > 1e-4f ? r.pixelsPerUnit : 1.0f;
    auto pixels = [ppl](int size) { return std::max(1, static_cast<int>(std::lround(size * ppl))); };
    TextSettings s;
    s.fontSize = pixels(r.fontSize);
    s.fontStyle = r.fontStyle;
    s.lineSpacing = r.lineSpacing;
    s.alignment = r.alignment;
    s.horizontalOverflow = r.horizontalOverflow;
    s.verticalOverflow = r.verticalOverflow;
    s.bestFit = r.bestFit;
    s.minSize = pixels(r.minSize);
    s.maxSize = pixels(r.maxSize);
    s.tagSizeScale = ppl;
    return s;
}

TextMetrics TextLayout::Measure(FontChain& fonts, const TextLayoutRequest& r) {
    const float ppl = r.pixelsPerUnit > 1e-4f ? r.pixelsPerUnit : 1.0f;
    TextLayoutResult layout = Layout(fonts, r.runs, Settings(r), r.width * ppl, r.height * ppl);
    TextMetrics m;
    // Rounding undoes the rounding in Settings: size 15 at 1.5 pixels per unit becomes 23 pixels,
    // and 23 / 1.5 is 15.3, reported as 15.
    m.fontSize = static_cast<int>(std::lround(layout.fontSize / ppl));
    m.lines = std::move(layout.lines);
    m.shownLines = layout.lineCount;
    m.width = layout.textWidth / ppl;
    m.height = layout.textHeight / ppl;
    return m;
}

void TextLayout::InstallMeasurer() {
    // The shared chain is fetched at each measurement, not when the measurer is installed.
    Text::SetMeasurer([](const TextLayoutRequest& r) { return Measure(FontChain::Shared(), r); });
}

namespace {
// Whatever links the front end measures its texts with the fonts it draws them with.
[[maybe_unused]] const bool kMeasurerInstalled = (TextLayout::InstallMeasurer(), true);
}  // namespace

// The caller owns the surface and frees it with SDL_FreeSurface. A piece whose font or rendering
// fails is left out and the others are still drawn.
SDL_Surface* TextLayout::Draw(FontChain& fonts, const TextLayoutResult& layout) {
    if (layout.pieces.empty()) return nullptr;
    int w = static_cast<int>(std::ceil(layout.right - layout.left));
    int h = static_cast<int>(std::ceil(layout.bottom - layout.top));
    // A made-up bold reaches a tenth of its size past the last glyph's advance; a real bold face keeps
    // inside its own advances.
    int boldReach = 0;
    for (const TextPiece& p : layout.pieces)
        if (fonts.MadeUpBold(p.face, p.style)) boldReach = std::max(boldReach, p.size / 10 + 1);
    w += boldReach;
    if (w <= 0 || h <= 0) return nullptr;
    // Far larger than any screen: a runaway text is cut rather than allocating without bound.
    w = std::min(w, 8192);
    h = std::min(h, 8192);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    SDL_FillRect(out, nullptr, 0);
    for (const TextPiece& p : layout.pieces) {
        TTF_Font* font = fonts.Use(p.face, p.size, p.style);
        if (!font || p.utf8.empty()) continue;
        // Rendered in white because only the coverage in the alpha channel is read; the piece's
        // colour comes in during blending.
        SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, p.utf8.c_str(), SDL_Color{255, 255, 255, 255});
        if (!drawn) continue;
        SDL_Surface* glyphs = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(drawn);
        if (!glyphs) continue;
        int ox = static_cast<int>(std::lround(p.x - layout.left));
        // The rendered surface starts one face ascent above the baseline, so subtracting that
        // piece's own ascent lets different faces and sizes share a baseline.
        int oy = static_cast<int>(
            std::lround(p.baseline - fonts.FaceAscent(p.face, p.size, p.style) - layout.top));
        float cr = Mathf::Clamp01(p.color.r), cg = Mathf::Clamp01(p.color.g), cb = Mathf::Clamp01(p.color.b);
        float ca = Mathf::Clamp01(p.color.a);
        SDL_LockSurface(glyphs);
        SDL_LockSurface(out);
        for (int y = 0; y < glyphs->h; ++y) {
            int dy = oy + y;
            // Glyphs may reach past the extent, and the size may have been capped, so rows and
            // columns outside the surface are skipped.
            if (dy < 0 || dy >= h) continue;
            const uint8_t* src =
                static_cast<const uint8_t*>(glyphs->pixels) + static_cast<size_t>(y) * glyphs->pitch;
            uint8_t* dst = static_cast<uint8_t*>(out->pixels) + static_cast<size_t>(dy) * out->pitch;
            for (int x = 0; x < glyphs->w; ++x) {
                int dx = ox + x;
                if (dx < 0 || dx >= w) continue;
                float sa = src[4 * x + 3] / 255.0f * ca;
                // Skipping empty pixels also keeps oa above zero for the division in mix.
                if (sa <= 0) continue;
                uint8_t* d = dst + 4 * dx;
                float da = d[3] / 255.0f;
                // Source-over with straight alpha: where neighbouring pieces overlap, the colours
                // are weighted by their alpha and divided by the total. White at 0.5 over black at
                // 0.5 gives alpha 0.75 and colour 0.5 / 0.75, stored as 170.
                float oa = sa + da * (1 - sa);
                auto mix = [&](float s, uint8_t dv) {
                    return static_cast<uint8_t>(
                        std::lround((s * sa + dv / 255.0f * da * (1 - sa)) / oa * 255));
                };
                d[0] = mix(cr, d[0]);
                d[1] = mix(cg, d[1]);
                d[2] = mix(cb, d[2]);
                d[3] = static_cast<uint8_t>(std::lround(oa * 255));
            }
        }
        SDL_UnlockSurface(out);
        SDL_UnlockSurface(glyphs);
        SDL_FreeSurface(glyphs);
    }
    return out;
}

}  // namespace engine
