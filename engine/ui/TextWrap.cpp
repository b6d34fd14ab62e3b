#include "engine/ui/TextWrap.h"

#include <linebreak.h>

#include <mutex>

namespace engine {
namespace {

bool IsHangul(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xA960 && c <= 0xA97F) ||
           (c >= 0xAC00 && c <= 0xD7FF);
}

// Whether a line may begin with the character: after an ideograph, where the rules allow a break
// before nearly anything, they forbid one only before closing punctuation, marks and spaces.
bool CanBeginLine(char32_t c) {
    return is_line_breakable(0x4E00, static_cast<utf32_t>(c), nullptr) == LINEBREAK_ALLOWBREAK;
}

void StartLineBreaking() {
    static std::once_flag started;
    std::call_once(started, [] { init_linebreak(); });
}

}  // namespace

std::u32string TextWrap::Decode(std::string_view s, std::vector<size_t>* byteOffsets) {
    std::u32string out;
    out.reserve(s.size());
    if (byteOffsets) byteOffsets->clear();
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = len > 0 && i + static_cast<size_t>(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((d >> 6) != 2) ok = false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point are broken too.
        if (ok && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
                   (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF))
            ok = false;
        if (byteOffsets) byteOffsets->push_back(i);
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

std::string TextWrap::Encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::vector<TextWrap::Break> TextWrap::Opportunities(std::u32string_view text) {
    StartLineBreaking();
    std::vector<char> raw(text.size());
    if (!text.empty()) {
        std::vector<utf32_t> units(text.begin(), text.end());
        set_linebreaks_utf32(units.data(), units.size(), nullptr, raw.data());
    }
    std::vector<Break> out(text.size(), Break::None);
    for (size_t i = 0; i < text.size(); ++i) {
        switch (raw[i]) {
            case LINEBREAK_MUSTBREAK:
                out[i] = Break::Must;
                break;
            case LINEBREAK_ALLOWBREAK:
                // Korean is written with spaces between words: keep its syllables together.
                out[i] = i + 1 < text.size() && IsHangul(text[i]) && IsHangul(text[i + 1]) ? Break::None
                                                                                           : Break::Allow;
                break;
            default:
                out[i] = Break::None;
        }
    }
    return out;
}

std::vector<TextWrap::Line> TextWrap::Wrap(std::u32string_view text, std::span<const float> advances,
                                           float maxWidth) {
    const std::vector<Break> breaks = Opportunities(text);
    const size_t n = text.size();
    auto advance = [&](size_t i) { return i < advances.size() ? advances[i] : 0.0f; };
    const bool wrap = maxWidth > 0;
    constexpr float kSlack = 0.5f;  // rounding of the advances must not push a line that fits

    std::vector<Line> lines;
    auto add = [&](size_t begin, size_t end) {
        Line line{begin, end, 0};
        size_t visible = end;
        while (visible > begin && IsSpace(text[visible - 1])) --visible;
        for (size_t k = begin; k < visible; ++k) line.width += advance(k);
        lines.push_back(line);
    };

    size_t start = 0;
    while (true) {
        float width = 0;
        size_t lastBreak = 0;  // 0: none yet on this line (a break is always after its first character)
        size_t cut = n;
        for (size_t j = start; j < n; ++j) {
            const char32_t c = text[j];
            if (IsLineEnd(c)) {
                cut = j;
                break;
            }
            if (wrap && j > start && !IsSpace(c) && width + advance(j) > maxWidth + kSlack) {
                cut = lastBreak > start ? lastBreak : j;
                // A word wider than the line is cut between its letters, but never so that closing
                // punctuation or a mark begins the next line: before them if they follow a letter,
                // else past them, the line running over.
                if (cut == j && !CanBeginLine(text[j])) {
                    size_t k = j;
                    while (k > start + 1 && !CanBeginLine(text[k - 1])) --k;
                    if (k > start + 1) {
                        cut = k - 1;
                    } else {
                        while (cut < n && !IsLineEnd(text[cut]) && !CanBeginLine(text[cut])) ++cut;
                    }
                }
                break;
            }
            width += advance(j);
            if (breaks[j] == Break::Allow) lastBreak = j + 1;
        }
        add(start, cut);
        if (cut >= n) break;
        if (!IsLineEnd(text[cut])) {
            start = cut;
            continue;
        }
        start = cut + 1;
        if (text[cut] == '\r' && start < n && text[start] == '\n') ++start;
        if (start >= n) {
            add(n, n);  // a text that ends with a line ending has an empty last line
            break;
        }
    }
    return lines;
}

}  // namespace engine
