#pragma once
// Small scenes for the renderer: a 200 x 400 screen drawn off screen at its own size (one screen pixel per
// picture pixel, unless a test asks for another size), with helpers to build cameras, sprites and UI.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/present/OffscreenRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "engine/world/Renderer.h"
#include "engine/world/Sprite.h"
#include "support/EngineFixture.h"

namespace engine {
inline std::ostream& operator<<(std::ostream& os, const Color32& c) {
    return os << "rgba(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
}  // namespace engine

namespace presenttest {

using namespace engine;

inline constexpr int kScreenW = 200;
inline constexpr int kScreenH = 400;
inline const Color32 kBlack{0, 0, 0, 255};

inline ::testing::AssertionResult Near(Color32 got, Color32 want, int tolerance = 3) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got << ", want " << want;
}

class PresentTest : public enginetest::EngineTest {
protected:
    void Configure(EngineOptions& o) override {
        o.screenWidth = kScreenW;
        o.screenHeight = kScreenH;
    }
    void TearDown() override {
        renderer.Scene().ReleaseTextures();
        EngineTest::TearDown();
    }

    void Draw(int w = kScreenW, int h = kScreenH) { ASSERT_TRUE(renderer.Render(w, h)); }
    Color32 At(int x, int y) const { return renderer.GetPixel(x, y); }

    static std::shared_ptr<Texture2D> Solid(Color32 c, int w = 4, int h = 4) {
        auto t = std::make_shared<Texture2D>(w, h);
        t->SetPixels32(std::vector<Color32>(static_cast<size_t>(w) * h, c));
        t->filterMode = FilterMode::Point;
        t->Apply();
        return t;
    }

    static Camera* MakeCamera(Vector3 position, float orthographicSize, Color background = Color::Black()) {
        GameObject* go = GameObject::New("Camera");
        go->transform()->SetPosition(position);
        auto* cam = go->AddComponent<Camera>();
        cam->orthographicSize = orthographicSize;
        cam->backgroundColor = background;
        return cam;
    }

    // A square sprite one world unit wide (a 4 x 4 texture at 4 pixels per unit), pivot in the middle.
    static SpriteRenderer* MakeSprite(std::shared_ptr<Texture2D> texture, Vector3 position, int layer = 0) {
        GameObject* go = GameObject::New("Sprite");
        go->transform()->SetPosition(position);
        go->SetLayer(layer);
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = Sprite::Create(texture, {0, 0, float(texture->Width()), float(texture->Height())},
                                    {0.5f, 0.5f}, float(texture->Width()));
        return sr;
    }

    // An overlay canvas without a scaler: one canvas unit is one screen pixel, the origin at its middle.
    static GameObject* MakeCanvas(int sortingOrder = 0) {
        GameObject* go = GameObject::NewWith<RectTransform>("Canvas");
        go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        return go;
    }

    // A rect at a screen-pixel centre and size, under a canvas as made above (or under any rect).
    static GameObject* MakeRect(GameObject* parent, Vector2 screenCentre, Vector2 size,
                                const std::string& name = "Rect") {
        GameObject* go = GameObject::NewWith<RectTransform>(name, parent->transform());
        auto* rt = dynamic_cast<RectTransform*>(go->transform());
        rt->SetSizeDelta(size);
        rt->SetPosition({screenCentre.x, screenCentre.y, 0});
        return go;
    }

    static Image* MakeImage(GameObject* parent, Vector2 screenCentre, Vector2 size, Color color) {
        auto* image = MakeRect(parent, screenCentre, size, "Image")->AddComponent<Image>();
        image->color = color;
        return image;
    }

    OffscreenRenderer renderer;
};

}  // namespace presenttest
