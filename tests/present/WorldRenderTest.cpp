/*
 * Draws small scenes offscreen and probes single pixels to check how cameras, sprites and meshes
 * reach the picture. A test builds its camera and objects, changes their fields, calls Draw and
 * then reads the result with At, whose origin is the bottom left; a later change to the scene
 * shows only after another Draw. Most expected positions rest on one scale: a camera of size 5
 * shows 10 units over the 400-pixel height, so a unit is 40 pixels and the world origin lands on
 * (100, 200). The parameterised tests take their scenes and expected values from case tables.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PresentFixture.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/world/Material.h"

using namespace presenttest;

namespace {

const Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

class WorldRenderTest : public PresentTest {};

// Where a world point lands, worked out by hand: the camera's height covers 2 * size units of the screen.
struct MappingCase {
    const char* name;
    Vector2 camera;
    float size;
    Vector2 sprite;
    int outW, outH;  // the picture's size; the screen is 200 x 400
    Rect viewport;
    // Worked out as the viewport's centre plus (sprite - camera) * unitPixels. MovedCameraWide has
    // 400 / 20 = 20 pixels a unit, so (-2, 1) units from the centre gives (100 - 40, 200 + 20) =
    // (60, 220).
    Vector2 expectCentre;  // picture pixels, origin at the bottom left
    float unitPixels;      // picture pixels per world unit
};

class CameraMappingTest : public WorldRenderTest, public ::testing::WithParamInterface<MappingCase> {};

TEST_P(CameraMappingTest, SpriteLandsWhereTheCameraMapsIt) {
    const MappingCase& c = GetParam();
    Camera* cam = MakeCamera({c.camera.x, c.camera.y, -10}, c.size, Color::Blue());
    cam->rect = c.viewport;
    MakeSprite(Solid(kRed), {c.sprite.x, c.sprite.y, 0});
    Draw(c.outW, c.outH);
    int cx = static_cast<int>(c.expectCentre.x), cy = static_cast<int>(c.expectCentre.y);
    int half = static_cast<int>(c.unitPixels / 2);
    EXPECT_TRUE(Near(At(cx, cy), kRed));
    // Just inside the top left corner, then just past the right and bottom edges: a sprite drawn
    // too small fails the first probe, one drawn too large the others. In Centred, half is 20 and
    // the corner probe is (82, 218).
    EXPECT_TRUE(Near(At(cx - half + 2, cy + half - 2), kRed));
    EXPECT_TRUE(Near(At(cx + half + 2, cy), kBlue));
    EXPECT_TRUE(Near(At(cx, cy - half - 2), kBlue));
    // Only a viewport starting right of the picture's edge has an uncleared strip to probe.
    // RightHalfViewport begins at x = 100, so its centre is 150 and the sprite half a unit further
    // right lands on 170.
    if (c.viewport.x > 0) {
        EXPECT_TRUE(Near(At(2, c.outH / 2), kBlack)) << "left of the viewport is not cleared";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraMappingTest,
    ::testing::Values(
        MappingCase{"Centred", {0, 0}, 5, {0, 0}, 200, 400, {0, 0, 1, 1}, {100, 200}, 40},
        MappingCase{"Offset", {0, 0}, 5, {1, 2}, 200, 400, {0, 0, 1, 1}, {140, 280}, 40},
        MappingCase{"MovedCameraWide", {2, -1}, 10, {0, 0}, 200, 400, {0, 0, 1, 1}, {60, 220}, 20},
        MappingCase{"PictureTwiceTheScreen", {0, 0}, 5, {1, 2}, 400, 800, {0, 0, 1, 1}, {280, 560}, 80},
        MappingCase{"RightHalfViewport", {0, 0}, 5, {0.5f, 0}, 200, 400, {0.5f, 0, 0.5f, 1}, {170, 200}, 40}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldRenderTest, CullingMaskHidesALayer) {
    Camera* cam = MakeCamera({0, 0, -10}, 5);
    // Every layer but 8. The sprites sit one unit either side of the centre, at x = 60 and x =
    // 140, so each is probed by itself.
    cam->cullingMask = ~(1 << 8);
    MakeSprite(Solid(kRed), {-1, 0, 0}, 0);
    MakeSprite(Solid(kGreen), {1, 0, 0}, 8);
    Draw();
    EXPECT_TRUE(Near(At(60, 200), kRed));
    EXPECT_TRUE(Near(At(140, 200), kBlack));
}

TEST_F(WorldRenderTest, ClipPlanesHideWhatIsBehindTheCamera) {
    MakeCamera({0, 0, -10}, 5);
    // The camera at z = -10 looks towards growing z, so z = -20 lies behind it, though x and y
    // alone would put the sprite in mid-screen.
    MakeSprite(Solid(kRed), {0, 0, -20});
    Draw();
    EXPECT_TRUE(Near(At(100, 200), kBlack));
}

// Two sprites on the same spot: which one ends up on top.
struct SortCase {
    const char* name;
    std::string layerA, layerB;
    int orderA, orderB;
    float zA, zB;
    // True expects a's red at the shared spot, false b's green. a is created first, which decides
    // the case where all else is equal.
    bool aOnTop;
};

class SpriteSortTest : public WorldRenderTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SpriteSortTest, DrawsBackToFront) {
    const SortCase& c = GetParam();
    // Listed from back to front. A name outside the list counts as Default: in
    // UnknownLayerSortsAsDefault that puts a above Back in spite of b's higher order of 5.
    renderer.Scene().SetSortingLayers({"Back", "Default", "Front"});
    MakeCamera({0, 0, -10}, 5);
    SpriteRenderer* a = MakeSprite(Solid(kRed), {0, 0, c.zA});
    SpriteRenderer* b = MakeSprite(Solid(kGreen), {0, 0, c.zB});
    a->sortingLayerName = c.layerA;
    b->sortingLayerName = c.layerB;
    a->sortingOrder = c.orderA;
    b->sortingOrder = c.orderB;
    Draw();
    EXPECT_TRUE(Near(At(100, 200), c.aOnTop ? kRed : kGreen));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteSortTest,
    ::testing::Values(SortCase{"HigherOrderOnTop", "Default", "Default", 1, 0, 0, 0, true},
                      SortCase{"LowerOrderBelow", "Default", "Default", 0, 1, 0, 0, false},
                      SortCase{"NearerOnTopAtEqualOrder", "Default", "Default", 0, 0, -1, 0, true},
                      SortCase{"FartherBelowAtEqualOrder", "Default", "Default", 0, 0, 1, 0, false},
                      SortCase{"OrderBeatsDistance", "Default", "Default", 1, 0, 2, 0, true},
                      SortCase{"LayerBeatsOrder", "Front", "Default", 0, 9, 0, 0, true},
                      SortCase{"UnknownLayerSortsAsDefault", "Nowhere", "Back", 0, 5, 0, 0, true},
                      SortCase{"LaterOnTopWhenAllEqual", "Default", "Default", 0, 0, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldRenderTest, CamerasDrawByDepthAndClearByTheirFlags) {
    for (CameraClearFlags flags : {CameraClearFlags::Depth, CameraClearFlags::SolidColor}) {
        SCOPED_TRACE(static_cast<int>(flags));
        // The front camera is created first, so creation order alone would draw it underneath; its
        // depth of 1 has to put it on top.
        Camera* front = MakeCamera({0, 0, -10}, 5, Color::Green());
        front->depth = 1;
        front->clearFlags = flags;
        front->cullingMask = 1 << 8;
        Camera* back = MakeCamera({0, 0, -10}, 5, Color::Blue());
        back->cullingMask = 1;
        MakeSprite(Solid(kRed), {0, 0, 0}, 0);
        MakeSprite(Solid(kWhite), {1.5f, 0, 0}, 8);
        Draw();
        // A Depth clear leaves the back camera's colours where the front one draws nothing; a
        // SolidColor clear covers them with green. The white sprite on layer 8 shows either way,
        // 1.5 units right of centre at x = 160.
        bool keepsBack = flags == CameraClearFlags::Depth;
        EXPECT_TRUE(Near(At(100, 200), keepsBack ? kRed : kGreen));
        EXPECT_TRUE(Near(At(20, 20), keepsBack ? kBlue : kGreen));
        EXPECT_TRUE(Near(At(160, 200), kWhite));
        // Without this the first pass's cameras and sprites would also draw in the second.
        World::DestroyAll();
    }
}

// A 2 x 2 texture, one colour a quadrant (row 0 at the bottom): the picture must come out upright.
struct FlipCase {
    const char* name;
    bool flipX, flipY;
    Color32 bottomLeft, topRight;
};

class SpriteFlipTest : public WorldRenderTest, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(SpriteFlipTest, KeepsTheTextureUprightAndMirrorsOnRequest) {
    const FlipCase& c = GetParam();
    auto tex = std::make_shared<Texture2D>(2, 2);
    // Point filtering keeps each quadrant one flat colour; blending between texels would tint the
    // probes.
    tex->filterMode = FilterMode::Point;
    tex->SetPixel32(0, 0, kRed);
    tex->SetPixel32(1, 0, kGreen);
    tex->SetPixel32(0, 1, kBlue);
    tex->SetPixel32(1, 1, kWhite);
    tex->Apply();
    MakeCamera({0, 0, -10}, 5);
    SpriteRenderer* sr = MakeSprite(tex, {0, 0, 0});  // one unit: 40 pixels, a quadrant 20
    sr->flipX = c.flipX;
    sr->flipY = c.flipY;
    Draw();
    // The square spans 80 to 120 across and 180 to 220 up, so the two probes are the middles of
    // opposite quadrants. With flipX the bottom left shows texel (1, 0), green, and the top right
    // texel (0, 1), blue.
    EXPECT_TRUE(Near(At(90, 190), c.bottomLeft));
    EXPECT_TRUE(Near(At(110, 210), c.topRight));
}

INSTANTIATE_TEST_SUITE_P(Cases, SpriteFlipTest,
                         ::testing::Values(FlipCase{"Upright", false, false, kRed, kWhite},
                                           FlipCase{"FlipX", true, false, kGreen, kBlue},
                                           FlipCase{"FlipY", false, true, kBlue, kGreen},
                                           FlipCase{"FlipBoth", true, true, kWhite, kRed}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldRenderTest, SpriteTintAndPivotPlaceIt) {
    MakeCamera({0, 0, -10}, 5);
    SpriteRenderer* sr = MakeSprite(Solid(kWhite), {0, 0, 0});
    // Pivot at the bottom left: the square grows up and right from the position.
    sr->sprite = Sprite::Create(sr->sprite->texture, {0, 0, 4, 4}, {0, 0}, 4);
    // Red at half alpha over black gives 128. The square now spans 100 to 140 by 200 to 240, which
    // puts (120, 220) in its middle and (80, 180) outside.
    sr->color = {1, 0, 0, 0.5f};
    Draw();
    EXPECT_TRUE(Near(At(120, 220), {128, 0, 0, 255}));
    EXPECT_TRUE(Near(At(80, 180), kBlack));
}

TEST_F(WorldRenderTest, RotatedSpriteTurnsOnScreen) {
    MakeCamera({0, 0, -10}, 5);
    SpriteRenderer* sr = MakeSprite(Solid(kRed), {0, 0, 0});
    sr->transform()->SetLocalEulerAngles({0, 0, 45});
    Draw();
    // A diamond now: a point past the square's side lies inside, its old corner outside.
    EXPECT_TRUE(Near(At(100 + 24, 200), kRed));
    // Half the diagonal is 20 * 1.414, about 28 pixels: 24 along the axis is inside, while 18 + 18
    // = 36 is beyond the slanted edge.
    EXPECT_TRUE(Near(At(100 + 18, 200 + 18), kBlack));
}

TEST_F(WorldRenderTest, ChangedTexturePixelsShowAfterApply) {
    MakeCamera({0, 0, -10}, 5);
    auto tex = Solid(kRed);
    MakeSprite(tex, {0, 0, 0});
    Draw();
    // The texture has to be drawn once in red first, so that the second Draw tests a change to a
    // picture already in use.
    ASSERT_TRUE(Near(At(100, 200), kRed));
    tex->SetPixels32(std::vector<Color32>(16, kGreen));
    tex->Apply();
    Draw();
    EXPECT_TRUE(Near(At(100, 200), kGreen));
}

TEST_F(WorldRenderTest, MeshDrawsWithItsMaterial) {
    MakeCamera({0, 0, -10}, 5);
    struct Case {
        const char* name;
        bool withTriangles;
    };
    for (Case c : {Case{"Triangles", true}, Case{"BoundsQuad", false}}) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::New("Mesh");
        go->transform()->SetPosition({1, 1, 0});
        auto mesh = std::make_shared<Mesh>();
        mesh->vertices = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
        mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        // Without triangles the mesh must still draw, filling the same square from its bounds.
        if (c.withTriangles) mesh->triangles = {0, 1, 2, 0, 2, 3};
        go->AddComponent<MeshFilter>()->mesh = mesh;
        auto* mr = go->AddComponent<MeshRenderer>();
        mr->sharedMaterial = std::make_shared<Material>();
        mr->sharedMaterial->SetMainTexture(Solid(kWhite));
        mr->sharedMaterial->SetColor({0, 0, 1, 1});
        Draw();
        // White texture times blue material gives blue. The square spans 220 to 260 up, so y = 270
        // is just above it.
        EXPECT_TRUE(Near(At(140, 240), kBlue));
        EXPECT_TRUE(Near(At(140, 270), kBlack));
        // Removed before the next case, whose mesh stands on the same spot and would otherwise
        // pass on this one's pixels.
        Object::DestroyImmediate(go);
    }
}

TEST_F(WorldRenderTest, NoCameraLeavesTheScreenBlackAndBadSizesFail) {
    MakeSprite(Solid(kRed), {0, 0, 0});
    Draw();
    EXPECT_TRUE(Near(At(100, 200), kBlack));
    LogCapture log;
    // A zero width makes Render return false and log an error, which the capture set up beforehand
    // picks up.
    EXPECT_FALSE(renderer.Render(0, 10));
    EXPECT_TRUE(log.Contains(LogType::Error, "OffscreenRenderer"));
}

}  // namespace
