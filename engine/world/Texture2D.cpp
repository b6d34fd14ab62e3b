#include "engine/world/Texture2D.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>

#include "engine/core/Debug.h"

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

bool Texture2D::LoadImage(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) {
        Debug::LogError("LoadImage: no bytes");
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        Debug::LogError(std::string("LoadImage: not an image (") + IMG_GetError() + ")");
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Debug::LogError(std::string("LoadImage: ") + SDL_GetError());
        return false;
    }
    if (!Reinitialize(rgba->w, rgba->h)) {
        SDL_FreeSurface(rgba);
        return false;
    }
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Image rows run top down; ours bottom up.
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        int dst = height_ - 1 - y;
        for (int x = 0; x < rgba->w; ++x)
            pixels_[static_cast<size_t>(dst) * width_ + x] =
                Color32(row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    format_ = TextureFormat::RGBA32;
    ++revision_;
    return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    std::vector<uint8_t> out;
    if (width_ == 0 || height_ == 0) {
        Debug::LogError("EncodeToPNG: the texture is empty");
        return out;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!s) {
        Debug::LogError(std::string("EncodeToPNG: ") + SDL_GetError());
        return out;
    }
    SDL_LockSurface(s);
    for (int y = 0; y < height_; ++y) {
        uint8_t* row = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(height_ - 1 - y) * s->pitch;
        for (int x = 0; x < width_; ++x) {
            Color32 c = pixels_[static_cast<size_t>(y) * width_ + x];
            row[4 * x] = c.r;
            row[4 * x + 1] = c.g;
            row[4 * x + 2] = c.b;
            row[4 * x + 3] = c.a;
        }
    }
    SDL_UnlockSurface(s);
    // Write into a growing memory buffer.
    SDL_RWops* rw = SDL_AllocRW();
    struct Sink {
        std::vector<uint8_t>* out;
    } sink{&out};
    rw->hidden.unknown.data1 = &sink;
    rw->write = [](SDL_RWops* ctx, const void* ptr, size_t size, size_t num) -> size_t {
        auto* k = static_cast<Sink*>(ctx->hidden.unknown.data1);
        const auto* p = static_cast<const uint8_t*>(ptr);
        k->out->insert(k->out->end(), p, p + size * num);
        return num;
    };
    rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
    rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->close = [](SDL_RWops* ctx) -> int {
        SDL_FreeRW(ctx);
        return 0;
    };
    if (IMG_SavePNG_RW(s, rw, 1) != 0) {
        Debug::LogError(std::string("EncodeToPNG: ") + IMG_GetError());
        out.clear();
    }
    SDL_FreeSurface(s);
    return out;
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
