/*
 * Holds pixels in memory with the bottom row first, while PNG rows run top down, so rows are
 * flipped on the way in and out. A texture made with deferred set knows its size but keeps the PNG
 * bytes in pending_; pixels_ is not valid until Decode has run. Methods that touch single pixels
 * or encode therefore call Decode first, and those that replace the whole picture drop pending_
 * instead. Reinitialize, LoadImage and FromPNG raise revision_ when the picture changes.
 */
#include "engine/world/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Debug.h"
#include "engine/world/PngCodec.h"

namespace engine {

RenderTexture* RenderTexture::active = nullptr;

namespace {
bool g_framesDrawn = false;

// Picture rows run top down; ours bottom up.
void CopyRowsFlipped(const PngImage& image, std::vector<Color32>& pixels) {
    // pixels must already hold width x height entries; both callers size it beforehand.
    const int w = image.width, h = image.height;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = image.rgba.data() + static_cast<size_t>(y) * w * 4;
        Color32* dst = pixels.data() + static_cast<size_t>(h - 1 - y) * w;
        for (int x = 0; x < w; ++x)
            dst[x] = Color32(row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]);
    }
}
}  // namespace

void Texture2D::SetFramesDrawn(bool drawn) {
    g_framesDrawn = drawn;
}

bool Texture2D::FramesDrawn() {
    return g_framesDrawn;
}

// Does its work once and is free afterwards. It is const so that reading methods can trigger it,
// and it leaves revision_ alone, as FromPNG already counted the picture.
void Texture2D::Decode() const {
    if (!pending_) return;
    // Taken out before decoding, so a broken picture is reported once and not tried again at each
    // read.
    const auto bytes = std::move(pending_);
    pending_.reset();
    // Filled before anything can fail, so that after an error the pixel accessors still find a
    // buffer of the right size.
    pixels_.assign(static_cast<size_t>(width_) * height_, Color32(0, 0, 0, 0));
    const std::string source = name.empty() ? std::string("Texture") : "Texture " + name;
    std::optional<PngImage> image = PngCodec::Decode(*bytes, source);
    if (!image) return;  // logged; the picture stays clear
    if (image->width != width_ || image->height != height_) {
        Debug::LogError(source + ": the picture's pixels do not match its header");
        return;
    }
    CopyRowsFlipped(*image, pixels_);
}

Texture2D::Texture2D(int width, int height, TextureFormat format) : format_(format) {
    Reinitialize(width, height);
}

bool Texture2D::Reinitialize(int width, int height) {
    // The product is taken in 64 bits to avoid overflow. 16384 x 16384 is exactly 1 << 28 and
    // still passes. A refused size leaves the texture as it was.
    if (width < 0 || height < 0 || static_cast<int64_t>(width) * height > (1 << 28)) {
        Debug::LogError("Texture size out of range: " + std::to_string(width) + "x" + std::to_string(height));
        return false;
    }
    // Bytes still waiting would otherwise be decoded later over the new pixels.
    pending_.reset();
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * height, Color32(0, 0, 0, 0));
    ++revision_;
    return true;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    if (width_ == 0 || height_ == 0) return {};
    Decode();
    if (wrapMode == TextureWrapMode::Repeat) {
        // The remainder of a negative number is negative, hence the second step: with width 4, x =
        // -1 gives -1, then 3, the last column.
        x = ((x % width_) + width_) % width_;
        y = ((y % height_) + height_) % height_;
    } else {
        x = std::clamp(x, 0, width_ - 1);
        y = std::clamp(y, 0, height_ - 1);
    }
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    if (width_ == 0 || height_ == 0) return Color::Clear();
    // Pixel centres lie at half positions, hence the 0.5: with width 4, u = 0.5 gives fx = 1.5, an
    // even blend of columns 1 and 2. floor is needed below zero: u = 0 gives -0.5, so column -1
    // with weight 0.5, where a plain cast would give column 0 and a negative weight.
    float fx = u * width_ - 0.5f, fy = v * height_ - 0.5f;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    Color a = Color::LerpUnclamped(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    Color b = Color::LerpUnclamped(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return Color::LerpUnclamped(a, b, ty);
}

void Texture2D::SetPixel32(int x, int y, Color32 c) {
    // Writes outside the texture are dropped, whereas reads there wrap or clamp.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Must come before the write: a deferred texture has no pixel buffer yet, and a later Decode
    // would overwrite the new pixel.
    Decode();
    pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

std::vector<Color32> Texture2D::GetPixels32(int x, int y, int w, int h) const {
    std::vector<Color32> out;
    if (w <= 0 || h <= 0) return out;
    out.reserve(static_cast<size_t>(w) * h);
    // Goes through GetPixel32, so a block reaching past the edge is filled by the wrap mode, not
    // cut short.
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) out.push_back(GetPixel32(x + i, y + j));
    return out;
}

void Texture2D::SetPixels32(std::vector<Color32> pixels) {
    const size_t size = static_cast<size_t>(width_) * height_;
    if (pixels.size() != size) {
        Debug::LogError("SetPixels32: " + std::to_string(pixels.size()) + " pixels for a texture of " +
                        std::to_string(size));
        return;
    }
    pending_.reset();  // every pixel is replaced
    pixels_ = std::move(pixels);
}

void Texture2D::SetPixels32(int x, int y, int w, int h, const std::vector<Color32>& block) {
    if (w < 0 || h < 0 || block.size() != static_cast<size_t>(w) * h) {
        Debug::LogError("SetPixels32: the block does not match its size");
        return;
    }
    // The block has the same bottom-up row order as the texture, and SetPixel32 clips what falls
    // outside.
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) SetPixel32(x + i, y + j, block[static_cast<size_t>(j) * w + i]);
}

bool Texture2D::LoadImage(const std::vector<uint8_t>& bytes, const PngLimits& limits) {
    const std::string source = name.empty() ? std::string("LoadImage") : "LoadImage " + name;
    if (bytes.empty()) {
        Debug::LogError(source + ": no bytes");
        return false;
    }
    // Decoded before the texture is touched, so a broken file leaves the old picture in place.
    std::optional<PngImage> image = PngCodec::Decode(bytes, source, limits);
    if (!image || !Reinitialize(image->width, image->height)) return false;
    CopyRowsFlipped(*image, pixels_);
    format_ = TextureFormat::RGBA32;
    ++revision_;
    return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    const std::string source = name.empty() ? std::string("EncodeToPNG") : "EncodeToPNG " + name;
    if (width_ == 0 || height_ == 0) {
        Debug::LogError(source + ": the texture is empty");
        return {};
    }
    Decode();
    std::vector<uint8_t> rgba(pixels_.size() * 4);
    for (int y = 0; y < height_; ++y) {
        // In a texture 3 rows high, PNG row 0 comes from row 2.
        const Color32* src = pixels_.data() + static_cast<size_t>(height_ - 1 - y) * width_;
        uint8_t* row = rgba.data() + static_cast<size_t>(y) * width_ * 4;
        for (int x = 0; x < width_; ++x) {
            row[4 * x] = src[x].r;
            row[4 * x + 1] = src[x].g;
            row[4 * x + 2] = src[x].b;
            row[4 * x + 3] = src[x].a;
        }
    }
    return PngCodec::Encode(width_, height_, rgba, source);
}

// With deferred set, only the header is checked here. Damage further on shows up at the first
// Decode, which logs it and leaves the picture transparent, so a non-null result does not prove
// that the file is whole.
std::shared_ptr<Texture2D> Texture2D::FromPNG(const std::string& name, const std::vector<uint8_t>& bytes,
                                              bool deferred) {
    auto t = std::make_shared<Texture2D>();
    t->name = name;
    if (!deferred) return t->LoadImage(bytes) ? t : nullptr;
    const std::string source = name.empty() ? std::string("LoadImage") : "LoadImage " + name;
    if (bytes.empty()) {
        Debug::LogError(source + ": no bytes");
        return nullptr;
    }
    std::optional<PngHeader> header = PngCodec::ReadHeader(bytes, source);
    if (!header) return nullptr;
    t->width_ = header->width;
    t->height_ = header->height;
    // Holds its own copy of the bytes, so the caller may free theirs before the decode.
    t->pending_ = std::make_shared<const std::vector<uint8_t>>(bytes);
    ++t->revision_;
    return t;
}

RenderTexture::RenderTexture(int width, int height, int depth) : depth_(depth), pixels_(width, height) {
    // Read back from the pixels and not from the arguments, so a size that Reinitialize refused is
    // not recorded here.
    width_ = pixels_.Width();
    height_ = pixels_.Height();
}

}  // namespace engine
