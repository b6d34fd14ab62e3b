// The dressed figure as drawn: a CHANGE_SKIN re-textures the dressable slots on screen and leaves the
// others as they were. Drawn off screen through a world camera at 100 pixels a unit, the figure's feet
// at picture pixel (100, 100), so figure point (x, y) is pixel (100 + 100x, 100 + 100y).
#include <gtest/gtest.h>

#include <cstdlib>

#include "MiniFramework/MsgHandle.h"
#include "data/Define.h"
#include "engine/present/OffscreenRenderer.h"
#include "engine/world/Camera.h"
#include "screens/RigFigure.h"

namespace {

using engine::Color32;

Color32 C32(engine::Color c) {
    return Color32(c);
}

::testing::AssertionResult Near(Color32 got, Color32 want, int tolerance = 4) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got rgb(" << int(got.r) << "," << int(got.g) << "," << int(got.b) << "), want rgb("
           << int(want.r) << "," << int(want.g) << "," << int(want.b) << ")";
}

class OutfitRewardFigureProbe : public rigtest::RigFixture {
protected:
    void Configure(engine::EngineOptions& o) override {
        RigFixture::Configure(o);
        o.screenWidth = 200;
        o.screenHeight = 400;
    }
    void TearDown() override {
        renderer.Scene().ReleaseTextures();
        RigFixture::TearDown();
    }
    Color32 At(float x, float y) {
        return renderer.GetPixel(static_cast<int>(100 + 100 * x), static_cast<int>(100 + 100 * y));
    }
    engine::OffscreenRenderer renderer;
};

TEST_F(OutfitRewardFigureProbe, ChangeSkinRepaintsTheOutfitsSlotsAndLeavesTheFace) {
    engine::GameObject* cam = engine::GameObject::New("Camera");
    cam->transform()->SetPosition({0, 1, -10});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->orthographicSize = 2;
    camera->backgroundColor = engine::Color::Black();
    // Outfit 1, worn when the figure is made, has no pictures here: the figure starts as drawn.
    Figure();
    Frames(1);
    struct Probe {
        const char* part;
        float x, y;
        engine::Color before;
        bool dressed;
    };
    const Probe probes[] = {
        {"coat", 0, 1.3f, {1, 0, 0, 1}, true},
        {"skirt (mesh)", 0, 0.5f, {0, 1, 0, 1}, true},
        {"face", 0, 2.15f, {1, 1, 1, 1}, false},
        {"hat", 0, 2.6f, {1, 1, 0, 1}, true},
    };
    ASSERT_TRUE(renderer.Render(200, 400));
    for (const Probe& p : probes) EXPECT_TRUE(Near(At(p.x, p.y), C32(p.before))) << p.part << " before";
    EXPECT_TRUE(Near(At(0.9f, 1.3f), C32(engine::Color::Black()))) << "beside the coat";

    AddOutfit(5);
    MiniFramework::MsgHandle::Instance().Dispatcher(Define::Msg::CHANGE_SKIN, 5);
    ASSERT_TRUE(renderer.Render(200, 400));
    for (const Probe& p : probes)
        EXPECT_TRUE(Near(At(p.x, p.y), C32(p.dressed ? rigtest::OutfitColour(5) : p.before)))
            << p.part << " after";
    // The 20 px coat picture is stretched over the coat's own size.
    EXPECT_TRUE(Near(At(0.45f, 1.05f), C32(rigtest::OutfitColour(5)))) << "the coat's corner";
    EXPECT_TRUE(Near(At(0.9f, 1.3f), C32(engine::Color::Black()))) << "beside the coat";
}

}  // namespace
