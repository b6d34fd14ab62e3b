#pragma once
// A small dressable figure of the tests' own, in memory, on an otherwise empty assets folder (so no
// shipped picture hides a missing one): slots body01 (region), body02 (mesh), xianglian (an 8 px
// placeholder region), maozi (region), shoel (no attachment at all) and face (not dressable), and the
// outfit textures the tests ask for, each a plain colour.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "MiniFramework/MsgHandle.h"
#include "data/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonAnimator.h"
#include "engine/skeleton/SkeletonAsset.h"
#include "engine/world/Texture2D.h"
#include "screens/RigAttachmentChange2.h"
#include "support/EngineFixture.h"

namespace rigtest {

inline constexpr const char* kFigure = "Skeletons/rigtest";
inline constexpr const char* kParts = "RigTest/parts";

inline std::string Png(int width, int height, engine::Color colour) {
    engine::Texture2D texture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) texture.SetPixel(x, y, colour);
    const std::vector<uint8_t> bytes = texture.EncodeToPNG();
    return std::string(bytes.begin(), bytes.end());
}

// The setup page: coat red, skirt green, pendant blue, hat yellow, face white.
inline std::string PartsPng() {
    engine::Texture2D texture(64, 64);
    auto fill = [&](int x0, int top, int w, int h, engine::Color c) {
        // Atlas pixels count from the top; texture rows from the bottom.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) texture.SetPixel(x0 + x, 63 - (top + y), c);
    };
    fill(0, 0, 32, 32, {1, 0, 0, 1});
    fill(32, 0, 32, 32, {0, 1, 0, 1});
    fill(0, 32, 8, 8, {0, 0, 1, 1});
    fill(32, 32, 32, 16, {1, 1, 0, 1});
    fill(32, 48, 32, 16, {1, 1, 1, 1});
    const std::vector<uint8_t> bytes = texture.EncodeToPNG();
    return std::string(bytes.begin(), bytes.end());
}

inline const char* FigureJson() {
    return R"({
  "bones": [ { "name": "root" }, { "name": "torso", "parent": "root", "y": 1 } ],
  "slots": [
    { "name": "body02", "bone": "root", "attachment": "skirt" },
    { "name": "body01", "bone": "torso", "attachment": "coat" },
    { "name": "xianglian", "bone": "torso", "attachment": "pendant" },
    { "name": "face", "bone": "torso", "attachment": "face" },
    { "name": "maozi", "bone": "torso", "attachment": "hat" },
    { "name": "shoel", "bone": "root", "attachment": null }
  ],
  "skins": {
    "default": {
      "body02": { "skirt": { "type": "mesh", "region": "skirt",
                             "vertices": [-0.5, 0, 0.5, 0, 0.5, 1, -0.5, 1],
                             "uvs": [0, 0, 1, 0, 1, 1, 0, 1], "triangles": [0, 1, 2, 0, 2, 3] } },
      "body01": { "coat": { "type": "region", "region": "coat", "y": 0.5, "width": 1, "height": 1 } },
      "xianglian": { "pendant": { "type": "region", "region": "pendant", "y": 0.6, "width": 0.08,
                                  "height": 0.08 } },
      "face": { "face": { "type": "region", "region": "face", "y": 1.2, "width": 0.6, "height": 0.3 } },
      "maozi": { "hat": { "type": "region", "region": "hat", "y": 1.5, "width": 0.8, "height": 0.4 } }
    },
    "fancy": {
      "body01": { "coat": { "type": "region", "region": "face", "y": 0.5, "width": 1, "height": 1 } }
    }
  },
  "animations": { "stand": {} },
  "atlas": { "regions": [
    { "name": "coat", "texture": "RigTest/parts", "x": 0, "y": 0, "width": 32, "height": 32 },
    { "name": "skirt", "texture": "RigTest/parts", "x": 32, "y": 0, "width": 32, "height": 32 },
    { "name": "pendant", "texture": "RigTest/parts", "x": 0, "y": 32, "width": 8, "height": 8 },
    { "name": "hat", "texture": "RigTest/parts", "x": 32, "y": 32, "width": 32, "height": 16 },
    { "name": "face", "texture": "RigTest/parts", "x": 32, "y": 48, "width": 32, "height": 16 }
  ] }
})";
}

// The dressable slots of the figure, and the one slot that stays as drawn.
inline const std::vector<std::string> kDressed = {"body02", "body01", "xianglian", "maozi"};

// A colour per outfit, so a picture tells which outfit it shows.
inline engine::Color OutfitColour(int bodyId, bool fog = false) {
    const float v = static_cast<float>(bodyId % 20) / 20.0f;
    return fog ? engine::Color{0.5f, 0.5f, 0.5f + v / 2, 1} : engine::Color{v, 0.2f, 1 - v, 1};
}

class RigFixture : public enginetest::EngineTest {
protected:
    void Configure(engine::EngineOptions& o) override {
        assets_ = std::filesystem::temp_directory_path() /
                  ("rigtest-assets-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(assets_);
        o.assetsDir = assets_.string();
    }
    void SetUp() override {
        EngineTest::SetUp();
        MiniFramework::MsgHandle::SetInstance(std::make_shared<MiniFramework::MsgHandle>());
        UserData::Release();
        engine::Resources::AddBuiltIn(kParts, PartsPng(), ".png");
        engine::Resources::AddBuiltIn(kFigure, FigureJson(), ".json");
    }
    void TearDown() override {
        EngineTest::TearDown();
        MiniFramework::MsgHandle::SetInstance(nullptr);
        UserData::Release();
        std::error_code ignored;
        std::filesystem::remove_all(assets_, ignored);
    }

    // Outfit textures of the given outfit for the given slots (every dressable one by default).
    static void AddOutfit(int bodyId, const std::vector<std::string>& slots = kDressed, bool fog = false) {
        for (const std::string& slot : slots) {
            const int width = slot == "xianglian" ? 24 : 20;
            const int height = slot == "xianglian" ? 10 : 20;
            engine::Resources::AddBuiltIn(RigAttachmentChange2::TexturePath(slot, bodyId, fog),
                                          Png(width, height, OutfitColour(bodyId, fog)), ".png");
        }
    }
    static void AddFallbacks() {
        engine::Resources::AddBuiltIn(RigAttachmentChange2::kFallbackTexture,
                                      Png(4, 4, {0.5f, 0.5f, 0.5f, 1}), ".png");
        engine::Resources::AddBuiltIn(RigAttachmentChange2::kNoneTexture, Png(2, 2, {0, 0, 0, 0}), ".png");
    }

    // The figure object: animator first, then the dresser, as a template lists them.
    static engine::GameObject* Figure() {
        engine::GameObject* go = engine::GameObject::New("figure");
        auto* animator = go->AddComponent<engine::SkeletonAnimator>();
        animator->skeletonDataAsset = engine::Resources::Load<engine::SkeletonDataAsset>(kFigure);
        animator->animationName = "stand";
        go->AddComponent<RigAttachmentChange2>();
        return go;
    }

    // The resource path of the picture a slot draws now.
    static std::string Shows(engine::GameObject* figure, const std::string& slot) {
        engine::Skeleton* sk = figure->GetComponent<engine::SkeletonAnimator>()->GetSkeleton();
        engine::Slot* s = sk ? sk->FindSlot(slot) : nullptr;
        if (!s || !s->attachment) return "<nothing>";
        std::shared_ptr<engine::Material> material = s->attachment->GetMaterial();
        std::shared_ptr<engine::Texture> texture = material ? material->MainTexture() : nullptr;
        if (!texture) return "<no texture>";
        const std::string path = engine::Resources::PathOf(texture.get());
        return path.empty() ? texture->name : path;
    }

private:
    std::filesystem::path assets_;
};

}  // namespace rigtest
