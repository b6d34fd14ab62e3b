/*
 * Checks text conversion in both directions against fixed byte sequences, then the replacement of
 * malformed input and the removal of a byte-order mark.
 */
#include "base/TextCodec.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCodec, EncodesAndDecodesEachEncoding) {
    const std::string text = "aé€😀";  // one, two, three and four UTF-8 bytes
    struct Case {
        TextEncoding encoding;
        std::vector<uint8_t> bytes;
        std::string decoded;
    };
    // ASCII puts one '?' per character, not per byte. In UTF-16 the emoji U+1F600 needs a pair:
    // 0x1F600 - 0x10000 = 0xF600, which splits into D83D and DE00.
    for (const Case& c :
         {Case{TextEncoding::UTF8, {0x61, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80}, text},
          Case{TextEncoding::ASCII, {'a', '?', '?', '?'}, "a???"},
          Case{TextEncoding::Unicode, {0x61, 0, 0xE9, 0, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE}, text},
          Case{TextEncoding::BigEndianUnicode, {0, 0x61, 0, 0xE9, 0x20, 0xAC, 0xD8, 0x3D, 0xDE, 0x00}, text},
          Case{TextEncoding::UTF32,
               {0x61, 0, 0, 0, 0xE9, 0, 0, 0, 0xAC, 0x20, 0, 0, 0, 0xF6, 0x01, 0},
               text}}) {
        EXPECT_EQ(TextCodec::GetBytes(text, c.encoding), c.bytes) << static_cast<int>(c.encoding);
        EXPECT_EQ(TextCodec::GetString(c.bytes, c.encoding), c.decoded) << static_cast<int>(c.encoding);
    }
}

TEST(TextCodec, MalformedInputBecomesReplacementCharacters) {
    const std::vector<uint8_t> badUtf8 = {'a', 0xFF, 0xC3, 'b', 0xED, 0xA0, 0x80};  // stray, cut, surrogate
    // FF gives one replacement, the cut C3 gives one and leaves 'b' intact, and the encoded
    // surrogate gives one for each of its three bytes.
    EXPECT_EQ(TextCodec::GetString(badUtf8, TextEncoding::UTF8), "a\uFFFD\uFFFDb\uFFFD\uFFFD\uFFFD");
    const std::vector<uint8_t> loneSurrogate = {0x00, 0xD8, 'x', 0, 'y'};  // and an odd last byte
    EXPECT_EQ(TextCodec::GetString(loneSurrogate, TextEncoding::Unicode), "\uFFFDx\uFFFD");
    EXPECT_EQ(TextCodec::GetStringDetectingBom(std::vector<uint8_t>{0xEF, 0xBB, 0xBF, 'o', 'k'}), "ok");
}

}  // namespace
