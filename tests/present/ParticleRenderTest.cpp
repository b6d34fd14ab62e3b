/*
 * Draws particle systems and cross-faded sprites through the real renderer and compares single
 * pixels with values worked out by hand. Most tests build a camera and a burst of motionless
 * particles, run a frame so that the particles are born, then draw and probe just inside and just
 * outside the expected shape. Others check sorting against sprites, drawing under a canvas, and
 * materials whose values belong to one renderer or are shared. The last test plays the confetti
 * template on a large screen and counts lit areas over time, since its particles have no fixed
 * places to probe.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "PresentFixture.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/world/Material.h"
#include "engine/world/ParticleSystem.h"

using namespace presenttest;

namespace {

const Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

// The camera used here: 40 picture pixels per world unit, world (0, 0) at picture (100, 200).
class ParticleRenderTest : public PresentTest {
protected:
    // Particles that stay where they are born, in one colour, for as long as a test looks.
    static ParticleSystem* MakeBurst(Vector3 at, Color color, float size, int count = 30) {
        // Emission is one burst in a very short, unlooped run, and zero speed with a lifetime of
        // 100 keeps the particles in place. Callers adjust the returned system before their first
        // Frames call, so the changes apply to the particles when they are born.
        GameObject* go = GameObject::New("fx");
        go->transform()->SetPosition(at);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->loop = false;
        ps->duration = 0.01f;
        ps->rateOverTime = 0;
        ps->burstCount = count;
        ps->startSpeed = 0;
        ps->startLifetime = 100;
        ps->startSize = size;
        ps->startColor = color;
        // The end colour multiplies the start colour rather than replacing it, so white keeps the
        // particles in their start colour.
        ps->endColor = Color::White();
        return ps;
    }
};

// World (1, 2) lands at 100 + 40, 200 + 80 = (140, 280). A sprite of size 1 is 40 pixels wide and
// reaches 20 from its middle, hence probes at 17 and 23. The soft dot thins out towards its edge,
// so its inside probe stays closer, at 6.
struct BurstCase {
    const char* name;
    bool sprite;        // a square picture, else the soft dot
    Vector2 at;         // world
    Vector2 pixel;      // where it lands
    int insideOffset;   // pixels from the middle that still show the particle
    int outsideOffset;  // pixels from the middle that show the background
};

class ParticleBurstRenderTest : public ParticleRenderTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(ParticleBurstRenderTest, ABurstIsDrawnWhereTheSystemIs) {
    const BurstCase& c = GetParam();
    MakeCamera({0, 0, -10}, 5);
    // Thirty particles on one spot build up coverage, so even the soft dot comes close to its full
    // colour near the middle.
    ParticleSystem* ps = MakeBurst({c.at.x, c.at.y, 0}, Color::White(), 1);
    if (c.sprite) {
        auto tex = Solid(kGreen, 8, 8);
        ps->sprites = {Sprite::Create(tex, {0, 0, 8, 8})};
    } else {
        ps->startColor = Color::Red();
    }
    Frames(1);
    ASSERT_EQ(ps->ParticleCount(), 30);
    Draw();
    Color32 want = c.sprite ? kGreen : kRed;
    int x = static_cast<int>(c.pixel.x), y = static_cast<int>(c.pixel.y);
    EXPECT_TRUE(Near(At(x, y), want, 30));
    EXPECT_TRUE(Near(At(x + c.insideOffset, y), want, 60));
    EXPECT_TRUE(Near(At(x + c.outsideOffset, y), kBlack, 3));
    EXPECT_TRUE(Near(At(x, y - c.outsideOffset), kBlack, 3));
    // This is the point mirrored through the picture's centre, for example (60, 120) for (140,
    // 280), where the burst would land if both axes were flipped.
    EXPECT_TRUE(Near(At(100 - (x - 100), 200 - (y - 200)), kBlack, 3)) << "nothing on the far side";
}

INSTANTIATE_TEST_SUITE_P(Cases, ParticleBurstRenderTest,
                         ::testing::Values(BurstCase{"SoftDot", false, {1, 2}, {140, 280}, 6, 24},
                                           BurstCase{"Sprite", true, {-1, 1}, {60, 240}, 17, 23}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleRenderTest, ParticlesFlyAndFadeAsDrawn) {
    MakeCamera({0, 0, -10}, 5);
    ParticleSystem* ps = MakeBurst({0, 0, 0}, Color::Red(), 0.5f, 1);
    ps->startSpeed = 2;
    // Without a spread angle the particle goes straight up, so its place can be worked out
    // exactly.
    ps->shapeAngle = 0;
    ps->startLifetime = 2;
    ps->endColor = Color(1, 1, 1, 0);
    // The tiny first step gives birth to the particle with almost no age, so the ten steps after
    // it make up nearly all of its one second of flight.
    Frames(1, 0.001f);
    Frames(10, 0.1f);  // one unit up, half its life
    Draw();
    EXPECT_TRUE(Near(At(100, 200), kBlack)) << "it left its birthplace";
    // Speed 2 for one second is 2 units, or 80 pixels, so the particle is at y = 280. Half its
    // life of 2 has passed, so alpha is about 0.5 and red over black is about 128. Green staying
    // near 0 shows that the white end colour only tints.
    Color32 mid = At(100, 280);
    EXPECT_NEAR(mid.r, 128, 20) << "half faded at half its life";
    EXPECT_LE(mid.g, 3);
}

// Particles against two sprites on the same spot, by sorting layer and order.
struct ParticleSortCase {
    const char* name;
    int particleOrder;
    std::string particleLayer;
    Color32 middle;  // where the front square is
    Color32 ring;    // over the back square only
};

class ParticleSortTest : public ParticleRenderTest, public ::testing::WithParamInterface<ParticleSortCase> {};

TEST_P(ParticleSortTest, ParticlesTakeTheirPlaceInTheSpritesOrder) {
    const ParticleSortCase& c = GetParam();
    MakeCamera({0, 0, -10}, 5);
    // Layers are listed from back to front, and their place in this list outranks sortingOrder.
    renderer.Scene().SetSortingLayers({"Back", "Default", "Front"});
    SpriteRenderer* back = MakeSprite(Solid(kGreen), {0, 0, 0});
    back->sortingOrder = 0;
    SpriteRenderer* front = MakeSprite(Solid(kBlue, 4, 4), {0, 0, 0});
    front->transform()->SetLocalScale({0.5f, 0.5f, 1});  // a smaller square in the middle
    front->sortingOrder = 10;
    ParticleSystem* ps = MakeBurst({0, 0, 0}, Color::Red(), 2, 5);
    // A solid picture gives the burst a hard edge, and the white start colour leaves that
    // picture's red unchanged.
    ps->sprites = {Sprite::Create(Solid(kRed), {0, 0, 4, 4})};
    ps->startColor = Color::White();
    ps->sortingOrder = c.particleOrder;
    ps->sortingLayerName = c.particleLayer;
    Frames(1);
    Draw();
    EXPECT_TRUE(Near(At(100, 200), c.middle)) << "the middle";
    // The front square reaches 10 pixels from the centre, the back one 20 and the particles 40, so
    // offsets 15 and 30 each fall between two edges.
    EXPECT_TRUE(Near(At(100 + 15, 200), c.ring)) << "outside the front square";
    EXPECT_TRUE(Near(At(100 + 30, 200), kRed)) << "outside both squares";
}

INSTANTIATE_TEST_SUITE_P(Cases, ParticleSortTest,
                         ::testing::Values(ParticleSortCase{"BetweenThem", 5, "Default", kBlue, kRed},
                                           ParticleSortCase{"InFront", 11, "Default", kRed, kRed},
                                           ParticleSortCase{"BehindBoth", -1, "Default", kBlue, kGreen},
                                           ParticleSortCase{"LayerOverOrder", -100, "Front", kRed, kRed},
                                           ParticleSortCase{"LayerUnderOrder", 100, "Back", kBlue, kGreen}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleRenderTest, UnderACanvasTheyDrawInItsScreenSpaceAndOrder) {
    // A camera that would put world (50, 300) far off the picture: the canvas's particles must not go
    // through it.
    MakeCamera({0, 0, -10}, 5, Color::Blue());
    // Children draw in the order they are made here: green image, particles, blue image. Moving
    // one of these blocks changes what the test proves. Sent through the camera, (50, 300) would
    // land at (100 + 50 * 40, 200 + 300 * 40) = (2100, 12200).
    GameObject* canvas = MakeCanvas();
    MakeImage(canvas, {100, 200}, {200, 400}, Color::Green());
    GameObject* holder = MakeRect(canvas, {50, 300}, {10, 10}, "Confetti");
    auto* ps = holder->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->duration = 0.01f;
    ps->rateOverTime = 0;
    ps->burstCount = 10;
    ps->startSpeed = 0;
    ps->startLifetime = 100;
    ps->startSize = 20;  // canvas units, here screen pixels
    ps->startColor = Color::Red();
    ps->endColor = Color::White();
    ps->sprites = {Sprite::Create(Solid(kRed), {0, 0, 4, 4})};
    MakeImage(canvas, {150, 100}, {20, 20}, Color::Blue());
    Frames(1);
    Draw();
    EXPECT_TRUE(Near(At(50, 300), kRed)) << "over the image before it";
    EXPECT_TRUE(Near(At(50 + 8, 300 - 8), kRed));
    // Size 20 reaches 10 units from the middle, so 8 is still inside on both axes and 14 shows the
    // image behind.
    EXPECT_TRUE(Near(At(50 + 14, 300), kGreen));
    EXPECT_TRUE(Near(At(150, 100), kBlue)) << "the image after it still draws";
}

struct FadeCase {
    const char* name;
    // A negative value means that the test leaves _Value alone, which checks the material's own
    // default.
    float value;
    Color32 expected;
};

class CrossFadeRenderTest : public ParticleRenderTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(CrossFadeRenderTest, TheSpritesShapeShowsSourceBlendOrTarget) {
    const FadeCase& c = GetParam();
    MakeCamera({0, 0, -10}, 5);
    // The sprite gives only the shape: one unit square, whatever its own picture.
    SpriteRenderer* sr = MakeSprite(Solid(kGreen), {0, 0, 0});
    sr->sharedMaterial = Resources::Load<Material>("Materials/CrossFade");
    ASSERT_NE(sr->sharedMaterial, nullptr);
    // The renderer's own copy is edited, so the loaded material keeps its textures and value.
    std::shared_ptr<Material> own = sr->GetMaterial();
    own->SetTexture("_SourceTex", Solid(kRed, 8, 8));
    own->SetTexture("_TargetTex", Solid(kBlue, 2, 6));  // another size is stretched over the same shape
    if (c.value >= 0) own->SetFloat("_Value", c.value);
    Draw();
    EXPECT_TRUE(Near(At(100, 200), c.expected, 4));
    EXPECT_TRUE(Near(At(100 - 17, 200 + 17), c.expected, 4)) << "to the shape's corner";
    EXPECT_TRUE(Near(At(100 + 23, 200), kBlack)) << "nothing outside the shape";
}

// Half mixes red and blue evenly, 127.5 in each channel, rounded to 128. A value of 3 must behave
// like 1 and not push the mix past the target.
INSTANTIATE_TEST_SUITE_P(Cases, CrossFadeRenderTest,
                         ::testing::Values(FadeCase{"DefaultIsTheSource", -1, kRed},
                                           FadeCase{"Source", 0, kRed},
                                           FadeCase{"Half", 0.5f, Color32{128, 0, 128, 255}},
                                           FadeCase{"Target", 1, kBlue},
                                           FadeCase{"BeyondOneIsTheTarget", 3, kBlue}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CrossFadeRenderTest, EachRendererFadesItsOwnCopyAndChangesShowAtOnce) {
    MakeCamera({0, 0, -10}, 5);
    auto shared = Resources::Load<Material>("Materials/CrossFade");
    // The textures go onto the shared material before the left renderer takes its copy, because
    // the copy carries over what is set at that time.
    shared->SetTexture("_SourceTex", Solid(kRed));
    shared->SetTexture("_TargetTex", Solid(kBlue));
    SpriteRenderer* left = MakeSprite(Solid(kGreen), {-1, 0, 0});
    SpriteRenderer* right = MakeSprite(Solid(kGreen), {1, 0, 0});
    left->sharedMaterial = right->sharedMaterial = shared;
    // The first GetMaterial call separates the left renderer from the shared material. Later calls
    // must return the same copy: below, the value 1 set through one call has to hold when the next
    // one changes the texture, or the left sprite would not turn green.
    left->GetMaterial()->SetFloat("_Value", 1);
    Draw();
    EXPECT_TRUE(Near(At(60, 200), kBlue));
    EXPECT_TRUE(Near(At(140, 200), kRed)) << "the other renderer kept the shared material";
    EXPECT_FLOAT_EQ(shared->GetFloat("_Value"), 0);

    // The next frame shows a new value and a new target picture.
    left->GetMaterial()->SetFloat("_Value", 0.5f);
    Draw();
    EXPECT_TRUE(Near(At(60, 200), Color32{128, 0, 128, 255}, 4));
    left->GetMaterial()->SetFloat("_Value", 1);
    left->GetMaterial()->SetTexture("_TargetTex", Solid(kGreen));
    Draw();
    EXPECT_TRUE(Near(At(60, 200), kGreen));
}

TEST_F(CrossFadeRenderTest, AClearSideFadesThePictureInWithoutDarkening) {
    MakeCamera({0, 0, -10}, 5, Color::White());
    SpriteRenderer* sr = MakeSprite(Solid(kGreen), {0, 0, 0});
    sr->sharedMaterial = Resources::Load<Material>("Materials/CrossFade");
    auto m = sr->GetMaterial();
    // The clear pixels are black with alpha 0. Weighted by alpha, the mix is full blue at half
    // coverage, which over white gives (128, 128, 255). Mixing the plain colours first would halve
    // the blue as well and leave about 192 in that channel.
    m->SetTexture("_SourceTex", Solid(Color32{0, 0, 0, 0}));
    m->SetTexture("_TargetTex", Solid(kBlue));
    m->SetFloat("_Value", 0.5f);
    Draw();
    // Half the blue over the white ground, not blue mixed with the clear pixels' black.
    EXPECT_TRUE(Near(At(100, 200), Color32{128, 128, 255, 255}, 4));
    m->SetTexture("_SourceTex", nullptr);
    m->SetTexture("_TargetTex", nullptr);
    Draw();
    EXPECT_TRUE(Near(At(100, 200), Color32{255, 255, 255, 255})) << "no textures draw nothing";
}

}  // namespace

namespace {

// The decoration screen's confetti on a phone-sized screen, through the game's canvas scaling.
class ConfettiRenderTest : public PresentTest {
protected:
    // Cell limits and the drawn size both use these, so they must match the engine's screen size
    // set in Configure.
    static constexpr int kW = 1080, kH = 2340;
    void Configure(EngineOptions& o) override {
        o.screenWidth = kW;
        o.screenHeight = kH;
    }
    // Cells of a grid over the picture (columns x rows) holding at least `least` lit pixels.
    int LitCells(int columns, int rows, int y0, int y1, int least) const {
        int lit = 0;
        for (int cx = 0; cx < columns; ++cx)
            for (int cy = 0; cy < rows; ++cy) {
                int n = 0;
                // Multiplying before dividing lets neighbouring cells share their limits without
                // gaps, even when the size doesn't divide evenly. Steps of 3 both ways look at
                // about one pixel in nine, so `least` counts samples, not pixels.
                for (int y = y0 + (y1 - y0) * cy / rows; y < y0 + (y1 - y0) * (cy + 1) / rows; y += 3)
                    for (int x = kW * cx / columns; x < kW * (cx + 1) / columns; x += 3)
                        if (!Near(At(x, y), kBlack, 30)) ++n;
                if (n >= least) ++lit;
            }
        return lit;
    }
};

TEST_F(ConfettiRenderTest, TheConfettiFallsOverTheWholeScreenAndEnds) {
    GameObject* canvas = MakeCanvas();
    canvas->AddComponent<CanvasScaler>();
    // The scaler gets a frame on the canvas before the confetti is placed under it.
    Frames(1);
    GameObject* confetti = Instantiate(Resources::Load<Template>("Particles/Confetti"), canvas->transform());
    ASSERT_NE(confetti, nullptr);
    auto* ps = confetti->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    // Frames pass without a Play call, so a template that started by itself would already have
    // particles here.
    Frames(5);
    EXPECT_EQ(ps->ParticleCount(), 0) << "it waits for the screen to play it";
    ps->Play();
    Seconds(0.5f);
    Draw(kW, kH);
    // y counts from the bottom, so kH / 2 to kH is the upper half, cut into six columns 180 pixels
    // wide. One column may stay below the limit.
    EXPECT_GE(LitCells(6, 1, kH / 2, kH, 20), 5) << "spread across the top half";
    Seconds(1.5f);
    Draw(kW, kH);
    // Setting the variable to a folder keeps this moment's picture for viewing. The outcome of the
    // save isn't checked, so it can't change the test's result.
    if (const char* dir = std::getenv("SNOOPWELL_SHOTS"))
        renderer.RenderToPng(std::string(dir) + "/Confetti.png", kW, kH);
    EXPECT_GE(LitCells(6, 1, 0, kH / 2, 10), 4) << "falling into the bottom half";
    // Eight seconds have now passed since Play. With a limit of 1, a single lit sample in one of
    // the 24 cells fails the test.
    Seconds(6.0f);
    Draw(kW, kH);
    EXPECT_EQ(LitCells(6, 4, 0, kH, 1), 0) << "all gone";
}

}  // namespace
