#pragma once
// UI text. Its lines are measured by the real fonts when the front end is linked in (it installs a
// measurer); without it, sizes come from a simple model of the font (CJK glyphs a full em, others about
// half). Both wrap with TextWrap, so they break a text at the same places.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

class Font {
public:
    std::string name;
    std::string path;  // the font file; empty for the built-in default
    static std::shared_ptr<Font> Default();
};

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

// A run of text with the look its rich-text tags give it.
struct TextRun {
    std::string text;
    std::optional<Color> color;
    bool bold = false;
    bool italic = false;
    int size = 0;      // 0: the text's own size
    std::string link;  // the id of a <link=...> around it
};

// What a text is laid out in and how: the text's own settings and a box, in the text's units.
struct TextLayoutRequest {
    std::vector<TextRun> runs;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool bestFit = false;
    int minSize = 10, maxSize = 40;
    float width = 0, height = 0;
    float pixelsPerUnit = 1;  // how large one unit is drawn, for the sizes the fonts round to
};

// The lines of a laid-out text, in the text's units.
struct TextMetrics {
    int fontSize = 0;                // after best fit
    std::vector<std::string> lines;  // every line the text wraps into, without tags and trailing spaces
    int shownLines = 0;              // of those, the ones inside the box (truncation drops the rest)
    float width = 0;                 // of the widest line
    float height = 0;                // from the first line's top to the last one's bottom
    bool AllShown() const { return shownLines == static_cast<int>(lines.size()); }
};

using TextMeasurer = std::function<TextMetrics(const TextLayoutRequest&)>;

class Text : public Graphic {
    ENGINE_COMPONENT(Text)
    std::shared_ptr<Font> font;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

    const std::string& text() const { return text_; }
    void SetText(const std::string& t);
    void Fields(FieldVisitor& f);

    // Runs of the text with tags read (or one plain run when rich text is off).
    std::vector<TextRun> Runs() const;
    // The text without its tags.
    std::string PlainText() const;
    // One line as wide as its longest paragraph.
    float PreferredWidth() const;
    // All lines, wrapped in the rect's width, at the font size.
    float PreferredHeight() const;
    // The size best fit settles on for the rect (the font size when best fit is off).
    int FittedFontSize() const;

    // This text's settings in a box of its units, drawn at its canvas scale.
    TextLayoutRequest LayoutRequest(Vector2 box) const;
    // The lines as drawn in its rect.
    TextMetrics Measure() const;
    // By the installed measurer, else by Estimate.
    static TextMetrics Measure(const TextLayoutRequest& request);
    // The headless model of the font, wrapped as the renderer wraps.
    static TextMetrics Estimate(const TextLayoutRequest& request);
    // The front end's measurer of real glyphs; an empty one goes back to the estimate.
    static void SetMeasurer(TextMeasurer measurer);
    static bool HasMeasurer();

    static std::vector<TextRun> ParseRichText(const std::string& text);
    // Estimated width of one line at a font size.
    static float EstimateLineWidth(const std::string& line, int size);
    // Estimated advance of one character at a font size.
    static float EstimateAdvance(char32_t c, float size);

private:
    std::string text_;
};

}  // namespace engine
