#pragma once
// The fonts text is drawn with, in order: DejaVu Sans, then Noto Sans CJK. Each character takes the first
// font that has a glyph for it, so a line that mixes scripts (Chinese with Latin digits, Russian, Korean,
// Vietnamese) draws whole; CJK punctuation and full-width forms prefer the CJK face. Sizes are pixels; one
// font object per face is resized as needed. A face may have its family's bold face beside it, which bold
// text draws and measures with; a face without one draws bold by thickening its outlines.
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

    // What fontconfig picks for a family (its bold face when `bold`): a file and the face within it; `exact`
    // when the file is that family (and, for bold, a bold weight) rather than the stand-in fontconfig offers
    // for a missing one; an empty path when it has none.
    struct Found {
        std::string path;
        long index = 0;
        std::string family;
        bool exact = false;
    };
    static Found Find(const std::string& family, bool bold = false);

    // Appends a face (index: the face within a collection file); false (logged) when it does not open.
    bool AddFace(const std::string& path, long index = 0);
    // Gives a face the bold face of its family; false (logged) when that does not open.
    bool AddBoldFace(int face, const std::string& path, long index = 0);
    bool HasBold(int face) const;
    // Whether a style on a face is drawn by thickening the regular outlines: bold, and no bold face.
    bool MadeUpBold(int face, int style) const;
    // The families in order, each where fontconfig finds it, with its bold face where it has one; a missing
    // family is logged as an error and its stand-in used unless the chain has that face already. The last
    // family with `cjk` set is the one CJK punctuation prefers. False when no face was added.
    struct Family {
        std::string name;
        bool cjk = false;
    };
    bool LoadFamilies(const std::vector<Family>& families);
    // DejaVu Sans, then Noto Sans CJK SC.
    bool LoadDefaults();
    int FaceCount() const { return static_cast<int>(faces_.size()); }

    // The first face with a glyph for the character in a style (a bold style looks in the bold faces, where
    // there are); face 0 (its missing-glyph box) when none has one.
    int FaceFor(uint32_t codepoint, int style = TTF_STYLE_NORMAL);
    // The face at a pixel size and TTF style, ready to draw with: for bold, its bold face when it has one;
    // null when there is no such face.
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
    // An open font and the size and style it is set to.
    struct Sized {
        TTF_Font* font = nullptr;
        int size = 0;
        int style = 0;
    };
    struct Face {
        std::string path;
        long index = 0;
        Sized regular, bold;
    };
    static TTF_Font* Open(const std::string& path, long index);
    // What a style draws with: the bold face for bold when there is one, else the regular face.
    static Sized& FontOf(Face& face, int style);
    static const Sized& FontOf(const Face& face, int style);
    std::vector<Face> faces_;
    std::unordered_map<uint32_t, int> faceOf_, boldFaceOf_;
    std::map<std::tuple<int, int, int, uint32_t>, int> advances_;
    int cjkFace_ = -1;  // the face CJK punctuation prefers, once the defaults are loaded
    bool ttfStarted_ = false;
};

}  // namespace engine
