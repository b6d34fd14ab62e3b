/*
 * Converts between raw bytes and %XX escapes. Escaping goes byte by byte and needs no knowledge of
 * characters, while unescaping collects each unbroken run of escapes and checks it as UTF-8, since
 * one character can span several of them. Bytes that fail the check go out as the escapes they
 * came from, so decoding adds only whole characters.
 */
#include "engine/data/Uri.h"

#include <cstdint>
#include <vector>

namespace engine {
namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Needs two characters after the '%', so "%4" at the end of the text is not an escape.
bool IsEscape(std::string_view text, size_t i) {
    return i + 2 < text.size() && text[i] == '%' && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0;
}

// Length of the valid UTF-8 sequence starting at bytes[i], or 0.
size_t Utf8Length(const std::vector<std::uint8_t>& bytes, size_t i) {
    std::uint8_t lead = bytes[i];
    size_t length;
    std::uint8_t low = 0x80, high = 0xBF;  // range of the second byte
    if (lead < 0x80) return 1;
    // 0xC0 and 0xC1 could only begin overlong forms, so they fall through to the 0 below.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
        return 0;
    }
    // A sequence cut short by the end of the run is refused: "%E2%82" lacks its third byte.
    if (i + length > bytes.size()) return 0;
    if (bytes[i + 1] < low || bytes[i + 1] > high) return 0;
    for (size_t k = 2; k < length; ++k)
        if (bytes[i + k] < 0x80 || bytes[i + k] > 0xBF) return 0;
    return length;
}

}  // namespace

std::string Uri::EscapeDataString(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            // High four bits first: byte 0xC3 becomes "%C3".
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string Uri::UnescapeDataString(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (!IsEscape(text, i)) {
            out += text[i++];
            continue;
        }
        // Decode the whole run of escapes, then keep only bytes that make whole characters.
        size_t start = i;
        std::vector<std::uint8_t> bytes;
        while (IsEscape(text, i)) {
            bytes.push_back(static_cast<std::uint8_t>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 3;
        }
        for (size_t b = 0; b < bytes.size();) {
            size_t length = Utf8Length(bytes, b);
            if (length == 0) {
                // Each byte came from three characters, so byte b was written at start + 3 * b;
                // copying from text keeps the case of its hex digits. Only one byte is passed
                // over, so in "%FF%41" the second still decodes and the result is "%FFA".
                out.append(text.substr(start + 3 * b, 3));
                ++b;
                continue;
            }
            for (size_t k = 0; k < length; ++k) out += static_cast<char>(bytes[b + k]);
            b += length;
        }
    }
    return out;
}

}  // namespace engine
