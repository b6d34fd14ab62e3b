/*
 * Converts text between UTF-8 and five encodings by passing through code points: input is first
 * turned into UTF-32, then written out in the target form. UTF-8 parsing and writing is left to
 * engine::TextWrap, while the UTF-16 and UTF-32 byte layouts are handled here. Malformed input is
 * replaced instead of reported, so callers get no error signal. The functions share no state and
 * can be called in any order.
 */
#include "base/TextCodec.h"

#include <algorithm>
#include <initializer_list>

#include "engine/ui/TextWrap.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Surrogates (D800 to DFFF) are reserved for UTF-16 pairs and are not characters themselves, so a
// UTF-32 value in that range is rejected along with values past 10FFFF.
bool IsScalar(char32_t c) {
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// Code points of UTF-8; each byte that does not begin a whole, shortest, valid sequence reads as U+FFFD.
std::u32string CodePoints(std::string_view text) {
    return engine::TextWrap::Decode(text);
}

void PutUnit16(std::vector<uint8_t>& out, uint16_t unit, bool bigEndian) {
    uint8_t lo = static_cast<uint8_t>(unit & 0xFF), hi = static_cast<uint8_t>(unit >> 8);
    out.push_back(bigEndian ? hi : lo);
    out.push_back(bigEndian ? lo : hi);
}

std::string DecodeUtf16(std::span<const uint8_t> s, bool bigEndian) {
    std::u32string out;
    auto unit = [&](size_t i) {
        return bigEndian ? static_cast<uint16_t>(s[i] << 8 | s[i + 1])
                         : static_cast<uint16_t>(s[i + 1] << 8 | s[i]);
    };
    size_t i = 0;
    for (; i + 1 < s.size(); i += 2) {
        uint16_t u = unit(i);
        // Bytes i+2 and i+3 must both exist before the second unit is read, so a high surrogate at
        // the end of the input falls through to the replacement below.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < s.size()) {
            uint16_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each half carries ten bits. For D83D DE00 this is 10000 + (3D << 10) + 200 =
                // 1F600 in hex.
                out += 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
                continue;
            }
        }
        // Only the unpaired unit is consumed; the one after it is examined afresh. D800 followed
        // by 0041 gives U+FFFD and then "A".
        out += (u >= 0xD800 && u <= 0xDFFF) ? kReplacement : u;
    }
    // An odd last byte cannot form a unit and becomes one replacement character.
    if (i < s.size()) out += kReplacement;
    return engine::TextWrap::Encode(out);
}

std::string DecodeUtf32(std::span<const uint8_t> s) {
    std::u32string out;
    size_t i = 0;
    for (; i + 3 < s.size(); i += 4) {
        char32_t c = static_cast<char32_t>(s[i]) | static_cast<char32_t>(s[i + 1]) << 8 |
                     static_cast<char32_t>(s[i + 2]) << 16 | static_cast<char32_t>(s[i + 3]) << 24;
        out += IsScalar(c) ? c : kReplacement;
    }
    // One to three leftover bytes together give a single replacement character.
    if (i < s.size()) out += kReplacement;
    return engine::TextWrap::Encode(out);
}

}  // namespace

std::vector<uint8_t> TextCodec::GetBytes(std::string_view text, TextEncoding encoding) {
    std::vector<uint8_t> out;
    switch (encoding) {
        case TextEncoding::UTF8: {
            // Decoding and encoding again is what replaces malformed bytes; copying the text
            // straight through would keep them.
            const std::string clean = engine::TextWrap::Encode(CodePoints(text));
            out.assign(clean.begin(), clean.end());
            break;
        }
        case TextEncoding::ASCII:
            // Works per character, not per byte: a two-byte "é" yields one '?'. A malformed byte
            // also yields '?', since U+FFFD is above the ASCII range.
            for (char32_t c : CodePoints(text)) out.push_back(c < 0x80 ? static_cast<uint8_t>(c) : '?');
            break;
        case TextEncoding::Unicode:
        case TextEncoding::BigEndianUnicode: {
            bool be = encoding == TextEncoding::BigEndianUnicode;
            for (char32_t c : CodePoints(text)) {
                if (c < 0x10000) {
                    PutUnit16(out, static_cast<uint16_t>(c), be);
                } else {
                    // The reverse of the pairing in DecodeUtf16: 1F600 less 10000 is F600, whose
                    // top bits 3D give D83D and low bits 200 give DE00.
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
            return engine::TextWrap::Encode(
                CodePoints({reinterpret_cast<const char*>(bytes.data()), bytes.size()}));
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
    // Must be tested before the UTF-16 mark, which is a prefix of this one; otherwise UTF-32 input
    // would be decoded as UTF-16.
    if (starts({0xFF, 0xFE, 0x00, 0x00})) return GetString(bytes.subspan(4), TextEncoding::UTF32);
    if (starts({0xFF, 0xFE})) return GetString(bytes.subspan(2), TextEncoding::Unicode);
    if (starts({0xFE, 0xFF})) return GetString(bytes.subspan(2), TextEncoding::BigEndianUnicode);
    return GetString(bytes, TextEncoding::UTF8);
}
