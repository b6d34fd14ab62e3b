#pragma once
// Textures keep their pixels on the CPU side (RGBA, row 0 at the bottom, as the phone engine counts),
// so that code can read, change and encode them and the window's renderer can upload them. A picture
// loaded from a file knows its size from its header and decodes its pixels the first time something
// reads or draws them, so a run that draws nothing decodes nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/world/PngCodec.h"

namespace engine {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };
enum class TextureFormat { RGBA32 = 4, RGB24 = 3, ARGB32 = 5, Alpha8 = 1 };

class Texture {
public:
    virtual ~Texture() = default;
    std::string name;
    int Width() const { return width_; }
    int Height() const { return height_; }
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;
    // Bumped at each change of the pixels, so a renderer knows when to upload again.
    uint64_t Revision() const { return revision_; }

protected:
    int width_ = 0, height_ = 0;
    uint64_t revision_ = 0;
};

class Texture2D : public Texture {
public:
    Texture2D() = default;
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32);

    TextureFormat Format() const { return format_; }
    Color32 GetPixel32(int x, int y) const;
    Color GetPixel(int x, int y) const { return GetPixel32(x, y); }
    // Bilinear sample at normalised coordinates.
    Color GetPixelBilinear(float u, float v) const;
    void SetPixel(int x, int y, Color c) { SetPixel32(x, y, Color32(c)); }
    void SetPixel32(int x, int y, Color32 c);
    const std::vector<Color32>& GetPixels32() const {
        Decode();
        return pixels_;
    }
    std::vector<Color32> GetPixels32(int x, int y, int w, int h) const;
    void SetPixels32(std::vector<Color32> pixels);
    void SetPixels32(int x, int y, int w, int h, const std::vector<Color32>& block);
    void Apply() { ++revision_; }
    // Changes the size; the pixels are cleared.
    bool Reinitialize(int width, int height);

    // PNG only, within the limits; false (logged, the texture unchanged) for any other or broken data.
    bool LoadImage(const std::vector<uint8_t>& bytes, const PngLimits& limits = {});
    std::vector<uint8_t> EncodeToPNG() const;

    // Null (logged) when the bytes are not a PNG within the limits. `deferred`: only the header is read
    // now; pixels that then fail to decode are logged and left clear.
    static std::shared_ptr<Texture2D> FromPNG(const std::string& name, const std::vector<uint8_t>& bytes,
                                              bool deferred = false);
    // Decodes a deferred picture now (for pictures a coming frame will draw).
    void Decode() const;
    bool IsDecoded() const { return !pending_; }

    // Whether frames are drawn in this run (a window or an off-screen renderer exists): then pictures
    // about to be shown are decoded as they are made rather than in the frame that first draws them.
    static void SetFramesDrawn(bool drawn);
    static bool FramesDrawn();

private:
    TextureFormat format_ = TextureFormat::RGBA32;
    mutable std::vector<Color32> pixels_;
    // The file of a picture not decoded yet.
    mutable std::shared_ptr<const std::vector<uint8_t>> pending_;
};

// A texture a camera draws into.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depth = 24);
    int Depth() const { return depth_; }
    // What was drawn into it last, for reading back.
    Texture2D& Pixels() { return pixels_; }
    const Texture2D& Pixels() const { return pixels_; }
    void Release() {}
    static RenderTexture* active;

private:
    int depth_;
    Texture2D pixels_;
};

}  // namespace engine
