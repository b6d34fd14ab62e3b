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

    // What fontconfig picks for a family: a file and the face within it; `exact` when the file is that
    // family rather than the stand-in fontconfig offers for a missing one; an empty path when it has none.
    struct Found {
        std::string path;
        long index = 0;
        std::string family;
        bool exact = false;
    };
    static Found Find(const std::string& family);

    // Appends a face (index: the face within a collection file); false (logged) when it does not open.
    bool AddFace(const std::string& path, long index = 0);
    // The families in order, each where fontconfig finds it; a missing one is logged as an error and its
    // stand-in used unless the chain has that face already. The last family with `cjk` set is the one CJK
    // punctuation prefers. False when no face was added.
    struct Family {
        std::string name;
        bool cjk = false;
    };
    bool LoadFamilies(const std::vector<Family>& families);
    // DejaVu Sans, then Noto Sans CJK SC.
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
