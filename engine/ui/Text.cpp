/*
 * Turns a string with optional tags into styled runs, and the runs into wrapped lines with sizes.
 * The text's settings and a box are gathered by LayoutRequest(), and Measure() hands that request
 * to the installed measurer or, without one, to Estimate(). The preferred sizes and the fitted
 * font size are the same measurement with some settings of the request changed. The estimate gives
 * each character an advance, lets TextWrap break the lines and, for best fit, repeats this per
 * font size. The measurer is shared by every Text, and results are not cached here.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/ui/Canvas.h"
#include "engine/ui/TextWrap.h"

namespace engine {

// Built on the first call and shared by every caller, so a change made through the returned
// pointer is seen by all of them.
std::shared_ptr<Font> Font::Default() {
    static auto f = [] {
        auto font = std::make_shared<Font>();
        font->name = "Default";
        return font;
    }();
    return f;
}

void Text::SetText(const std::string& t) {
    // Setting the same text again costs no rebuild.
    if (t == text_) return;
    text_ = t;
    SetAllDirty();
}

void Text::Fields(FieldVisitor& f) {
    GraphicFields(f);
    f.Field("text", text_);
    f.Field("font", font);
    f.Field("fontSize", fontSize);
    f.Field("fontStyle", fontStyle);
    f.Field("lineSpacing", lineSpacing);
    f.Field("alignment", alignment);
    f.Field("supportRichText", supportRichText);
    f.Field("resizeTextForBestFit", resizeTextForBestFit);
    f.Field("resizeTextMinSize", resizeTextMinSize);
    f.Field("resizeTextMaxSize", resizeTextMaxSize);
    f.Field("horizontalOverflow", horizontalOverflow);
    f.Field("verticalOverflow", verticalOverflow);
}

namespace {

// Accepts a lower-case colour name, #rrggbb or #rrggbbaa, with or without quotes; anything else
// gives nullopt, and the caller then shows the tag as text.
std::optional<Color> ParseColor(std::string v) {
    if (!v.empty() && (v.front() == '"' || v.front() == '\'')) v = v.substr(1);
    if (!v.empty() && (v.back() == '"' || v.back() == '\'')) v.pop_back();
    static const std::map<std::string, Color> named = {{"red", {1, 0, 0, 1}},
                                                       {"green", {0, 0.5f, 0, 1}},
                                                       {"blue", {0, 0, 1, 1}},
                                                       {"white", {1, 1, 1, 1}},
                                                       {"black", {0, 0, 0, 1}},
                                                       {"yellow", {1, 1, 0, 1}},
                                                       {"orange", {1, 0.647f, 0, 1}},
                                                       {"grey", {0.5f, 0.5f, 0.5f, 1}},
                                                       {"gray", {0.5f, 0.5f, 0.5f, 1}},
                                                       {"cyan", {0, 1, 1, 1}},
                                                       {"magenta", {1, 0, 1, 1}},
                                                       {"lime", {0, 1, 0, 1}},
                                                       {"brown", {0.647f, 0.165f, 0.165f, 1}},
                                                       {"purple", {0.5f, 0, 0.5f, 1}}};
    if (auto it = named.find(v); it != named.end()) return it->second;
    if (v.size() != 7 && v.size() != 9) return std::nullopt;
    if (v[0] != '#') return std::nullopt;
    // Alpha starts at 255, so the six-digit form is opaque. "#FF8000" gives 255, 128, 0, 255,
    // which is about (1, 0.502, 0, 1).
    unsigned vals[4] = {0, 0, 0, 255};
    for (size_t k = 0; 1 + 2 * k + 2 <= v.size(); ++k) {
        std::string byte = v.substr(1 + 2 * k, 2);
        char* end = nullptr;
        unsigned long b = std::strtoul(byte.c_str(), &end, 16);
        // A character strtoul could not read is left at end, and it rejects the whole colour.
        if (!end || *end) return std::nullopt;
        vals[k] = static_cast<unsigned>(b);
    }
    return Color(vals[0] / 255.0f, vals[1] / 255.0f, vals[2] / 255.0f, vals[3] / 255.0f);
}

}  // namespace

std::vector<TextRun> Text::ParseRichText(const std::string& text) {
    // A tag that does not parse is shown as text, as the runtime does.
    struct Style {
        std::optional<Color> color;
        bool bold = false, italic = false;
        int size = 0;
        std::string link;
    };
    // The bottom entry is the unstyled default and is never popped: stack holds exactly one entry
    // more than open, and both change together.
    std::vector<Style> stack{Style{}};
    std::vector<std::string> open;  // tag names, to match closings
    std::vector<TextRun> runs;
    std::string current;
    // Closes the current run in the style on top of the stack, so it has to be called before that
    // stack changes. Empty text gives no run, which is why "<b></b>" leaves nothing behind.
    auto flush = [&] {
        if (current.empty()) return;
        const Style& s = stack.back();
        runs.push_back({current, s.color, s.bold, s.italic, s.size, s.link});
        current.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string tag = text.substr(i + 1, close - i - 1);
                bool closing = !tag.empty() && tag[0] == '/';
                // A closing tag is matched by its whole remainder, an opening one by what stands
                // before the first '='.
                std::string name = closing ? tag.substr(1) : tag.substr(0, tag.find('='));
                std::string value =
                    closing || tag.find('=') == std::string::npos ? "" : tag.substr(tag.find('=') + 1);
                bool known =
                    name == "color" || name == "b" || name == "i" || name == "size" || name == "link";
                if (known && closing) {
                    // Only the innermost open tag can be closed. In "<b><i>x</b>" the last tag
                    // does not match "i", so the result is one bold italic run reading "x</b>".
                    if (!open.empty() && open.back() == name) {
                        flush();
                        open.pop_back();
                        stack.pop_back();
                        i = close + 1;
                        continue;
                    }
                } else if (known) {
                    // Starts from a copy of the enclosing style, so nested tags add to each other
                    // and popping restores the outer look.
                    Style s = stack.back();
                    bool ok = true;
                    if (name == "color") {
                        auto c = ParseColor(value);
                        ok = c.has_value();
                        if (ok) s.color = c;
                    } else if (name == "b") {
                        s.bold = true;
                    } else if (name == "i") {
                        s.italic = true;
                    } else if (name == "size") {
                        char* end = nullptr;
                        long n = std::strtol(value.c_str(), &end, 10);
                        // The whole value has to be a positive number: "20" is taken, while
                        // "20px", "0" and an empty value leave the tag as text.
                        ok = !value.empty() && end && *end == '\0' && n > 0;
                        if (ok) s.size = static_cast<int>(n);
                    } else if (name == "link") {
                        if (!value.empty() && (value.front() == '"' || value.front() == '\''))
                            value = value.substr(1);
                        if (!value.empty() && (value.back() == '"' || value.back() == '\'')) value.pop_back();
                        s.link = value;
                    }
                    if (ok) {
                        flush();
                        stack.push_back(s);
                        open.push_back(name);
                        i = close + 1;
                        continue;
                    }
                }
            }
        }
        // Only one character is taken before looking again, so a tag right after a stray '<' is
        // still found: "<<b>x" gives "<" and then a bold "x". Going byte by byte keeps UTF-8
        // whole, as '<' and '>' never occur inside a longer sequence.
        current += text[i++];
    }
    // Tags left open simply last to the end of the text.
    flush();
    return runs;
}

// An empty text gives one empty run with rich text off, but no runs with it on.
std::vector<TextRun> Text::Runs() const {
    if (!supportRichText) {
        TextRun plain;
        plain.text = text_;
        return {plain};
    }
    return ParseRichText(text_);
}

std::string Text::PlainText() const {
    std::string out;
    for (const auto& r : Runs()) out += r.text;
    return out;
}

// At size 20 a Latin letter takes 11 and a CJK one 20; a line end takes nothing.
float Text::EstimateAdvance(char32_t c, float size) {
    if (TextWrap::IsLineEnd(c)) return 0;
    // Characters past U+07FF are mostly CJK and symbols: a full em.
    return c >= 0x800 ? size : size * 0.55f;
}

// Does no wrapping and reads no tags: "ab" at size 20 is 22 wide, and the characters of a tag
// would be counted like others.
float Text::EstimateLineWidth(const std::string& line, int size) {
    float w = 0;
    for (char32_t c : TextWrap::Decode(line)) w += EstimateAdvance(c, static_cast<float>(size));
    return w;
}

namespace {

// A static inside a function is built on first use, so a measurer can be installed while other
// static objects are still being constructed.
TextMeasurer& InstalledMeasurer() {
    static TextMeasurer measurer;
    return measurer;
}

// The lines of the runs at one base size, by the estimate's model.
struct EstimatedLines {
    std::u32string text;
    std::vector<TextWrap::Line> lines;
    std::vector<float> lineSizes;  // the largest glyph of each line
};

EstimatedLines EstimateLines(const TextLayoutRequest& r, int baseSize) {
    EstimatedLines out;
    // Both run parallel to out.text, so the positions in a wrapped line index all three.
    std::vector<float> advances, sizes;
    for (const TextRun& run : r.runs) {
        // A run with its own size ignores the base size, so best fit cannot shrink it.
        const float size = static_cast<float>(run.size > 0 ? run.size : baseSize);
        for (char32_t c : TextWrap::Decode(run.text)) {
            out.text.push_back(c);
            advances.push_back(Text::EstimateAdvance(c, size));
            sizes.push_back(size);
        }
    }
    const bool wrap = r.horizontalOverflow == HorizontalWrapMode::Wrap;
    // Width 0 asks for no wrapping, so a wrapping text in an empty box is given at least 1 to keep
    // the two cases apart.
    out.lines = TextWrap::Wrap(out.text, advances, wrap ? std::max(r.width, 1.0f) : 0.0f);
    for (const TextWrap::Line& line : out.lines) {
        // A line without characters keeps the base size, so a blank line still takes up height.
        float em = static_cast<float>(baseSize);
        if (line.end > line.begin) {
            em = 0;
            for (size_t k = line.begin; k < line.end; ++k) em = std::max(em, sizes[k]);
        }
        out.lineSizes.push_back(em);
    }
    return out;
}

// Half a unit of slack absorbs rounding. Spacing counts between lines but not after the last:
// three lines of 20 at spacing 1.5 need 30 + 30 + 20 = 80. No lines at all count as fitting.
bool EstimateFits(const TextLayoutRequest& r, const EstimatedLines& e) {
    float top = 0;
    for (size_t i = 0; i < e.lines.size(); ++i) {
        if (e.lines[i].width > r.width + 0.5f) return false;
        if (i + 1 == e.lines.size()) return top + e.lineSizes[i] <= r.height + 0.5f;
        top += e.lineSizes[i] * r.lineSpacing;
    }
    return true;
}

}  // namespace

TextMetrics Text::Estimate(const TextLayoutRequest& r) {
    int size = std::max(1, r.fontSize);
    if (r.bestFit) {
        // The largest size that fits, as the renderer's best fit picks it.
        int lo = std::max(1, std::min(r.minSize, r.maxSize)), hi = std::max(lo, r.maxSize);
        // Stays at the smallest size when none fits. If the limits are swapped, say 40 and 10,
        // both ends become 10.
        size = lo;
        // Going down from the top, the first size that fits is the largest, with no need to assume
        // that all smaller ones fit too. Each try wraps the whole text again.
        for (int s = hi; s >= lo; --s)
            if (EstimateFits(r, EstimateLines(r, s))) {
                size = s;
                break;
            }
    }
    EstimatedLines e = EstimateLines(r, size);
    TextMetrics m;
    m.fontSize = size;
    float top = 0;
    for (size_t i = 0; i < e.lines.size(); ++i) {
        const TextWrap::Line& line = e.lines[i];
        // Stops at the line's start, so a line of nothing but spaces becomes an empty string and
        // still counts as a line.
        size_t visible = line.end;
        while (visible > line.begin && TextWrap::IsSpace(e.text[visible - 1])) --visible;
        m.lines.push_back(
            TextWrap::Encode(std::u32string_view(e.text).substr(line.begin, visible - line.begin)));
        m.width = std::max(m.width, line.width);
        // With truncation a line counts only if all before it did: once one falls outside,
        // shownLines lags behind i and no later line can be added.
        const bool inside = top + e.lineSizes[i] <= r.height + 0.5f;
        if (r.verticalOverflow == VerticalWrapMode::Overflow ||
            (inside && m.shownLines == static_cast<int>(i)))
            ++m.shownLines;
        top += e.lineSizes[i] * r.lineSpacing;
    }
    m.height = top;
    return m;
}

void Text::SetMeasurer(TextMeasurer measurer) {
    InstalledMeasurer() = std::move(measurer);
}

bool Text::HasMeasurer() {
    return static_cast<bool>(InstalledMeasurer());
}

TextMetrics Text::Measure(const TextLayoutRequest& request) {
    // An empty std::function tests false, which is how a cleared measurer leads back to the
    // estimate.
    if (const TextMeasurer& measurer = InstalledMeasurer()) return measurer(request);
    return Estimate(request);
}

TextLayoutRequest Text::LayoutRequest(Vector2 box) const {
    TextLayoutRequest r;
    r.runs = Runs();
    r.fontSize = fontSize;
    r.fontStyle = fontStyle;
    r.lineSpacing = lineSpacing;
    r.alignment = alignment;
    r.horizontalOverflow = horizontalOverflow;
    r.verticalOverflow = verticalOverflow;
    r.bestFit = resizeTextForBestFit;
    r.minSize = resizeTextMinSize;
    r.maxSize = resizeTextMaxSize;
    r.width = box.x;
    r.height = box.y;
    // The fonts round sizes in screen pixels: how many of them one unit of the text takes, through its
    // canvas's camera (none for an overlay canvas, whose world units are screen pixels).
    const Canvas* c = canvas();
    const Camera* camera = c ? c->EventCamera() : nullptr;
    const Vector2 o = WorldToScreenPoint(camera, transform()->TransformPoint({0, 0, 0}));
    const Vector2 up = WorldToScreenPoint(camera, transform()->TransformPoint({0, 1, 0}));
    // Taking the length of the projected unit vector keeps the scale right for a rotated text, and
    // subtracting the origin drops its position. A text drawn at twice its size gives 2.
    const float scale = std::hypot(up.x - o.x, up.y - o.y);
    // A collapsed or unprojectable transform would give a scale of zero or a non-finite one, so it
    // counts as 1.
    r.pixelsPerUnit = std::isfinite(scale) && scale > 1e-4f ? scale : 1.0f;
    return r;
}

TextMetrics Text::Measure() const {
    auto* rt = rectTransform();
    return Measure(LayoutRequest(rt ? rt->Size() : Vector2(0, 0)));
}

// With wrapping off, only line ends in the text break it, so the empty box does not matter.
float Text::PreferredWidth() const {
    TextLayoutRequest r = LayoutRequest({0, 0});
    r.horizontalOverflow = HorizontalWrapMode::Overflow;
    r.verticalOverflow = VerticalWrapMode::Overflow;
    r.bestFit = false;
    return Measure(r).width;
}

float Text::PreferredHeight() const {
    auto* rt = rectTransform();
    TextLayoutRequest r = LayoutRequest({rt ? rt->Size().x : 0, 0});
    // Wrapping in a rect without width would put about one character on each line and ask for an
    // enormous height.
    if (r.width <= 0) r.horizontalOverflow = HorizontalWrapMode::Overflow;
    r.verticalOverflow = VerticalWrapMode::Overflow;
    // Best fit has to be off: fitted into a height of 0, the text would drop to its smallest size.
    r.bestFit = false;
    return Measure(r).height;
}

int Text::FittedFontSize() const {
    if (!resizeTextForBestFit) return fontSize;
    // Without a rect, Measure() would use an empty box and best fit would settle on its minimum.
    if (!rectTransform()) return fontSize;
    return Measure().fontSize;
}

}  // namespace engine
