/*
 * Checks PNG decoding, encoding and texture loading, mostly against files put together here byte
 * by byte. The builders stack up: pixels become scanlines, scanlines a zlib stream, and the stream
 * a chunk between header and end, each chunk with its own checksum. The parameterised suites then
 * cover colour types, size limits and damaged files, the last also using samples from the data
 * directory beside this source. Where messages matter, a LogCapture has to exist before the call
 * that logs them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/world/PngCodec.h"
#include "engine/world/Texture2D.h"

using namespace engine;

namespace {

using Bytes = std::vector<uint8_t>;

// Files that once hung the game, cost it gigabytes or were taken for pictures.
Bytes ReadData(const std::string& name) {
    // The path comes from __FILE__, so the source tree must be present where the tests run. Binary
    // mode keeps line-end bytes from being translated on platforms that do so. A file that cannot
    // be opened fails the check and yields no bytes.
    std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "data" / name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A PNG writer of the test's own (stored deflate blocks, no library), so that broken files can be built
// byte by byte and the decoder is checked against something other than itself.
uint32_t Crc(const Bytes& data, size_t from = 0) {
    // The checksum starts with all bits set and is inverted at the end, as PNG requires.
    uint32_t c = 0xffffffffu;
    for (size_t i = from; i < data.size(); ++i) {
        c ^= data[i];
        // 0 - (c & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
        // mixed in only for a set bit.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return c ^ 0xffffffffu;
}

// Most significant byte first, as PNG fields and the zlib checksum want it: 0x01020304 is written
// as 1, 2, 3, 4.
void PutU32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The length counts the data alone, while the checksum covers type and data but not the length. A
// chunk is thus its data plus 12 bytes, which the tests that cut or alter files at fixed offsets
// rely on.
Bytes Chunk(const std::string& type, const Bytes& data) {
    Bytes out;
    PutU32(out, static_cast<uint32_t>(data.size()));
    Bytes body(type.begin(), type.end());
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    PutU32(out, Crc(body));
    return out;
}

// Wraps the data in stored blocks without compressing it. Two header bytes, five bytes per block
// and four of checksum surround the data, so 18 bytes become 29.
Bytes Zlib(const Bytes& raw) {
    Bytes out{0x78, 0x01};
    size_t pos = 0;
    // The loop runs at least once, so empty input still gets the final block a deflate stream
    // needs.
    do {
        // A stored block keeps its length in 16 bits, so longer data is split at 65535 bytes.
        const size_t n = std::min<size_t>(raw.size() - pos, 65535);
        const bool last = pos + n == raw.size();
        out.push_back(last ? 1 : 0);
        // Length and then its complement, both low byte first, unlike the PNG fields: 18 gives 12
        // 00 ED FF in hex.
        out.push_back(static_cast<uint8_t>(n));
        out.push_back(static_cast<uint8_t>(n >> 8));
        out.push_back(static_cast<uint8_t>(~n));
        out.push_back(static_cast<uint8_t>(~n >> 8));
        out.insert(out.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
    } while (pos < raw.size());
    // Adler-32 of the uncompressed bytes: a is 1 plus their sum, b the sum of every a along the
    // way, both modulo 65521.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutU32(out, (b << 16) | a);
    return out;
}

Bytes Ihdr(uint32_t width, uint32_t height, int depth, int colourType, int interlace = 0) {
    Bytes d;
    PutU32(d, width);
    PutU32(d, height);
    // The two zeros are the compression and filter methods, the only ones PNG defines. With 13
    // data bytes the whole chunk takes 25, so the chunk after it starts at byte 33 of the file.
    d.insert(d.end(), {static_cast<uint8_t>(depth), static_cast<uint8_t>(colourType), 0, 0,
                       static_cast<uint8_t>(interlace)});
    return Chunk("IHDR", d);
}

const Bytes kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// `rows` are the scanlines as stored, each with its filter byte.
Bytes Png(const Bytes& header, const Bytes& rows, const std::vector<Bytes>& before = {}) {
    // The extra chunks go between header and pixel data, because PLTE and tRNS must come before
    // IDAT.
    Bytes out = kSignature;
    out.insert(out.end(), header.begin(), header.end());
    for (const Bytes& c : before) out.insert(out.end(), c.begin(), c.end());
    const Bytes idat = Chunk("IDAT", Zlib(rows));
    out.insert(out.end(), idat.begin(), idat.end());
    const Bytes end = Chunk("IEND", {});
    out.insert(out.end(), end.begin(), end.end());
    return out;
}

// An 8-bit RGBA picture, every pixel different.
Bytes Gradient(int width, int height) {
    // The casts wrap, so x = 7 stores 280 as 24. Red first repeats at column 32, so a shifted or
    // swapped column shows up in the small pictures compared below.
    Bytes rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rgba.insert(rgba.end(), {static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 50),
                                     static_cast<uint8_t>(x * y + 7), static_cast<uint8_t>(255 - x - y)});
    return rgba;
}

// Puts filter byte 0, meaning unfiltered, in front of each row of width * 4 bytes. A 2 x 2 picture
// gives 2 * (1 + 8) = 18 bytes.
Bytes Scanlines(const Bytes& rgba, int width, int height) {
    Bytes rows;
    for (int y = 0; y < height; ++y) {
        rows.push_back(0);
        rows.insert(rows.end(), rgba.begin() + y * width * 4, rgba.begin() + (y + 1) * width * 4);
    }
    return rows;
}

// The seven passes of the interlaced layout, each a small picture of its own.
Bytes InterlacedScanlines(const Bytes& rgba, int width, int height) {
    // Each entry is first column, first row, column step and row step.
    constexpr std::array<std::array<int, 4>, 7> kPasses{
        {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};
    Bytes rows;
    for (const auto& [x0, y0, dx, dy] : kPasses) {
        // A pass without pixels has no bytes at all, not even filter bytes. Without this check a
        // picture one pixel wide would get stray filter bytes from the passes that start at column
        // 4, 2 or 1.
        if (x0 >= width || y0 >= height) continue;
        for (int y = y0; y < height; y += dy) {
            rows.push_back(0);
            for (int x = x0; x < width; x += dx)
                rows.insert(rows.end(), rgba.begin() + (y * width + x) * 4,
                            rgba.begin() + (y * width + x + 1) * 4);
        }
    }
    return rows;
}

// At 2 x 2 the file is 86 bytes: signature 8, header 25, pixel data 41 and end 12. The damaged
// files below are cut and altered by these offsets, so a change of layout here moves their damage
// elsewhere.
Bytes ValidPng(int width, int height) {
    return Png(Ihdr(width, height, 8, 6), Scanlines(Gradient(width, height), width, height));
}

// One picture as stored and the pixels it must become. Each row in `rows` carries its own filter
// byte, so two rows of one RGB pixel take eight bytes.
struct ColourCase {
    const char* name;
    int width, height, depth, colourType;
    Bytes rows;
    std::vector<Bytes> before;  // PLTE, tRNS
    Bytes expected;             // RGBA, top row first
};

class PngColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(PngColourTest, DecodesToEightBitRgba) {
    const ColourCase& c = GetParam();
    LogCapture log;
    auto image =
        PngCodec::Decode(Png(Ihdr(c.width, c.height, c.depth, c.colourType), c.rows, c.before), c.name);
    ASSERT_TRUE(image) << log.Entries().size();
    EXPECT_EQ(image->width, c.width);
    EXPECT_EQ(image->height, c.height);
    EXPECT_EQ(image->rgba, c.expected);
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

// The 16-bit samples have two equal bytes, so dropping the low byte and dividing by 257 agree:
// 0x8080 gives 128 either way. A tRNS key makes the matching pixel transparent but keeps its
// colour, and it is stored in 16 bits per sample even for 8-bit pictures. For palettes tRNS may be
// shorter than PLTE; index 2 has no entry there and stays opaque.
INSTANTIATE_TEST_SUITE_P(
    EveryColourType, PngColourTest,
    ::testing::Values(
        // 1-bit gray, the row packed in one byte: white, black, white.
        ColourCase{
            "gray1", 3, 1, 1, 0, {0, 0b10100000}, {}, {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255}},
        ColourCase{"gray8_transparent_key",
                   2,
                   1,
                   8,
                   0,
                   {0, 0x00, 0x80},
                   {Chunk("tRNS", {0, 0})},
                   {0, 0, 0, 0, 128, 128, 128, 255}},
        ColourCase{
            "gray16", 2, 1, 16, 0, {0, 0xff, 0xff, 0x80, 0x80}, {}, {255, 255, 255, 255, 128, 128, 128, 255}},
        ColourCase{"gray_alpha8", 1, 1, 8, 4, {0, 0x40, 0x80}, {}, {64, 64, 64, 128}},
        ColourCase{"rgb8", 1, 2, 8, 2, {0, 1, 2, 3, 0, 4, 5, 6}, {}, {1, 2, 3, 255, 4, 5, 6, 255}},
        ColourCase{"rgb8_transparent_key",
                   2,
                   1,
                   8,
                   2,
                   {0, 1, 2, 3, 9, 9, 9},
                   {Chunk("tRNS", {0, 1, 0, 2, 0, 3})},
                   {1, 2, 3, 0, 9, 9, 9, 255}},
        ColourCase{"rgb16", 1, 1, 16, 2, {0, 0xff, 0xff, 0x00, 0x00, 0x40, 0x40}, {}, {255, 0, 64, 255}},
        ColourCase{"rgba8", 1, 1, 8, 6, {0, 10, 20, 30, 40}, {}, {10, 20, 30, 40}},
        ColourCase{
            "rgba16", 1, 1, 16, 6, {0, 0x80, 0x80, 0x40, 0x40, 0, 0, 0xff, 0xff}, {}, {128, 64, 0, 255}},
        // 2-bit indices 0, 1, 2 into red, green, blue; the first two with alpha of their own.
        ColourCase{"palette2_alpha",
                   3,
                   1,
                   2,
                   3,
                   {0, 0b00011000},
                   {Chunk("PLTE", {255, 0, 0, 0, 255, 0, 0, 0, 255}), Chunk("tRNS", {0x00, 0x80})},
                   {255, 0, 0, 0, 0, 255, 0, 128, 0, 0, 255, 255}},
        ColourCase{"palette8",
                   2,
                   1,
                   8,
                   3,
                   {0, 1, 0},
                   {Chunk("PLTE", {1, 2, 3, 4, 5, 6})},
                   {4, 5, 6, 255, 1, 2, 3, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PngCodecTest, InterlacedPicturesDecodeAsTheirPlainForm) {
    // Sizes of 1 leave several passes empty, 8 x 8 fills the repeating pattern exactly once, and
    // the others end part of the way through it.
    for (auto [w, h] : {std::pair{1, 1}, std::pair{1, 9}, std::pair{9, 1}, std::pair{2, 2}, std::pair{5, 5},
                        std::pair{9, 3}, std::pair{8, 8}, std::pair{13, 17}}) {
        const Bytes rgba = Gradient(w, h);
        auto image =
            PngCodec::Decode(Png(Ihdr(w, h, 8, 6, 1), InterlacedScanlines(rgba, w, h)), "interlaced");
        ASSERT_TRUE(image) << w << "x" << h;
        EXPECT_EQ(image->rgba, rgba) << w << "x" << h;
    }
}

TEST(PngCodecTest, EncodedPicturesDecodeToTheSamePixels) {
    const Bytes rgba = Gradient(7, 5);
    const Bytes png = PngCodec::Encode(7, 5, rgba, "gradient");
    // Must stop the test if it fails, since the comparison below reads as many bytes of png as the
    // signature has.
    ASSERT_GT(png.size(), kSignature.size());
    EXPECT_TRUE(std::equal(kSignature.begin(), kSignature.end(), png.begin()));
    auto image = PngCodec::Decode(png, "gradient");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 7);
    EXPECT_EQ(image->height, 5);
    EXPECT_EQ(image->rgba, rgba);

    LogCapture log;
    // 28 bytes are a single row, where 7 x 5 pixels need 140. A refused encode returns no bytes
    // and logs the name with the size.
    EXPECT_TRUE(PngCodec::Encode(7, 5, Bytes(7 * 4), "short").empty());
    EXPECT_TRUE(PngCodec::Encode(0, 5, {}, "empty").empty());
    EXPECT_TRUE(log.Contains(LogType::Error, "short: cannot write a PNG of 7 x 5"));
    EXPECT_TRUE(log.Contains(LogType::Error, "empty: cannot write a PNG of 0 x 5"));
}

TEST(PngCodecTest, TheHeaderGivesTheSizeWithoutDecoding) {
    // The pixel data is junk: only a decode can tell.
    Bytes png = kSignature;
    // Chunk gives the junk a correct checksum, so the fault lies in the compressed data alone and
    // shows only when that is unpacked.
    for (const Bytes& c : {Ihdr(7, 3, 8, 2), Chunk("IDAT", {1, 2, 3}), Chunk("IEND", {})})
        png.insert(png.end(), c.begin(), c.end());
    auto header = PngCodec::ReadHeader(png, "junk data");
    ASSERT_TRUE(header);
    EXPECT_EQ(header->width, 7);
    EXPECT_EQ(header->height, 3);

    LogCapture log;
    EXPECT_FALSE(PngCodec::Decode(png, "junk data"));
    EXPECT_TRUE(log.Contains(LogType::Error, "junk data: broken PNG"));
}

struct LimitCase {
    const char* name;
    // Empty braces take the default limits; otherwise the numbers are the largest width, height
    // and pixel count.
    PngLimits limits;
    int width, height;
    bool accepted;
};

class PngLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(PngLimitTest, SizesOverTheLimitsAreRefusedBeforeDecoding) {
    const LimitCase& c = GetParam();
    // Only the header is real: a refusal must come before the missing pixels are noticed.
    Bytes header = kSignature;
    const Bytes ihdr = Ihdr(c.width, c.height, 8, 6);
    header.insert(header.end(), ihdr.begin(), ihdr.end());
    LogCapture log;
    // These 33 bytes are signature and header only, so the accepted cases also show that
    // ReadHeader asks for nothing beyond them.
    EXPECT_EQ(PngCodec::ReadHeader(header, c.name, c.limits).has_value(), c.accepted);
    // Checks the reason as well, so a refusal for some other fault does not pass as a limit.
    EXPECT_EQ(log.Contains(LogType::Error, "picture too large"), !c.accepted);
    // Widened before multiplying, because 60000 * 60000 is 3.6 billion and does not fit in an int.
    if (c.width * static_cast<int64_t>(c.height) > 1 << 20) return;  // too big to build the pixels
    Texture2D texture;
    texture.name = c.name;
    EXPECT_EQ(texture.LoadImage(ValidPng(c.width, c.height), c.limits), c.accepted);
    // The texture had no size before the load, so a refusal has to leave its width at 0.
    EXPECT_EQ(texture.Width(), c.accepted ? c.width : 0);
}

// Each case is meant to break one limit. 9 x 2 is only 18 pixels, far below 1000, so just the
// width of 8 can refuse it. The pixel limit is inclusive: 10 x 5 = 50 passes and 10 x 6 = 60 does
// not.
INSTANTIATE_TEST_SUITE_P(WidthHeightAndPixels, PngLimitTest,
                         ::testing::Values(LimitCase{"widest", {}, PngLimits::kMaxWidth, 1, true},
                                           LimitCase{"too_wide", {}, PngLimits::kMaxWidth + 1, 1, false},
                                           LimitCase{"too_high", {}, 1, PngLimits::kMaxHeight + 1, false},
                                           // Each side is allowed, their product is not.
                                           LimitCase{"too_many_pixels", {}, 6000, 6000, false},
                                           LimitCase{"square_60000", {}, 60000, 60000, false},
                                           LimitCase{"caller_width", {8, 100, 1000}, 9, 2, false},
                                           LimitCase{"caller_pixels_at_cap", {100, 100, 50}, 10, 5, true},
                                           LimitCase{"caller_pixels_over", {100, 100, 50}, 10, 6, false}),
                         [](const auto& info) { return std::string(info.param.name); });

Bytes WithIhdrByte(size_t offset, uint8_t value) {
    Bytes png = ValidPng(2, 2);
    // Skips the 8 signature bytes and the 8 of chunk length and type. Offsets 0 to 3 are the
    // width, 4 to 7 the height, 8 the bit depth and 12 the interlace method, so offset 3 with
    // value 0 turns a width of 2 into 0.
    png[8 + 8 + offset] = value;
    // Fix the checksum so only the field is wrong.
    Bytes body(png.begin() + 12, png.begin() + 29);
    // Bytes 12 to 28 are the chunk type and its 13 data bytes, and the checksum follows at 29,
    // high byte first.
    uint32_t crc = Crc(body);
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    return png;
}

Bytes Cut(Bytes bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

// Joins parts in exactly the order given, for files whose chunks are misplaced or left out and
// which Png cannot build.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// `error` is only a fragment that some logged error has to contain.
struct BrokenCase {
    const char* name;
    Bytes bytes;
    const char* error;
};

class PngBrokenTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(PngBrokenTest, IsRefusedWithAClearErrorAndTheTextureKept) {
    const BrokenCase& c = GetParam();
    // The texture starts with a size and a pixel of its own, so a load that changed it before
    // failing would be noticed.
    Texture2D texture(2, 1);
    texture.name = c.name;
    texture.SetPixel32(1, 0, {9, 8, 7, 6});
    // Read after SetPixel32, so that only a change made by the load can alter it.
    const uint64_t revision = texture.Revision();
    LogCapture log;
    EXPECT_FALSE(texture.LoadImage(c.bytes));
    // The message has to name the call and the texture, so the culprit can be found among many
    // pictures.
    EXPECT_TRUE(log.Contains(LogType::Error, std::string("LoadImage ") + c.name + ": ")) << c.name;
    EXPECT_TRUE(log.Contains(LogType::Error, c.error))
        << (log.Entries().empty() ? "" : log.Entries()[0].message);
    EXPECT_EQ(texture.Width(), 2);
    EXPECT_EQ(texture.GetPixel32(1, 0), Color32(9, 8, 7, 6));
    EXPECT_EQ(texture.Revision(), revision);
    // Through FromPNG there is no earlier texture to keep, so the same bytes give null.
    EXPECT_EQ(Texture2D::FromPNG(c.name, c.bytes), nullptr);
}

// Two complete rows. Under a header that claims a height of 3 they leave the picture one row
// short.
const Bytes kGoodRows = Scanlines(Gradient(2, 2), 2, 2);

// The damaged headers made by WithIhdrByte have a matching checksum, so the field itself must be
// refused. Both cuts fall in the pixel chunk, which starts at byte 33: 60 bytes end inside its
// data, and 37 leave just its length without a type. In the bad_filter case the row starts with 9,
// while PNG knows filters 0 to 4.
INSTANTIATE_TEST_SUITE_P(
    HostileAndDamagedFiles, PngBrokenTest,
    ::testing::Values(
        // Hung the game: a text chunk claims 2 GB of an 88-byte file.
        BrokenCase{"chunk_past_end", ReadData("png-chunk-past-end.png"),
                   "claims 2147483647 bytes, past the end"},
        // Cost 15.8 GB and 44 s a load.
        BrokenCase{"huge_header", ReadData("png-huge-header.png"),
                   "60000 x 60000 pixels, the limit is 8192 x 8192"},
        // Other formats were taken as pictures (the SVG one leaked).
        BrokenCase{"svg", ReadData("picture.svg"), "not an image (only PNG is read"},
        BrokenCase{"gif", ReadData("picture.gif"), "not an image (only PNG is read"},
        BrokenCase{"bmp", ReadData("picture.bmp"), "not an image (only PNG is read"},
        BrokenCase{"signature_only", kSignature, "the file ends inside its header"},
        BrokenCase{"no_header_first", Concat({kSignature, Chunk("IEND", {}), Ihdr(2, 2, 8, 6)}),
                   "the first chunk is not the header"},
        BrokenCase{"header_checksum",
                   [] {
                       Bytes b = ValidPng(2, 2);
                       // Byte 17 belongs to the width, which becomes 65538. The expected error is
                       // still the checksum, so that has to be checked before the size limits.
                       b[17] ^= 1;
                       return b;
                   }(),
                   "the header's checksum does not match"},
        BrokenCase{"zero_width", WithIhdrByte(3, 0), "the size 0 x 2 is out of range"},
        BrokenCase{"rgb_of_4_bits", WithIhdrByte(8, 4), "colour type 6 with bit depth 4"},
        BrokenCase{"unknown_interlace", WithIhdrByte(12, 2), "interlace 2"},
        // A download cut off inside its pixel data.
        BrokenCase{"cut_in_data", Cut(ValidPng(2, 2), 60), "past the end of the file (60 bytes)"},
        BrokenCase{"cut_in_chunk_header", Cut(ValidPng(2, 2), 37),
                   "the file ends inside the chunk at byte 33"},
        BrokenCase{"data_checksum",
                   [] {
                       Bytes b = ValidPng(2, 2);
                       // The end chunk takes the last 12 bytes, so the byte before it is the last
                       // of the data chunk's checksum: index 73 of 86.
                       b[b.size() - 12 - 1] ^= 1;  // the data chunk's checksum
                       return b;
                   }(),
                   "CRC error"},
        BrokenCase{"not_deflate", Concat({kSignature, Ihdr(2, 2, 8, 6), Chunk("IDAT", Bytes(20, 0xAB))}),
                   "broken PNG: "},
        BrokenCase{"too_few_rows", Png(Ihdr(2, 3, 8, 6), kGoodRows),
                   "the picture data ends before its last row"},
        // Only the first passes of an interlaced picture: every row was seen, not every pixel.
        BrokenCase{"interlaced_passes_missing",
                   [] {
                       // The 5 x 5 picture takes 111 bytes in this layout, and the 55 kept end
                       // inside the sixth pass. Png computes its checksums over the shortened
                       // data, so only the missing pixels can give the fault away.
                       const Bytes rows = InterlacedScanlines(Gradient(5, 5), 5, 5);
                       return Png(Ihdr(5, 5, 8, 6, 1), Bytes(rows.begin(), rows.begin() + rows.size() / 2));
                   }(),
                   "the picture data ends before its last row"},
        BrokenCase{"no_data", Concat({kSignature, Ihdr(2, 2, 8, 6), Chunk("IEND", {})}), "broken PNG: "},
        BrokenCase{"bad_filter", Png(Ihdr(1, 1, 8, 6), {9, 1, 2, 3, 4}), "broken PNG: "},
        BrokenCase{"palette_missing", Png(Ihdr(1, 1, 8, 3), {0, 0}), "broken PNG: "},
        BrokenCase{"unknown_critical_chunk", Png(Ihdr(2, 2, 8, 6), kGoodRows, {Chunk("ABCD", {1})}), "ABCD"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PngCodecTest, AncillaryChunksAndTrailingBytesDoNotStopAPicture) {
    // Text, a colour profile that is junk, a chunk of our own and bytes after the end.
    const Bytes rgba = Gradient(3, 2);
    // A lower-case first letter marks a chunk that decoders may skip, so abCd is passed over here
    // while ABCD is refused among the damaged files.
    Bytes png =
        Png(Ihdr(3, 2, 8, 6), Scanlines(rgba, 3, 2),
            {Chunk("tEXt", {'C', 0, 'h', 'i'}), Chunk("iCCP", {'p', 0, 0, 1, 2, 3}), Chunk("abCd", {1, 2})});
    png.insert(png.end(), {1, 2, 3, 4, 5});
    LogCapture log;
    auto image = PngCodec::Decode(png, "extras");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->rgba, rgba);
    EXPECT_EQ(log.Count(LogType::Error), 0u);

    // A whole picture whose end chunk was lost still draws.
    png = Concat({kSignature, Ihdr(3, 2, 8, 6), Chunk("IDAT", Zlib(Scanlines(rgba, 3, 2)))});
    // Only the result is checked from here on, not the log, so this test leaves open whether the
    // lost end is reported.
    image = PngCodec::Decode(png, "no end");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->rgba, rgba);
}

// Deflate with fixed codes: the row's bytes as literals, then `copies` copies of 258 zero bytes, a
// thousand-fold expansion of the compressed data.
Bytes InflatesFar(const Bytes& row, uint32_t copies) {
    // `row` must end in a zero byte, because the copies repeat the last byte written. `bits`
    // collects the output and `used` counts how many of its bits are filled, from 0 to 7 between
    // calls.
    Bytes out{0x78, 0x01};
    uint32_t bits = 0;
    int used = 0;
    auto put = [&](uint32_t value, int count) {  // least significant bit first
        for (int i = 0; i < count; ++i) {
            bits |= ((value >> i) & 1u) << used;
            if (++used == 8) {
                out.push_back(static_cast<uint8_t>(bits));
                bits = 0;
                used = 0;
            }
        }
    };
    auto code = [&](uint32_t value, int count) {  // Huffman codes go most significant bit first
        // Sends the bits singly from the top, since put alone would write the code in reverse:
        // 0xC5 goes out as 1, 1, 0, 0, 0, 1, 0, 1.
        for (int i = count - 1; i >= 0; --i) put((value >> i) & 1u, 1);
    };
    put(1, 1);  // the last block
    put(1, 2);  // fixed codes
    // In the fixed code, values below 144 take 8 bits counted from 0x30, and the rest take 9 bits
    // from 0x190. Byte 10 becomes 0x3A.
    for (uint8_t byte : row) byte < 144 ? code(0x30 + byte, 8) : code(0x190 + byte - 144, 9);
    // Each round costs 13 bits and stands for 258 bytes, so 250,000 rounds are about 406 KB that
    // unpack to 64.5 million bytes.
    for (uint32_t i = 0; i < copies; ++i) {
        code(0xC5, 8);  // length 258
        code(0, 5);     // distance 1
    }
    code(0, 7);  // end of block
    // The last byte is rarely full; its unused high bits stay zero.
    if (used) out.push_back(static_cast<uint8_t>(bits));
    uint32_t a = 1, b = 0;
    for (uint8_t byte : row) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    // Each zero adds the unchanged a to b once, so the whole run is added in one multiplication.
    // It is done in 64 bits because 61 * 258 * 250,000 is already 3.9 billion, close to the limit
    // of 32.
    b = static_cast<uint32_t>((b + uint64_t{a} * 258 * copies) % 65521);  // zeros leave `a` as it is
    PutU32(out, (b << 16) | a);
    return out;
}

TEST(PngCodecTest, CompressedPaddingAfterThePictureIsIgnored) {
    // 400 KB that would inflate to 64 MB behind a one-pixel picture: only the picture is read.
    const Bytes png = Concat({kSignature, Ihdr(1, 1, 8, 6),
                              Chunk("IDAT", InflatesFar({0, 10, 20, 30, 0}, 250'000)), Chunk("IEND", {})});
    auto image = PngCodec::Decode(png, "padded");
    ASSERT_TRUE(image);
    // The alpha is 0 because it is the last byte of the row, the one InflatesFar repeats.
    EXPECT_EQ(image->rgba, (Bytes{10, 20, 30, 0}));
}

TEST(PngCodecTest, TextureRowsRunBottomUpFromTheFile) {
    // Top row red, bottom row blue in the file.
    const Bytes png = Png(Ihdr(1, 2, 8, 2), {0, 255, 0, 0, 0, 0, 0, 255});
    auto texture = Texture2D::FromPNG("rows", png);
    ASSERT_TRUE(texture);
    // Row 0 of a texture is the bottom one, so the file's first row is found at y = 1. The RGB
    // file has no alpha, and its pixels come out opaque.
    EXPECT_EQ(texture->GetPixel32(0, 1), Color32(255, 0, 0, 255));
    EXPECT_EQ(texture->GetPixel32(0, 0), Color32(0, 0, 255, 255));
    // EncodeToPNG has to turn the rows back to top first, so its bytes equal an encode of the red
    // row followed by the blue one.
    EXPECT_EQ(texture->EncodeToPNG(), PngCodec::Encode(1, 2, Bytes{255, 0, 0, 255, 0, 0, 255, 255}, "rows"));
}

}  // namespace
