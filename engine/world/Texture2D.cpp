#include "engine/world/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Debug.h"
#include "engine/world/PngCodec.h"

namespace engine {

RenderTexture* RenderTexture::active = nullptr;

Texture2D::Texture2D(int width, int height, TextureFormat format) : format_(format) {
    Reinitialize(width, height);
}

bool Texture2D::Reinitialize(int width, int height) {
    if (width < 0 || height < 0 || static_cast<int64_t>(width) * height > (1 << 28)) {
        Debug::LogError("Texture size out of range: " + std::to_string(width) + "x" + std::to_string(height));
        return false;
    }
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * height, Color32(0, 0, 0, 0));
    ++revision_;
    return true;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    if (width_ == 0 || height_ == 0) return {};
    if (wrapMode == TextureWrapMode::Repeat) {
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
    float fx = u * width_ - 0.5f, fy = v * height_ - 0.5f;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    Color a = Color::LerpUnclamped(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    Color b = Color::LerpUnclamped(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return Color::LerpUnclamped(a, b, ty);
}

void Texture2D::SetPixel32(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

std::vector<Color32> Texture2D::GetPixels32(int x, int y, int w, int h) const {
    std::vector<Color32> out;
    if (w <= 0 || h <= 0) return out;
    out.reserve(static_cast<size_t>(w) * h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) out.push_back(GetPixel32(x + i, y + j));
    return out;
}

void Texture2D::SetPixels32(std::vector<Color32> pixels) {
    if (pixels.size() != pixels_.size()) {
        Debug::LogError("SetPixels32: " + std::to_string(pixels.size()) + " pixels for a texture of " +
                        std::to_string(pixels_.size()));
        return;
    }
    pixels_ = std::move(pixels);
}

void Texture2D::SetPixels32(int x, int y, int w, int h, const std::vector<Color32>& block) {
    if (w < 0 || h < 0 || block.size() != static_cast<size_t>(w) * h) {
        Debug::LogError("SetPixels32: the block does not match its size");
        return;
    }
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) SetPixel32(x + i, y + j, block[static_cast<size_t>(j) * w + i]);
}

bool Texture2D::LoadImage(const std::vector<uint8_t>& bytes, const PngLimits& limits) {
    const std::string source = name.empty() ? std::string("LoadImage") : "LoadImage " + name;
    if (bytes.empty()) {
        Debug::LogError(source + ": no bytes");
        return false;
    }
    std::optional<PngImage> image = PngCodec::Decode(bytes, source, limits);
    if (!image || !Reinitialize(image->width, image->height)) return false;
    // Picture rows run top down; ours bottom up.
    for (int y = 0; y < height_; ++y) {
        const uint8_t* row = image->rgba.data() + static_cast<size_t>(y) * width_ * 4;
        Color32* dst = pixels_.data() + static_cast<size_t>(height_ - 1 - y) * width_;
        for (int x = 0; x < width_; ++x)
            dst[x] = Color32(row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]);
    }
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
    std::vector<uint8_t> rgba(pixels_.size() * 4);
    for (int y = 0; y < height_; ++y) {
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

std::shared_ptr<Texture2D> Texture2D::FromPNG(const std::string& name, const std::vector<uint8_t>& bytes) {
    auto t = std::make_shared<Texture2D>();
    t->name = name;
    if (!t->LoadImage(bytes)) return nullptr;
    return t;
}

RenderTexture::RenderTexture(int width, int height, int depth) : depth_(depth), pixels_(width, height) {
    width_ = pixels_.Width();
    height_ = pixels_.Height();
}

}  // namespace engine
