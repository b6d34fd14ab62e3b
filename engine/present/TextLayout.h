#pragma once
// Lays a UI text out in pixels as its Text component asks (wrapping inside the rect by TextWrap, alignment,
// line spacing, best fit, rich-text colours and sizes) and draws the lines into a surface. Pixel positions
// run from the rect's top left, y down. It is also the measurer of Text, so that the sizes the game
// computes are the ones drawn.
#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "engine/present/FontChain.h"
#include "engine/ui/Text.h"

namespace engine {

struct TextSettings {
    int fontSize = 14;  // pixels
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool bestFit = false;
    int minSize = 10, maxSize = 40;  // pixels
    float tagSizeScale = 1.0f;       // pixels per unit of a <size=...> tag
    Color color = Color::White();    // of the runs without a colour tag; alpha is left to the caller
};

// A stretch of one line drawn with one face, size, style and colour.
struct TextPiece {
    std::string utf8;
    int face = 0, size = 0, style = 0;
    Color color;
    float x = 0, baseline = 0;
};

struct TextLayoutResult {
    std::vector<TextPiece> pieces;
    int fontSize = 0;   // after best fit
    int lineCount = 0;  // drawn
    // Every line the text wraps into, drawn or truncated, without trailing spaces; and their extent.
    std::vector<std::string> lines;
    float textWidth = 0, textHeight = 0;
    // What the drawn lines cover; may reach outside the rect when the text overflows.
    float left = 0, top = 0, right = 0, bottom = 0;
};

class TextLayout {
public:
    static TextLayoutResult Layout(FontChain& fonts, const std::vector<TextRun>& runs, const TextSettings& s,
                                   float width, float height);
    // A text's request in pixels, as the renderer and the measurer both lay it out.
    static TextSettings Settings(const TextLayoutRequest& request);
    // The lines of a request, back in its units.
    static TextMetrics Measure(FontChain& fonts, const TextLayoutRequest& request);
    // Makes Text measure with the shared fonts. Done when the front end is linked in; tests that swap
    // the measurer put this one back.
    static void InstallMeasurer();
    // A surface (RGBA, straight alpha) of the result's extent; null when nothing draws.
    static SDL_Surface* Draw(FontChain& fonts, const TextLayoutResult& layout);
};

}  // namespace engine
