// The JSON files beside built-in pictures and the loaders that read them: a sprite sidecar cutting
// an atlas from a small picture, a material, and an animator controller, each loaded through
// Resources as the game loads them.
#include <string>

#include "FuzzSupport.h"
#include "engine/resources/Resources.h"
#include "engine/world/Animator.h"
#include "engine/world/Material.h"
#include "engine/world/PngCodec.h"
#include "engine/world/Sprite.h"
#include "engine/world/SpriteAtlas.h"

namespace {

std::string g_picture;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartEngine();
    // 16 x 8 pixels: rectangles in the sidecar can lie inside it, across its edge or outside.
    std::vector<uint8_t> rgba(16 * 8 * 4, 0x80);
    std::vector<uint8_t> png = engine::PngCodec::Encode(16, 8, rgba, "fuzz");
    g_picture.assign(png.begin(), png.end());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::Resources;
    const std::string text(fuzz::Text(data, size));
    Resources::Reset();
    Resources::AddBuiltIn("Fuzz/pic", g_picture, ".png");
    Resources::AddBuiltIn("Fuzz/pic.sprite", text, ".json");
    Resources::AddBuiltIn("Fuzz/mat", text, ".mat.json");
    Resources::AddBuiltIn("Fuzz/anim", text, ".controller.json");
    if (auto sprite = Resources::Load<engine::Sprite>("Fuzz/pic")) (void)sprite;
    if (auto atlas = Resources::Load<engine::SpriteAtlas>("Fuzz/pic"))
        for (const auto& sprite : atlas->sprites)
            if (sprite) (void)atlas->GetSprite(sprite->name);
    (void)Resources::Load<engine::Material>("Fuzz/mat");
    (void)Resources::Load<engine::AnimatorController>("Fuzz/anim");
    return 0;
}
