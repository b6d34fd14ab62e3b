#include "base/TextCodec.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t c) {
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

bool IsScalar(char32_t c) {
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// One code point from UTF-8 at `i`, advancing `i`; a malformed sequence yields U+FFFD for its first byte.
char32_t NextUtf8(std::span<const uint8_t> s, size_t& i) {
    uint8_t b = s[i++];
    if (b < 0x80) return b;
    int extra = 0;
    char32_t c = 0;
    char32_t min = 0;
    if ((b & 0xE0) == 0xC0) {
        extra = 1, c = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2, c = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3, c = b & 0x07, min = 0x10000;
    } else {
        return kReplacement;
    }
    size_t start = i;
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (s[i] & 0xC0) != 0x80) {
            i = start;
            return kReplacement;
        }
        c = (c << 6) | (s[i++] & 0x3F);
    }
    if (c < min || !IsScalar(c)) {
        i = start;
        return kReplacement;
    }
    return c;
}

std::vector<char32_t> CodePoints(std::string_view text) {
    std::span<const uint8_t> s(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (size_t i = 0; i < s.size();) out.push_back(NextUtf8(s, i));
    return out;
}

void PutUnit16(std::vector<uint8_t>& out, uint16_t unit, bool bigEndian) {
    uint8_t lo = static_cast<uint8_t>(unit & 0xFF), hi = static_cast<uint8_t>(unit >> 8);
    out.push_back(bigEndian ? hi : lo);
    out.push_back(bigEndian ? lo : hi);
}

std::string DecodeUtf16(std::span<const uint8_t> s, bool bigEndian) {
    std::string out;
    auto unit = [&](size_t i) {
        return bigEndian ? static_cast<uint16_t>(s[i] << 8 | s[i + 1])
                         : static_cast<uint16_t>(s[i + 1] << 8 | s[i]);
    };
    size_t i = 0;
    for (; i + 1 < s.size(); i += 2) {
        uint16_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < s.size()) {
            uint16_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? kReplacement : u);
    }
    if (i < s.size()) AppendUtf8(out, kReplacement);
    return out;
}

std::string DecodeUtf32(std::span<const uint8_t> s) {
    std::string out;
    size_t i = 0;
    for (; i + 3 < s.size(); i += 4) {
        char32_t c = static_cast<char32_t>(s[i]) | static_cast<char32_t>(s[i + 1]) << 8 |
                     static_cast<char32_t>(s[i + 2]) << 16 | static_cast<char32_t>(s[i + 3]) << 24;
        AppendUtf8(out, IsScalar(c) ? c : kReplacement);
    }
    if (i < s.size()) AppendUtf8(out, kReplacement);
    return out;
}

}  // namespace

std::vector<uint8_t> TextCodec::GetBytes(std::string_view text, TextEncoding encoding) {
    std::vector<uint8_t> out;
    switch (encoding) {
        case TextEncoding::UTF8: {
            std::string clean;
            for (char32_t c : CodePoints(text)) AppendUtf8(clean, c);
            out.assign(clean.begin(), clean.end());
            break;
        }
        case TextEncoding::ASCII:
            for (char32_t c : CodePoints(text)) out.push_back(c < 0x80 ? static_cast<uint8_t>(c) : '?');
            break;
        case TextEncoding::Unicode:
        case TextEncoding::BigEndianUnicode: {
            bool be = encoding == TextEncoding::BigEndianUnicode;
            for (char32_t c : CodePoints(text)) {
                if (c < 0x10000) {
                    PutUnit16(out, static_cast<uint16_t>(c), be);
                } else {
                    c -= 0x10000;
                    PutUnit16(out, static_cast<uint16_t>(0xD800 + (c >> 10)), be);
                    PutUnit16(out, static_cast<uint16_t>(0xDC00 + (c & 0x3FF)), be);
                }
            }
            break;
        }
        case TextEncoding::UTF32:
            for (char32_t c : CodePoints(text))
                for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(c >> (8 * k)));
            break;
    }
    return out;
}

std::string TextCodec::GetString(std::span<const uint8_t> bytes, TextEncoding encoding) {
    std::string out;
    switch (encoding) {
        case TextEncoding::UTF8:
            for (size_t i = 0; i < bytes.size();) AppendUtf8(out, NextUtf8(bytes, i));
            return out;
        case TextEncoding::ASCII:
            for (uint8_t b : bytes) out += b < 0x80 ? static_cast<char>(b) : '?';
            return out;
        case TextEncoding::Unicode:
            return DecodeUtf16(bytes, false);
        case TextEncoding::BigEndianUnicode:
            return DecodeUtf16(bytes, true);
        case TextEncoding::UTF32:
            return DecodeUtf32(bytes);
    }
    return out;
}

std::string TextCodec::GetStringDetectingBom(std::span<const uint8_t> bytes) {
    auto starts = [&](std::initializer_list<uint8_t> bom) {
        return bytes.size() >= bom.size() && std::equal(bom.begin(), bom.end(), bytes.begin());
    };
    if (starts({0xEF, 0xBB, 0xBF})) return GetString(bytes.subspan(3), TextEncoding::UTF8);
    if (starts({0xFF, 0xFE, 0x00, 0x00})) return GetString(bytes.subspan(4), TextEncoding::UTF32);
    if (starts({0xFF, 0xFE})) return GetString(bytes.subspan(2), TextEncoding::Unicode);
    if (starts({0xFE, 0xFF})) return GetString(bytes.subspan(2), TextEncoding::BigEndianUnicode);
    return GetString(bytes, TextEncoding::UTF8);
}
