// Pictures: the header alone (what a texture reads before it decodes) and the whole decode, under
// the game's caps and under small ones; what decodes is written again.
#include "FuzzSupport.h"
#include "engine/world/PngCodec.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto bytes = fuzz::Bytes(data, size);
    (void)engine::PngCodec::ReadHeader(bytes, "fuzz");
    if (auto image = engine::PngCodec::Decode(bytes, "fuzz")) {
        if (image->rgba.size() != static_cast<size_t>(image->width) * image->height * 4) __builtin_trap();
        if (image->width <= 256 && image->height <= 256)
            (void)engine::PngCodec::Encode(image->width, image->height, image->rgba, "fuzz");
    }
    engine::PngLimits small;
    small.maxWidth = 64;
    small.maxHeight = 64;
    small.maxPixels = 1024;
    if (auto image = engine::PngCodec::Decode(bytes, "fuzz", small))
        if (image->width > 64 || image->height > 64 || int64_t{image->width} * image->height > 1024)
            __builtin_trap();
    return 0;
}
