#pragma once
// The one picture format the game reads and writes: PNG, through libpng.
//
//     auto header = PngCodec::ReadHeader(bytes, "Room/Art/Bg");   // size only, nothing decoded
//     auto image = PngCodec::Decode(bytes, "Room/Art/Bg");        // RGBA, rows top down
//
// Pictures come from files and downloads, so every size is capped before anything is allocated and
// broken data fails at once with a logged error naming the source; nothing is answered then.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

struct PngLimits {
    // The largest picture the game draws is a few thousand pixels a side; these leave room to grow
    // while keeping one decode near 128 MB.
    static constexpr int kMaxWidth = 8192;
    static constexpr int kMaxHeight = 8192;
    static constexpr int64_t kMaxPixels = int64_t{32} << 20;

    int maxWidth = kMaxWidth;
    int maxHeight = kMaxHeight;
    int64_t maxPixels = kMaxPixels;
};

struct PngHeader {
    int width = 0;
    int height = 0;
};

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // 4 bytes a pixel, the top row first
};

class PngCodec {
public:
    // Ancillary chunks (text, colour profiles) are skipped; a chunk libpng would still hold in memory
    // is refused past this size.
    static constexpr size_t kMaxChunkBytes = size_t{8} << 20;

    // Checks the signature and the header chunk and gives the size, within the limits.
    static std::optional<PngHeader> ReadHeader(std::span<const uint8_t> bytes, std::string_view source,
                                               const PngLimits& limits = {});
    // Any colour type, bit depth and interlacing, as 8-bit RGBA (opaque where the file has no alpha).
    static std::optional<PngImage> Decode(std::span<const uint8_t> bytes, std::string_view source,
                                          const PngLimits& limits = {});
    // 8-bit RGBA, rows top down; empty (logged) when the pixels do not match the size.
    static std::vector<uint8_t> Encode(int width, int height, std::span<const uint8_t> rgba,
                                       std::string_view source);
};

}  // namespace engine
