#pragma once
// The fonts text is drawn with, in order: DejaVu Sans, then Noto Sans CJK. Each character takes the first
// font that has a glyph for it, so a line that mixes scripts (Chinese with Latin digits, Russian, Korean,
// Vietnamese) draws whole; CJK punctuation and full-width forms prefer the CJK face. Sizes are pixels; one
// font object per face is resized as needed.
#include <SDL2/SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace engine {

class FontChain {
public:
    FontChain();
    ~FontChain();
    FontChain(const FontChain&) = delete;
    FontChain& operator=(const FontChain&) = delete;

    // Appends a face (index: the face within a collection file); false (logged) when it does not open.
    bool AddFace(const std::string& path, long index = 0);
    // DejaVu Sans and Noto Sans CJK, from the Debian paths or where fc-match finds them; false when
    // neither is there.
    bool LoadDefaults();
    int FaceCount() const { return static_cast<int>(faces_.size()); }

    // The first face with a glyph for the character; face 0 (its missing-glyph box) when none has one.
    int FaceFor(uint32_t codepoint);
    // The face at a pixel size and TTF style, ready to draw with; null when there is no such face.
    TTF_Font* Use(int face, int pixelSize, int style);
    // Horizontal advance of one character in pixels.
    int Advance(int face, int pixelSize, int style, uint32_t codepoint);
    // Line metrics of the first face, which sets the rhythm of the lines.
    int Ascent(int pixelSize);
    int LineSkip(int pixelSize);
    // Ascent of a given face, to put its glyphs on the shared baseline.
    int FaceAscent(int face, int pixelSize, int style);

    // Loaded with the defaults on first use, for the whole process.
    static FontChain& Shared();

private:
    struct Face {
        std::string path;
        long index = 0;
        TTF_Font* font = nullptr;
        int size = 0;
        int style = 0;
    };
    std::vector<Face> faces_;
    std::unordered_map<uint32_t, int> faceOf_;
    std::map<std::tuple<int, int, int, uint32_t>, int> advances_;
    int cjkFace_ = -1;  // the face CJK punctuation prefers, once the defaults are loaded
    bool ttfStarted_ = false;
};

}  // namespace engine
