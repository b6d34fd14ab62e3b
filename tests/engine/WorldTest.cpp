/*
 * Checks camera conversions, ray hits, sprite bounds and PNG coding against values worked out by
 * hand. The WorldTest cases share a fixture that puts one orthographic camera at (2, 3, -10) on a
 * 1080 x 1920 screen, so the expected numbers depend on that setup. The texture case needs no
 * scene and runs without the fixture.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/world/Camera.h"
#include "engine/world/Physics.h"
#include "engine/world/Renderer.h"
#include "engine/world/Texture2D.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class WorldTest : public enginetest::EngineTest {
protected:
    Camera* cam = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetResolution(1080, 1920);
        GameObject* go = GameObject::New("Camera");
        go->SetTag("MainCamera");
        // At z -10, a point on the z = 0 plane has depth 10, the third value the conversions
        // expect.
        go->transform()->SetPosition({2, 3, -10});
        cam = go->AddComponent<Camera>();
        cam->orthographicSize = 10;
    }
};

TEST_F(WorldTest, OrthographicConversionsRoundTrip) {
    EXPECT_EQ(Camera::Main(), cam);
    // The view is 20 units high and 20 * 1080/1920 wide, centred on the camera.
    ExpectNear(cam->WorldToScreenPoint({2, 3, 0}), {540, 960, 10});
    // 1920 pixels over 20 units is 96 per unit, so 10 units above the centre gives 960 + 960 =
    // 1920.
    ExpectNear(cam->WorldToScreenPoint({2, 13, 0}), {540, 1920, 10});
    ExpectNear(cam->ScreenToWorldPoint({0, 0, 10}), {2 - 5.625f, -7, 0});
    Vector3 w{4.5f, -1.25f, 0};
    ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(w)), w);

    // With a target texture the pixel size comes from it, not the screen, so the centre moves to
    // (100, 50).
    cam->targetTexture = std::make_shared<RenderTexture>(200, 100);
    EXPECT_EQ(cam->PixelWidth(), 200);
    ExpectNear(cam->WorldToScreenPoint({2, 3, 0}), {100, 50, 10});
}

TEST_F(WorldTest, RaysHitTheNearestColliderOnTheMaskedLayers) {
    GameObject* near = GameObject::New("near");
    near->transform()->SetPosition({2, 3, -2});
    near->AddComponent<BoxCollider>();
    GameObject* far = GameObject::New("far");
    far->transform()->SetPosition({2, 3, 5});
    far->AddComponent<BoxCollider>();
    far->SetLayer(5);

    Ray ray = cam->ScreenPointToRay({540, 960, 0});
    RaycastHit hit;
    // ASSERT stops the test on a miss, before hit.collider is dereferenced.
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider->gameObject(), near);
    // The box reaches half a unit from its centre at z -2, so the ray enters at -2.5.
    EXPECT_NEAR(hit.point.z, -2.5f, 1e-3);
    ASSERT_TRUE(Physics::Raycast(ray, hit, 1e30f, 1 << 5));
    EXPECT_EQ(hit.collider->gameObject(), far);
    near->SetActive(false);
    EXPECT_EQ(Physics::RaycastAll(ray).size(), 1u);
    // The corner pixel's ray runs through (-3.625, -7), clear of both boxes.
    EXPECT_FALSE(Physics::Raycast(cam->ScreenPointToRay({0, 0, 0}), hit));
}

TEST_F(WorldTest, SpriteBoundsFollowPivotAndTransform) {
    auto tex = std::make_shared<Texture2D>(200, 100);
    auto sprite = Sprite::Create(tex, {0, 0, 200, 100}, {0, 0}, 100);
    ASSERT_TRUE(sprite);
    GameObject* go = GameObject::New("s");
    go->transform()->SetPosition({1, 1, 0});
    go->transform()->SetLocalScale({2, 2, 1});
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = sprite;
    Bounds b = sr->GetBounds();
    ExpectNear(b.Min(), {1, 1, 0});
    // 200 x 100 pixels at 100 per unit is 2 x 1 units, doubled by the scale to 4 x 2. The (0, 0)
    // pivot puts the lower left corner at the position.
    ExpectNear(b.Max(), {5, 3, 0});

    LogCapture log;
    // 150 + 100 passes the texture's width of 200.
    EXPECT_EQ(Sprite::Create(tex, {150, 0, 100, 100}), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "outside"));
}

TEST(TextureTest, PixelsSurviveAPngRoundTripBottomRowFirst) {
    Texture2D t(3, 2);
    t.SetPixel32(0, 0, {255, 0, 0, 255});  // bottom left
    t.SetPixel32(2, 1, {0, 0, 255, 128});  // top right
    auto png = t.EncodeToPNG();
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    auto back = Texture2D::FromPNG("back", png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Width(), 3);
    EXPECT_EQ(back->GetPixel32(0, 0), Color32(255, 0, 0, 255));
    EXPECT_EQ(back->GetPixel32(2, 1), Color32(0, 0, 255, 128));
    // A pixel never set reads back as transparent black.
    EXPECT_EQ(back->GetPixel32(1, 1), Color32(0, 0, 0, 0));

    LogCapture log;
    EXPECT_EQ(Texture2D::FromPNG("junk", {1, 2, 3, 4}), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "not an image"));
}

}  // namespace
