// The texture members of Extensions.
#include <algorithm>
#include <climits>
#include <cmath>
#include <typeinfo>

#include "base/Extensions.h"
#include "engine/world/Material.h"
#include "engine/world/Texture2D.h"

namespace ContainerCoreMain {
namespace {

using engine::Color32;
using engine::Texture2D;

void LogTextureError(const char* operation, const std::string& what) {
    engine::Debug::LogError(std::string("Extensions.") + operation + ": " + what);
}

// Toward zero, saturating at the integer range (NaN gives 0): a float cast beyond it is undefined.
int64_t Truncate(float value) {
    // NaN needs its own test because clamp would pass it through to the cast.
    if (std::isnan(value)) return 0;
    // The bound of 1e15 lies far beyond an int yet well inside int64_t, so callers can add two
    // results, such as x + width, without overflow.
    return static_cast<int64_t>(std::clamp(static_cast<double>(value), -1e15, 1e15));
}

int64_t ClampRange(int64_t value, int64_t lo, int64_t hi) {
    return value < lo ? lo : (value > hi ? hi : value);
}

// A new texture of exactly that size, or null (logged) when the engine refuses the size.
std::shared_ptr<Texture2D> NewTexture(const char* operation, int64_t width, int64_t height,
                                      engine::TextureFormat format = engine::TextureFormat::RGBA32) {
    // Sizes arrive as int64_t so that computed values can be judged here before they are narrowed;
    // past this test the casts to int lose nothing.
    if (width <= 0 || height <= 0 || width > INT_MAX || height > INT_MAX) {
        LogTextureError(operation, "a texture of " + std::to_string(width) + "x" + std::to_string(height) +
                                       " has no pixels");
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(static_cast<int>(width), static_cast<int>(height), format);
    // A refusal shows only as a size that differs from the one asked for, so the finished texture
    // is compared with the request.
    if (texture->Width() != width || texture->Height() != height) {
        LogTextureError(operation, "the engine refused a texture of " + std::to_string(width) + "x" +
                                       std::to_string(height));
        return nullptr;
    }
    return texture;
}

// A full-target copy as the GPU samples it: each target pixel reads the source at its centre, with the
// source's filter and wrap settings.
void Blit(const Texture2D& source, Texture2D& target, const engine::Material* material) {
    const int w = target.Width(), h = target.Height();
    // White multiplies each channel by 1, so a copy without a material keeps its colours.
    const engine::Color tint = material ? material->color() : engine::Color::White();
    std::vector<Color32> pixels(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The half-pixel offset picks centres. Shrinking 4 columns to 2 gives u = 0.25 and
            // 0.75, and the Point branch then reads source columns 1 and 3.
            const float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
            engine::Color c = source.filterMode == engine::FilterMode::Point
                                  ? source.GetPixel(static_cast<int>(u * source.Width()),
                                                    static_cast<int>(v * source.Height()))
                                  : source.GetPixelBilinear(u, v);
            pixels[static_cast<size_t>(y) * w + x] = Color32(c * tint);
        }
    target.SetPixels32(std::move(pixels));
    target.Apply();
}

}  // namespace

std::shared_ptr<Texture2D> Extensions::Scale(const std::shared_ptr<Texture2D>& texture, float scale,
                                             const std::shared_ptr<engine::Material>& material) {
    // This test comes before the null check, so a factor of 1 or more hands back the very pointer
    // it was given, null included. The caller then shares the source texture and does not own a
    // separate copy.
    if (scale >= 1) {
        if (scale > 1) engine::Debug::LogError("Error scale");
        return texture;
    }
    if (!texture) {
        LogTextureError("Scale", "the texture is null");
        return nullptr;
    }
    // Each side is truncated by itself: 10x3 at 0.25 gives 2 and 0, which is refused below. A NaN
    // factor also lands there, because Truncate turns it into 0.
    const int64_t width = Truncate(static_cast<float>(texture->Width()) * scale);
    const int64_t height = Truncate(static_cast<float>(texture->Height()) * scale);
    if (width <= 0 || height <= 0) {
        LogTextureError("Scale", "a factor of " + std::to_string(scale) + " leaves no pixel");
        return nullptr;
    }
    return Resize(texture, static_cast<int32_t>(width), static_cast<int32_t>(height), material);
}

std::shared_ptr<Texture2D> Extensions::Resize(const std::shared_ptr<Texture2D>& texture, int32_t width,
                                              int32_t height,
                                              const std::shared_ptr<engine::Material>& material) {
    if (!texture) {
        LogTextureError("Resize", "the texture is null");
        return nullptr;
    }
    // The result is created before the active render target is touched, so a refused size returns
    // with nothing to restore.
    auto result = NewTexture("Resize", width, height);
    if (!result) return nullptr;
    // The active render target is borrowed for the copy and handed back afterwards.
    engine::RenderTexture* previous = engine::RenderTexture::active;
    // This local pointer keeps the render target alive while active refers to it by raw pointer.
    // The previous target must be put back before the function returns, or active would point at a
    // destroyed object.
    auto target = std::make_shared<engine::RenderTexture>(width, height, 24);
    engine::RenderTexture::active = target.get();
    Blit(*texture, target->Pixels(), material.get());
    // Reads back through active, so it must come after the Blit and before the previous target is
    // restored.
    result->SetPixels32(engine::RenderTexture::active->Pixels().GetPixels32());
    result->Apply();
    engine::RenderTexture::active = previous;
    result->name = texture->name;
    return result;
}

// Treats the atlas pixels as rows of fullWidth and copies the region from them. The start is
// clamped into the full size, and reads past the last column or row stay on it.
std::shared_ptr<Texture2D> Extensions::CreateTextureFromAtlas(const std::shared_ptr<Texture2D>& atlas,
                                                              const engine::Rect& region, int32_t fullWidth,
                                                              int32_t fullHeight) {
    if (!atlas) {
        LogTextureError("CreateTextureFromAtlas", "the atlas is null");
        return nullptr;
    }
    const std::vector<Color32>& source = atlas->GetPixels32();
    // Rows are read with the full width as their length: that size must lie inside the atlas's pixels.
    if (fullWidth <= 0 || fullHeight <= 0 ||
        static_cast<int64_t>(fullWidth) * fullHeight > static_cast<int64_t>(source.size())) {
        LogTextureError("CreateTextureFromAtlas", "a full size of " + std::to_string(fullWidth) + "x" +
                                                      std::to_string(fullHeight) + " does not fit the atlas");
        return nullptr;
    }
    const int64_t x = ClampRange(Truncate(region.x), 0, fullWidth);
    const int64_t y = ClampRange(Truncate(region.y), 0, fullHeight);
    int64_t width = Truncate(region.width), height = Truncate(region.height);
    // Taken from the requested width, before that is clamped. With fullWidth 8, x 6 and width 4,
    // lastColumn is 7 and the columns read are 6, 7, 7, 7.
    const int64_t lastColumn = std::min<int64_t>(x + width, fullWidth - 1);
    const int64_t lastRow = std::min<int64_t>(y + height, fullHeight - 1);
    width = ClampRange(width, 0, fullWidth);
    height = ClampRange(height, 0, fullHeight);
    // Negative, NaN and sub-pixel sizes have all become 0 by now, so this one test catches them.
    if (width == 0 || height == 0) {
        LogTextureError("CreateTextureFromAtlas", "the region holds no pixel");
        return nullptr;
    }
    auto result = NewTexture("CreateTextureFromAtlas", width, height, engine::TextureFormat::ARGB32);
    if (!result) return nullptr;
    std::vector<Color32> pixels(static_cast<size_t>(width * height));
    for (int64_t i = 0; i < height; ++i)
        for (int64_t j = 0; j < width; ++j)
            pixels[static_cast<size_t>(i * width + j)] = source[static_cast<size_t>(
                std::min(y + i, lastRow) * fullWidth + std::min(x + j, lastColumn))];
    result->SetPixels32(std::move(pixels));
    return result;
}

std::vector<uint8_t> Extensions::SafeEncodePNG(const std::shared_ptr<Texture2D>& texture) {
    if (!texture) {
        LogTextureError("SafeEncodePNG", "the texture is null");
        return {};
    }
    // Encoding works on a copy in NewTexture's default RGBA32, so the source's own format does not
    // reach the encoder and the source is left unchanged. A failure gives an empty byte list.
    auto copy = NewTexture("SafeEncodePNG", texture->Width(), texture->Height());
    if (!copy) return {};
    copy->SetPixels32(texture->GetPixels32());
    return copy->EncodeToPNG();
}

engine::Rect Extensions::BestFit(const std::shared_ptr<Texture2D>& texture, float width, float height,
                                 float scale, bool rotated) {
    if (!texture) {
        LogTextureError("BestFit", "the texture is null");
        return {};
    }
    const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
    const float ratio = rotated ? h / w : w / h;
    float fittedWidth, fittedHeight;
    // Picks the side that limits the fit. A 200x100 texture has ratio 2; in a 100x100 box at scale
    // 1 the box's ratio 1 is smaller, so width limits and the result is 100x50 at (0, 25).
    // Rotated, the ratio is 0.5, height limits, and it is 50x100 at (25, 0). The tests for zero
    // come first so that height is never a zero divisor.
    if (width <= 0 || (height > 0 && width / height >= ratio)) {
        fittedHeight = height * scale;
        fittedWidth = fittedHeight * ratio;
    } else {
        fittedWidth = width * scale;
        fittedHeight = fittedWidth / ratio;
    }
    // The offsets use the scaled size, so a scale above 1 makes them negative on a side that
    // outgrows the box, and the rectangle stays centred.
    return {(width - fittedWidth) / 2, (height - fittedHeight) / 2, fittedWidth, fittedHeight};
}

std::vector<std::shared_ptr<Texture2D>> Extensions::ToTextureArray(const std::vector<std::any>& assets) {
    // Slots start out null and are filled by index, so an asset that is not accepted leaves its
    // null in place and the positions still match the input.
    std::vector<std::shared_ptr<Texture2D>> out(assets.size());
    for (size_t i = 0; i < assets.size(); ++i) {
        // any_cast matches only the exact type stored, so a pointer held as the base Texture needs
        // the second attempt. The pointer form gives null on a mismatch instead of throwing.
        if (const auto* texture = std::any_cast<std::shared_ptr<Texture2D>>(&assets[i])) {
            out[i] = *texture;
        } else if (const auto* any = std::any_cast<std::shared_ptr<engine::Texture>>(&assets[i]);
                   any && *any) {
            const engine::Texture& held = **any;
            // Comparing typeid on the referenced object looks at its dynamic type. Classes derived
            // from Texture2D are left out, and the static cast is valid because the type is
            // already proven.
            if (typeid(held) == typeid(Texture2D)) out[i] = std::static_pointer_cast<Texture2D>(*any);
        }
    }
    return out;
}

std::optional<Extensions::TrimMeasure> Extensions::GetTrimMaxValue(
    const std::shared_ptr<Texture2D>& texture) {
    if (!texture) {
        LogTextureError("GetTrimMaxValue", "the texture is null");
        return std::nullopt;
    }
    const int width = texture->Width(), height = texture->Height();
    const std::vector<Color32>& pixels = texture->GetPixels32();
    // The minimums start at the largest integer and the maximums at 0, so the first visible pixel
    // sets them. With no visible pixel they stay so, and the top measures height - 1 and the right
    // width - 1.
    int32_t minRow = INT32_MAX, maxRow = 0, minColumn = INT32_MAX, maxColumn = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Only an alpha of exactly 0 counts as transparent; a pixel with alpha 1 already stops
            // the trim.
            if (pixels[static_cast<size_t>(y) * width + x].a == 0) continue;
            minRow = std::min(minRow, y);
            maxRow = std::max(maxRow, y);
            minColumn = std::min(minColumn, x);
            maxColumn = std::max(maxColumn, x);
        }
    // Row 0 is the bottom. With height 10 and visible rows 2 to 6, the top margin is 10 - 1 - 6 =
    // 3 and the bottom margin is 2.
    return TrimMeasure{height - 1 - maxRow, minRow, minColumn, width - 1 - maxColumn};
}

std::shared_ptr<Texture2D> Extensions::TrimCustom(const std::shared_ptr<Texture2D>& texture, int32_t up,
                                                  int32_t down, int32_t left, int32_t right) {
    // The measure is taken even when all four margins are given, and it also handles a null
    // texture, which it logs.
    const auto measure = GetTrimMaxValue(texture);
    if (!measure) return nullptr;
    const auto [top, bottom, leftEdge, rightEdge] = *measure;
    // The margins are widened to int64_t because a measured one can be the largest integer. For a
    // fully transparent texture, -1 for down or left then makes the remaining size negative, and
    // the check below refuses it.
    const int64_t u = up == -1 ? top : up, d = down == -1 ? bottom : down;
    const int64_t l = left == -1 ? leftEdge : left, r = right == -1 ? rightEdge : right;
    const int64_t width = texture->Width() - l - r, height = texture->Height() - u - d;
    // A margin below zero would read outside the source; one that leaves nothing has nothing to give.
    if (u < 0 || d < 0 || l < 0 || r < 0 || width <= 0 || height <= 0) {
        LogTextureError("TrimCustom", "the margins " + std::to_string(u) + ", " + std::to_string(d) + ", " +
                                          std::to_string(l) + ", " + std::to_string(r) +
                                          " do not fit a texture of " + std::to_string(texture->Width()) +
                                          "x" + std::to_string(texture->Height()));
        return nullptr;
    }
    auto result = NewTexture("TrimCustom", width, height);
    if (!result) return nullptr;
    const std::vector<Color32>& source = texture->GetPixels32();
    std::vector<Color32> pixels(static_cast<size_t>(width * height));
    // Only the bottom and left margins shift the read position; the top and right ones act through
    // the smaller height and width. With d = 2 and l = 1, result pixel (0, 0) comes from source
    // column 1, row 2.
    for (int64_t i = 0; i < height; ++i)
        for (int64_t j = 0; j < width; ++j)
            pixels[static_cast<size_t>(i * width + j)] =
                source[static_cast<size_t>((d + i) * texture->Width() + l + j)];
    result->SetPixels32(std::move(pixels));
    result->Apply();
    result->name = texture->name;
    return result;
}

}  // namespace ContainerCoreMain
