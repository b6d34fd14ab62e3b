#pragma once
// UI text. Without a window there are no glyphs, so sizes come from a simple model of the font: the
// renderer measures for real, the headless engine estimates (CJK glyphs a full em, others about half).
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
    float PreferredWidth() const;
    float PreferredHeight() const;
    // The size best fit settles on for the rect (the font size when best fit is off).
    int FittedFontSize() const;

    static std::vector<TextRun> ParseRichText(const std::string& text);
    // Estimated width of one line at a font size.
    static float EstimateLineWidth(const std::string& line, int size);

private:
    std::string text_;
};

}  // namespace engine
