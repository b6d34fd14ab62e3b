#pragma once
// The one line wrapping of every text: break opportunities by the Unicode line-breaking rules (through
// libunibreak), then lines filled greedily up to a width. The renderer feeds it real glyph advances and
// the headless estimate its model of the font, so both break a text at the same places.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TextWrap {
public:
    // May a line end after this character.
    enum class Break : uint8_t { Must, Allow, None };

    // A line of a wrapped text: the code points [begin, end), trailing spaces included and its line
    // ending left out; width leaves the trailing spaces out.
    struct Line {
        size_t begin = 0, end = 0;
        float width = 0;
    };

    // Code points of UTF-8 text; a broken sequence reads as U+FFFD so that nothing is silently dropped.
    // byteOffsets, when given, gets where each code point starts.
    static std::u32string Decode(std::string_view utf8, std::vector<size_t>* byteOffsets = nullptr);
    static std::string Encode(std::u32string_view text);

    // For each character, whether a line may (or must) end after it. Korean words stay whole, as they
    // are written with spaces between them.
    static std::vector<Break> Opportunities(std::u32string_view text);

    // The lines of a text with one advance per code point, each at most maxWidth wide where a break
    // allows; a word wider than the whole width is broken between its characters. Spaces at a line's end
    // hang past the width. maxWidth <= 0 wraps only at line endings. An empty text is one empty line.
    static std::vector<Line> Wrap(std::u32string_view text, std::span<const float> advances, float maxWidth);

    // Spaces that hang at a line's end rather than push it past the width.
    static bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }
    // Characters that end a line wherever they stand (the pair CR LF is one ending).
    static bool IsLineEnd(char32_t c) {
        return c == '\n' || c == '\r' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 || c == 0x2029;
    }
};

}  // namespace engine
