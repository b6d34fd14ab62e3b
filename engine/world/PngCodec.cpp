/*
 * Turns PNG bytes into top-down 8-bit RGBA and back. Decode takes the size from ReadHeader, lets
 * CheckChunks walk the file's structure, and only then allocates pixels and hands the whole buffer
 * to libpng's progressive reader, whose callbacks fill a PushState. A libpng error lands in
 * OnError, which stores its text in the handle's ErrorState and jumps back to the setjmp in
 * ReadAll or WriteRows; the public methods then log that text with the source name. Calls share no
 * state.
 */
#include "engine/world/PngCodec.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "engine/core/Debug.h"

namespace engine {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr uint32_t kMaxChunkLength = 0x7fffffffu;  // lengths and sizes are 31-bit in the format

// Big-endian, as PNG stores its numbers: 00 00 01 00 gives 256. The bytes are widened to unsigned
// first, since shifting a promoted int by 24 could run into the sign bit. The caller makes sure
// that four bytes are there.
uint32_t ReadU32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Bytes other than ASCII letters become '?', so a damaged name can still be logged. The comparison
// with IEND is unaffected, as that name is all letters.
std::string ChunkName(const uint8_t* p) {
    std::string name;
    for (int i = 0; i < 4; ++i) {
        char c = static_cast<char>(p[i]);
        name += (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? c : '?';
    }
    return name;
}

void Fail(std::string_view source, const std::string& what) {
    Debug::LogError(std::string(source) + ": " + what);
}

// Colour types are grey (0), RGB (2), palette (3), grey with alpha (4) and RGBA (6). Palette
// indices stop at 8 bits, and only the single-channel types may pack several pixels into a byte.
bool ValidDepth(int colourType, int depth) {
    switch (colourType) {
        case 0:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6:
            return depth == 8 || depth == 16;
        default:
            return false;
    }
}

// Every chunk must lie inside the bytes; a length running past the end is named as such, not taken for a
// picture cut short.
std::string CheckChunks(std::span<const uint8_t> bytes) {
    size_t pos = sizeof kSignature;
    while (pos < bytes.size()) {
        size_t left = bytes.size() - pos;
        if (left < 8) return "the file ends inside the chunk at byte " + std::to_string(pos);
        uint32_t length = ReadU32(bytes.data() + pos);
        std::string name = ChunkName(bytes.data() + pos + 4);
        // A chunk takes 12 bytes besides its data: length, name and checksum. Testing left < 12
        // first keeps left - 12 from wrapping round to a huge value.
        if (left < 12 || length > kMaxChunkLength || length > left - 12)
            return "the " + name + " chunk at byte " + std::to_string(pos) + " claims " +
                   std::to_string(length) + " bytes, past the end of the file (" +
                   std::to_string(bytes.size()) + " bytes)";
        // Bytes after the end chunk are ignored. A file without one also passes if its last chunk
        // ends exactly at the end of the bytes; Decode then relies on PushState::done.
        if (name == "IEND") break;
        // The header chunk at byte 8 has length 13, so the next one starts at 8 + 12 + 13 = 33.
        pos += 12 + size_t{length};
    }
    return {};
}

// A fixed buffer, so that recording an error needs no allocation, even when memory has run out.
// Longer messages are cut.
struct ErrorState {
    char message[256] = {};
};

// What the progressive reader fills: the buffer is sized from the header before decoding starts.
struct PushState {
    uint8_t* pixels = nullptr;
    size_t rowBytes = 0;
    uint32_t height = 0;
    int finalPass = 0;
    bool done = false;
};

struct WriteSink {
    std::vector<uint8_t>* out;
};

// libpng requires that this never returns. The message is copied before the jump, because the
// caller reads it only after libpng's frames are gone.
[[noreturn]] void OnError(png_structp png, png_const_charp message) {
    auto* state = static_cast<ErrorState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

// Warnings are about data libpng mended or skipped; the picture still decodes.
void OnWarning(png_structp, png_const_charp) {}

// Runs once the header and the chunks before the pixels are read, and sets up the conversions that
// bring the file's format to 4 bytes a pixel. A 4-bit palette picture without tRNS, for example,
// becomes RGB through its palette and then gets a filler byte of 255 as alpha.
void OnInfo(png_structp png, png_infop info) {
    auto* state = static_cast<PushState*>(png_get_progressive_ptr(png));
    const int colourType = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    const bool tRNS = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (tRNS) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_scale_16(png);
    // The palette type carries the colour bit too, so this applies to the two grey types alone.
    if ((colourType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    // With tRNS the alpha channel already comes from the file; a filler as well would make the row
    // too long.
    if ((colourType & PNG_COLOR_MASK_ALPHA) == 0 && !tRNS) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    // The call answers 7 passes for an interlaced picture and 1 otherwise, so the final pass is 6
    // or 0.
    state->finalPass = png_set_interlace_handling(png) - 1;
    png_read_update_info(png, info);
    // The buffer was sized from ReadHeader before libpng saw the file. A different row length or
    // height would make OnRow write outside it, so any mismatch ends the decode here. The check
    // must follow png_read_update_info, which makes the getters report the converted format.
    if (png_get_rowbytes(png, info) != state->rowBytes || png_get_bit_depth(png, info) != 8 ||
        png_get_image_height(png, info) != state->height)
        png_error(png, "the pixels do not convert to RGBA");
}

void OnRow(png_structp png, png_bytep row, png_uint_32 number, int pass) {
    auto* state = static_cast<PushState*>(png_get_progressive_ptr(png));
    if (number >= state->height) return;
    // Interlaced passes hand over partial rows (or none) to merge into what earlier passes gave.
    if (row) png_progressive_combine_row(png, state->pixels + state->rowBytes * number, row);
    // Tested even when row is null: in an interlaced picture of odd height the last row gets no
    // pixels in the final pass, yet its call still marks the end.
    if (pass == state->finalPass && number + 1 == state->height) state->done = true;
}

void OnWrite(png_structp png, png_bytep data, size_t count) {
    auto* sink = static_cast<WriteSink*>(png_get_io_ptr(png));
    bool full = false;
    try {
        sink->out->insert(sink->out->end(), data, data + count);
    } catch (const std::bad_alloc&) {
        // Only noted here and raised after the handler has ended, because png_error jumps away and
        // would leave the caught exception unfinished.
        full = true;
    }
    // Never leave libpng by an exception: its frames are C.
    if (full) png_error(png, "out of memory");
}

// The bytes go to memory, so there is nothing to flush. A null callback would make libpng fall
// back to its own flush, which takes the sink for a stdio file.
void OnFlush(png_structp) {}

// Owns libpng's structs outside the frames that setjmp returns to, so a jump never skips a destructor.
struct ReadHandle {
    // libpng keeps the address of this member, which is one reason the handle cannot be copied;
    // the other is that two copies would destroy the same structs.
    ErrorState error;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ReadHandle() {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
        if (png) info = png_create_info_struct(png);
    }
    ~ReadHandle() {
        // info is null when only the first creation succeeded, and the struct must still be freed.
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
    ReadHandle(const ReadHandle&) = delete;
    ReadHandle& operator=(const ReadHandle&) = delete;
};

struct WriteHandle {
    ErrorState error;
    png_structp png = nullptr;
    png_infop info = nullptr;
    WriteHandle() {
        png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
        if (png) info = png_create_info_struct(png);
    }
    ~WriteHandle() {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    }
    WriteHandle(const WriteHandle&) = delete;
    WriteHandle& operator=(const WriteHandle&) = delete;
};

// The progressive reader stops inflating once the last row is whole, so compressed data padded after the
// picture (a small file that would inflate to gigabytes) costs nothing.
bool ReadAll(ReadHandle& h, PushState* state, std::span<const uint8_t> bytes, const PngLimits& limits) {
    // setjmp returns 0 at first and 1 when OnError jumps back. Keep locals with destructors out of
    // this function, since the jump would skip them.
    if (setjmp(png_jmpbuf(h.png))) return false;
    png_set_progressive_read_fn(h.png, state, OnInfo, OnRow, nullptr);
    // The limits ReadHeader applied are given to libpng as well, in place of its own defaults.
    png_set_user_limits(h.png, static_cast<png_uint_32>(limits.maxWidth),
                        static_cast<png_uint_32>(limits.maxHeight));
    png_set_chunk_malloc_max(h.png, PngCodec::kMaxChunkBytes);
    // Only the pixels and their transparency are used; the rest is skipped unread.
    png_set_keep_unknown_chunks(h.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    // libpng only reads the bytes, whatever its pointer type says.
    png_process_data(h.png, h.info, const_cast<uint8_t*>(bytes.data()), bytes.size());
    return true;
}

// Has the same jump rule as ReadAll, which is why the row table and the sink belong to Encode. The
// order is fixed by libpng: output and header first, then the info, the rows and the end chunk.
bool WriteRows(WriteHandle& h, WriteSink* sink, int width, int height, png_bytepp rows) {
    if (setjmp(png_jmpbuf(h.png))) return false;
    png_set_write_fn(h.png, sink, OnWrite, OnFlush);
    png_set_IHDR(h.png, h.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(h.png, h.info);
    png_write_image(h.png, rows);
    png_write_end(h.png, nullptr);
    return true;
}

}  // namespace

std::optional<PngHeader> PngCodec::ReadHeader(std::span<const uint8_t> bytes, std::string_view source,
                                              const PngLimits& limits) {
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) {
        Fail(source, "not an image (only PNG is read, and this has no PNG signature)");
        return std::nullopt;
    }
    // The header chunk comes first: length 13, "IHDR", 13 bytes, CRC.
    const uint8_t* ihdr = bytes.data() + 8;
    // 8 bytes of signature and 25 of header chunk (4 length, 4 name, 13 data, 4 checksum): the
    // fixed offsets below need these 33 bytes.
    if (bytes.size() < 8 + 25) {
        Fail(source, "broken PNG: the file ends inside its header");
        return std::nullopt;
    }
    if (ReadU32(ihdr) != 13 || std::memcmp(ihdr + 4, "IHDR", 4) != 0) {
        Fail(source, "broken PNG: the first chunk is not the header");
        return std::nullopt;
    }
    // The checksum covers the name and the data, 4 + 13 = 17 bytes, but not the length; it is
    // stored right after them, at offset 21.
    if (crc32(0, ihdr + 4, 17) != ReadU32(ihdr + 21)) {
        Fail(source, "broken PNG: the header's checksum does not match");
        return std::nullopt;
    }
    const uint32_t width = ReadU32(ihdr + 8), height = ReadU32(ihdr + 12);
    const int depth = ihdr[16], colourType = ihdr[17];
    if (width == 0 || height == 0 || width > kMaxChunkLength || height > kMaxChunkLength) {
        Fail(source, "broken PNG: the size " + std::to_string(width) + " x " + std::to_string(height) +
                         " is out of range");
        return std::nullopt;
    }
    // Bytes 18 to 20 are compression, filter and interlace. The format defines only method 0 for
    // the first two, and 0 or 1 for interlace.
    if (!ValidDepth(colourType, depth) || ihdr[18] != 0 || ihdr[19] != 0 || ihdr[20] > 1) {
        Fail(source, "broken PNG: colour type " + std::to_string(colourType) + " with bit depth " +
                         std::to_string(depth) + " (compression " + std::to_string(ihdr[18]) + ", filter " +
                         std::to_string(ihdr[19]) + ", interlace " + std::to_string(ihdr[20]) +
                         ") is not a valid header");
        return std::nullopt;
    }
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (width > static_cast<uint32_t>(limits.maxWidth) || height > static_cast<uint32_t>(limits.maxHeight)) {
        Fail(source, "picture too large: " + size + " pixels, the limit is " +
                         std::to_string(limits.maxWidth) + " x " + std::to_string(limits.maxHeight));
        return std::nullopt;
    }
    // Computed in 64 bits, since two 31-bit sides overflow 32. The default side limits alone would
    // let 8192 x 8192 = 67,108,864 pixels through; the pixel cap of 33,554,432 refuses it.
    const int64_t pixels = int64_t{width} * height;
    if (pixels > limits.maxPixels) {
        Fail(source, "picture too large: " + size + " is " + std::to_string(pixels) +
                         " pixels, the limit is " + std::to_string(limits.maxPixels));
        return std::nullopt;
    }
    // Both sides fit in an int, as they were checked against the 31-bit maximum.
    return PngHeader{static_cast<int>(width), static_cast<int>(height)};
}

std::optional<PngImage> PngCodec::Decode(std::span<const uint8_t> bytes, std::string_view source,
                                         const PngLimits& limits) {
    auto header = ReadHeader(bytes, source, limits);
    if (!header) return std::nullopt;
    if (std::string broken = CheckChunks(bytes); !broken.empty()) {
        Fail(source, "broken PNG: " + broken);
        return std::nullopt;
    }
    ReadHandle h;
    if (!h.png || !h.info) {
        Fail(source, "cannot start the PNG decoder");
        return std::nullopt;
    }
    PngImage image;
    image.width = header->width;
    image.height = header->height;
    // Sized only after the limits held: at the default cap this is 33,554,432 x 4 = 134,217,728
    // bytes.
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    PushState state;
    state.pixels = image.rgba.data();
    state.rowBytes = static_cast<size_t>(image.width) * 4;
    state.height = static_cast<uint32_t>(image.height);
    if (!ReadAll(h, &state, bytes, limits)) {
        Fail(source, std::string("broken PNG: ") + h.error.message);
        return std::nullopt;
    }
    // The progressive reader treats missing data as data still to come, not as an error, so
    // ReadAll succeeds on a picture that stops early. Only the flag from OnRow tells the
    // difference.
    if (!state.done) {
        Fail(source, "broken PNG: the picture data ends before its last row");
        return std::nullopt;
    }
    return image;
}

std::vector<uint8_t> PngCodec::Encode(int width, int height, std::span<const uint8_t> rgba,
                                      std::string_view source) {
    std::vector<uint8_t> out;
    // The exact size matters, because the row pointers below are computed from width and height
    // alone: 2 x 2 needs 16 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        Fail(source, "cannot write a PNG of " + std::to_string(width) + " x " + std::to_string(height) +
                         " from " + std::to_string(rgba.size()) + " bytes of pixels");
        return out;
    }
    WriteHandle h;
    if (!h.png || !h.info) {
        Fail(source, "cannot start the PNG encoder");
        return out;
    }
    // libpng only reads the rows it is given, whatever its pointer types say.
    std::vector<png_bytep> rows(height);
    for (int y = 0; y < height; ++y)
        rows[y] = const_cast<uint8_t*>(rgba.data()) + static_cast<size_t>(width) * 4 * y;
    WriteSink sink{&out};
    if (!WriteRows(h, &sink, width, height, rows.data())) {
        Fail(source, std::string("cannot write a PNG: ") + h.error.message);
        // Drops whatever was written before the failure, so callers get either a whole file or
        // nothing.
        out.clear();
    }
    return out;
}

}  // namespace engine
