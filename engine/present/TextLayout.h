#pragma once
// Lays a UI text out in pixels as its Text component asks (wrapping inside the rect, alignment, line
// spacing, best fit, rich-text colours and sizes) and draws the lines into a surface. Pixel positions run
// from the rect's top left, y down.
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
    int fontSize = 0;  // after best fit
    int lineCount = 0;
    // What the drawn lines cover; may reach outside the rect when the text overflows.
    float left = 0, top = 0, right = 0, bottom = 0;
};

class TextLayout {
public:
    static TextLayoutResult Layout(FontChain& fonts, const std::vector<TextRun>& runs, const TextSettings& s,
                                   float width, float height);
    // A surface (RGBA, straight alpha) of the result's extent; null when nothing draws.
    static SDL_Surface* Draw(FontChain& fonts, const TextLayoutResult& layout);
};

}  // namespace engine
