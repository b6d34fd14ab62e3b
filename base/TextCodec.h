#pragma once
// Text to bytes and back in the encodings the digest and file helpers accept. Text inside the program is
// UTF-8; the other encodings exist for files and digests that must match what another tool produced.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class TextEncoding { UTF8 = 0, ASCII = 1, Unicode = 2, BigEndianUnicode = 3, UTF32 = 4 };

class TextCodec {
public:
    // The platform's default text encoding.
    static constexpr TextEncoding Default = TextEncoding::UTF8;

    // The UTF-8 text in `encoding`, without a byte-order mark. Malformed UTF-8 becomes U+FFFD; characters
    // that ASCII cannot hold become '?'.
    static std::vector<uint8_t> GetBytes(std::string_view text, TextEncoding encoding = Default);
    // The bytes decoded from `encoding` into UTF-8; malformed sequences become U+FFFD.
    static std::string GetString(std::span<const uint8_t> bytes, TextEncoding encoding = Default);
    // Decodes by the byte-order mark (UTF-8, UTF-16 either order, UTF-32 little-endian), which is dropped;
    // UTF-8 when there is none.
    static std::string GetStringDetectingBom(std::span<const uint8_t> bytes);
};
