/*
 * Checks that world components and their assets load from files, survive copying and are found by
 * name in the component registry. The fixture writes a small assets folder to a temporary
 * directory before the engine starts and points the engine at it; the tests then load from it by
 * path without extension, where the type asked for decides which file is read. Some of the files
 * are broken or of the wrong kind on purpose, and those tests look at both the result and the
 * message logged. The last test starts and stops the engine itself, as it needs no assets.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Text.h"
#include "engine/world/Animator.h"
#include "engine/world/Camera.h"
#include "engine/world/Material.h"
#include "engine/world/ParticleSystem.h"
#include "engine/world/Physics.h"
#include "engine/world/Renderer.h"
#include "engine/world/SpriteAtlas.h"
#include "engine/world/Texture2D.h"
#include "support/EngineFixture.h"
#include "support/WavBytes.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A texture whose bottom-left pixel is red and the rest blue, so a flipped load shows.
std::string Png(int w, int h) {
    // Row 0 is the bottom row in Texture2D, while a PNG stores its top row first, so writing and
    // reading must each turn the rows over. If only one did, the red pixel would come back at the
    // top left.
    Texture2D t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t.SetPixel32(x, y, x == 0 && y == 0 ? Color32(255, 0, 0, 255) : Color32(0, 0, 255, 255));
    std::vector<uint8_t> png = t.EncodeToPNG();
    return std::string(png.begin(), png.end());
}

// An assets folder of the test's own, written before the engine starts.
class WorldAssetsTest : public enginetest::EngineTest {
protected:
    void Configure(EngineOptions& o) override {
        std::string pattern = (fs::temp_directory_path() / "snoopwell-worldassets-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable buffer that ends in a zero
        // byte; a string's own data is copied for that.
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        ASSERT_NE(mkdtemp(buf.data()), nullptr);
        dir_ = buf.data();
        // Has no sidecar, so its sprite shows the defaults. It shares the path Room/Cat with the
        // template Cat.json further down, and only the requested type tells them apart.
        Write("Room/Cat.png", Png(40, 20));
        Write("Room/Props.png", Png(64, 32));
        // The outer fields describe the whole picture and serve as defaults for the cut sprites.
        // Two entries are bad on purpose: "outside" reaches x = 60 + 16 = 76 in a texture 64 wide,
        // and the last one has no name.
        Write("Room/Props.sprite.json", R"({"pivot": [0, 0], "pixelsPerUnit": 32, "border": [1, 2, 3, 4],
            "sprites": [
              {"name": "door", "rect": [0, 0, 16, 32], "pivot": [0.5, 0]},
              {"name": "window", "rect": [16, 16, 16, 16], "pixelsPerUnit": 16},
              {"name": "outside", "rect": [60, 0, 16, 16]},
              {"rect": [0, 0, 1, 1]}
            ]})");
        Write("Room/Smudged.png", Png(8, 8));
        // A good picture beside a sidecar that does not parse.
        Write("Room/Smudged.sprite.json", "{ not json");
        // "Idle" is listed first and is the state the animator starts in; the only way out is the
        // bool "awake" becoming true.
        Write("Room/CatAnim.json", R"({"parameters": [{"name": "awake", "type": "bool"}],
            "clips": [{"name": "Idle", "length": 2}],
            "layers": [{"states": [{"name": "Idle"}, {"name": "Walk"}],
                        "transitions": [{"from": "Idle", "to": "Walk",
                                         "conditions": [{"param": "awake", "mode": "if"}]}]}]})");
        // Mixes good and bad entries: "_Bad" is text where a number belongs, "_Color" has no
        // alpha, and "_Mask" names a picture that was not written.
        Write("Room/Glow.json", R"({"shader": "Sprites/Glow", "renderQueue": 3100,
            "floats": {"_Strength": 0.25, "_Bad": "high"}, "colors": {"_Color": [1, 0.5, 0], "_Tint": [0, 0, 0, 0.5]},
            "textures": {"_MainTex": "Room/Cat", "_Mask": "Room/NoSuchMask"}})");
        // The sprite is asked for as "room/cat", in lower case, so loading this template also
        // checks that case does not matter in asset paths.
        Write("Room/Cat.json", R"({"name": "Cat", "components": [
            {"type": "SpriteRenderer", "fields": {"sprite": {"asset": "room/cat"}, "sortingOrder": 3,
                                                  "color": [1, 0, 0, 1], "sharedMaterial": {"asset": "Room/Glow"}}},
            {"type": "Animator", "fields": {"runtimeAnimatorController": {"asset": "Room/CatAnim"}, "speed": 2}},
            {"type": "AudioSource", "fields": {"clip": {"asset": "Audio/Meow"}, "playOnAwake": true, "loop": true,
                                               "volume": 0.5}}]})");
        Write("Audio/Meow.wav", enginetest::SilentWav(0.5f));
        // Begins like a WAV file but has no valid chunks after the header, so it passes a look at
        // the name and fails when read.
        Write("Audio/Broken.wav", "RIFF....WAVEjunk");
        // The content is never parsed in these tests: loading a font has to yield only its name
        // and path.
        Write("Fonts/Round.ttf", "not really a font");
        o.assetsDir = dir_.string();
    }
    void TearDown() override {
        // The engine stops before its assets folder goes. The error_code form of remove_all
        // reports a failure instead of throwing, so a leftover file does not fail the test.
        EngineTest::TearDown();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void Write(const std::string& rel, const std::string& bytes) {
        // The parent folders are made first, as ofstream does not create them. The stream is a
        // temporary, so the file is flushed and closed by the end of the statement; binary mode
        // keeps the PNG and WAV bytes unchanged.
        fs::create_directories((dir_ / rel).parent_path());
        std::ofstream(dir_ / rel, std::ios::binary) << bytes;
    }
    fs::path dir_;
};

TEST_F(WorldAssetsTest, TemplateWithSpriteAnimatorAndSoundInstantiatesWithItsAssets) {
    GameObject* cat = InstantiatePath("Room/Cat");
    ASSERT_NE(cat, nullptr);

    auto* renderer = cat->GetComponent<SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->sprite, nullptr);
    // Compares pointers: the sprite reached through the template and the texture loaded here must
    // be the same object, although the two paths differ in case.
    EXPECT_EQ(renderer->sprite->texture, Resources::Load<Texture2D>("Room/Cat")) << "one texture, shared";
    EXPECT_EQ(renderer->sprite->rect, (Rect{0, 0, 40, 20}));
    // No sidecar gives a pivot, so it is half of 40 x 20.
    EXPECT_EQ(renderer->sprite->pivot, (Vector2{20, 10})) << "the centre, in pixels";
    EXPECT_FLOAT_EQ(renderer->sprite->pixelsPerUnit, 100);
    EXPECT_EQ(renderer->sprite->texture->GetPixel32(0, 0), Color32(255, 0, 0, 255)) << "row 0 is the bottom";
    EXPECT_EQ(renderer->sortingOrder, 3);
    EXPECT_EQ(renderer->color, Color(1, 0, 0, 1));
    ASSERT_NE(renderer->sharedMaterial, nullptr);
    EXPECT_EQ(renderer->sharedMaterial->shader->name, "Sprites/Glow");

    auto* animator = cat->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animator->runtimeAnimatorController, nullptr);
    EXPECT_FLOAT_EQ(animator->speed, 2);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // The parameter alone changes nothing until the animator updates, so a frame runs before the
    // state is read again.
    animator->SetBool("awake", true);
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"))
        << "the controller's transitions work";

    auto* source = cat->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->clip, nullptr);
    EXPECT_NEAR(source->clip->Length(), 0.5f, 1e-4);
    EXPECT_EQ(source->clip->name, "Meow");
    EXPECT_FLOAT_EQ(source->volume, 0.5f);
    // The fields have to be filled in before Awake runs: if they came later, Awake would find no
    // clip and the default setting.
    EXPECT_TRUE(source->IsPlaying()) << "playOnAwake sees the fields read before Awake";
}

TEST_F(WorldAssetsTest, SidecarSetsTheSpriteAndCutsTheAtlas) {
    // Created before the first load, so that it catches the messages given while the files are
    // read.
    LogCapture log;
    auto whole = Resources::Load<Sprite>("Room/Props");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->pivot, (Vector2{0, 0}));
    EXPECT_FLOAT_EQ(whole->pixelsPerUnit, 32);
    EXPECT_EQ(whole->border, (Vector4{1, 2, 3, 4}));
    // 64 x 32 pixels at 32 pixels per unit make 2 x 1 world units.
    EXPECT_EQ(whole->WorldSize(), (Vector2{2, 1}));

    auto atlas = Resources::Load<SpriteAtlas>("Room/Props");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->texture, whole->texture);
    ASSERT_EQ(atlas->SpriteCount(), 2) << "the rect outside the texture and the nameless one are left out";
    auto door = atlas->GetSprite("door");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->rect, (Rect{0, 0, 16, 32}));
    // The sidecar gives pivots as fractions of the sprite, which are kept in pixels: 0.5 * 16 = 8
    // across and 0 up.
    EXPECT_EQ(door->pivot, (Vector2{8, 0}));
    EXPECT_FLOAT_EQ(door->pixelsPerUnit, 32) << "the atlas's pixels per unit by default";
    auto window = atlas->GetSprite("window");
    ASSERT_NE(window, nullptr);
    EXPECT_FLOAT_EQ(window->pixelsPerUnit, 16);
    // "window" names no pivot and gets its own centre, not the (0, 0) set for the whole picture;
    // only the pixels per unit are passed down.
    EXPECT_EQ(window->pivot, (Vector2{8, 8}));
    EXPECT_EQ(atlas->GetSprite("outside"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "outside the texture"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "needs a \"name\""));

    auto smudged = Resources::Load<Sprite>("Room/Smudged");
    ASSERT_NE(smudged, nullptr) << "a broken sidecar leaves the defaults";
    // The centre of 8 x 8, as if there were no sidecar.
    EXPECT_EQ(smudged->pivot, (Vector2{4, 4}));
    EXPECT_TRUE(log.Contains(LogType::Warning, "not a JSON object"));

    // A picture without a sidecar is still an atlas, only an empty one, so callers get an object
    // and not null.
    auto plain = Resources::Load<SpriteAtlas>("Room/Cat");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->SpriteCount(), 0);
}

TEST_F(WorldAssetsTest, MaterialKeepsWhatItCanRead) {
    LogCapture log;
    auto m = Resources::Load<Material>("Room/Glow");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name, "Glow");
    EXPECT_EQ(m->renderQueue, 3100);
    // One bad entry does not spoil the file: what can be read is kept, and each entry that cannot
    // is left unset and named in a warning.
    EXPECT_FLOAT_EQ(m->GetFloat("_Strength"), 0.25f);
    EXPECT_FALSE(m->HasProperty("_Bad"));
    // color() reads the "_Color" property, and MainTexture() below reads "_MainTex".
    EXPECT_EQ(m->color(), Color(1, 0.5f, 0, 1)) << "three numbers are an opaque colour";
    EXPECT_EQ(m->GetColor("_Tint"), Color(0, 0, 0, 0.5f));
    EXPECT_EQ(m->MainTexture(), Resources::Load<Texture2D>("Room/Cat"));
    EXPECT_FALSE(m->HasProperty("_Mask"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "_Mask"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "_Bad"));
}

// Other files share the .json and .wav extensions; reading them as the wrong kind answers null.
TEST_F(WorldAssetsTest, FilesOfAnotherKindLoadAsNull) {
    LogCapture log;
    // Room/Cat.json is a template and parses as JSON, so it is the absent "shader" that gives it
    // away.
    EXPECT_EQ(Resources::Load<Material>("Room/Cat"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "names no \"shader\""));
    EXPECT_EQ(Resources::Load<AnimatorController>("Room/Glow"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "it is not a controller"));
    EXPECT_EQ(Resources::Load<AudioClip>("Audio/Broken"), nullptr);
    // Room/Glow exists only as .json, so a request for a texture does not find it.
    EXPECT_EQ(Resources::Load<Texture2D>("Room/Glow"), nullptr) << "no PNG of that path";
    EXPECT_EQ(Resources::Load<Sprite>("Room/Nothing"), nullptr);

    // Asked for in lower case, but the name and path come back as the file itself is spelled.
    auto font = Resources::Load<Font>("Fonts/round");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->name, "Round");
    EXPECT_EQ(fs::path(font->path), dir_ / "Fonts/Round.ttf");
}

// A copy goes through every registered field, so a field left out of Fields would come back default.
TEST_F(WorldAssetsTest, CopiesKeepEveryWorldComponentsFields) {
    // Values set here should differ from the component's defaults, or a lost field would go
    // unnoticed. A field added to one of these components needs a value here and a check on the
    // copy below.
    GameObject* go = GameObject::New("Thing");
    auto* cam = go->AddComponent<Camera>();
    cam->orthographic = false;
    cam->fieldOfView = 40;
    cam->depth = 2;
    cam->cullingMask = 5;
    cam->clearFlags = CameraClearFlags::Depth;
    cam->rect = {0, 0, 0.5f, 1};
    auto* box = go->AddComponent<BoxCollider>();
    box->center = {1, 2, 3};
    box->size = {4, 5, 6};
    box->isTrigger = true;
    auto* flat = go->AddComponent<BoxCollider2D>();
    flat->offset = {1, 1};
    flat->size = {2, 3};
    auto* particles = go->AddComponent<ParticleSystem>();
    particles->playOnAwake = false;
    particles->rateOverTime = 3;
    particles->startColor = Color(0, 1, 0, 1);
    particles->maxParticles = 7;
    auto* filter = go->AddComponent<MeshFilter>();
    filter->mesh = std::make_shared<Mesh>();
    // The smallest mesh with a surface: one triangle whose indices point into the three vertices.
    filter->mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    filter->mesh->triangles = {0, 1, 2};
    auto* meshRenderer = go->AddComponent<MeshRenderer>();
    meshRenderer->sortingLayerName = "Front";
    meshRenderer->sharedMaterial = Resources::Load<Material>("Room/Glow");
    auto* lowPass = go->AddComponent<AudioLowPassFilter>();
    lowPass->cutoffFrequency = 800;
    go->AddComponent<AudioListener>();

    // The source object stays alive, so the mesh and the material can be compared with the
    // originals below.
    GameObject* copy = Instantiate(go);
    ASSERT_NE(copy, nullptr);
    auto* cam2 = copy->GetComponent<Camera>();
    ASSERT_NE(cam2, nullptr);
    EXPECT_FALSE(cam2->orthographic);
    EXPECT_FLOAT_EQ(cam2->fieldOfView, 40);
    EXPECT_FLOAT_EQ(cam2->depth, 2);
    EXPECT_EQ(cam2->cullingMask, 5);
    EXPECT_EQ(cam2->clearFlags, CameraClearFlags::Depth);
    EXPECT_EQ(cam2->rect, (Rect{0, 0, 0.5f, 1}));
    auto* box2 = copy->GetComponent<BoxCollider>();
    ASSERT_NE(box2, nullptr);
    EXPECT_EQ(box2->center, (Vector3{1, 2, 3}));
    EXPECT_EQ(box2->size, (Vector3{4, 5, 6}));
    EXPECT_TRUE(box2->isTrigger);
    auto* flat2 = copy->GetComponent<BoxCollider2D>();
    ASSERT_NE(flat2, nullptr);
    EXPECT_EQ(flat2->offset, (Vector2{1, 1}));
    EXPECT_EQ(flat2->size, (Vector2{2, 3}));
    auto* particles2 = copy->GetComponent<ParticleSystem>();
    ASSERT_NE(particles2, nullptr);
    // The copy must have its fields before it wakes, just as with a template; otherwise a particle
    // system that should stay quiet would start.
    EXPECT_FALSE(particles2->IsPlaying()) << "playOnAwake false is read before Awake";
    EXPECT_FLOAT_EQ(particles2->rateOverTime, 3);
    EXPECT_EQ(particles2->startColor, Color(0, 1, 0, 1));
    EXPECT_EQ(particles2->maxParticles, 7);
    auto* filter2 = copy->GetComponent<MeshFilter>();
    ASSERT_NE(filter2, nullptr);
    ASSERT_NE(filter2->mesh, nullptr);
    // Compares the content of the meshes, so the check holds whether the copy shares the mesh or
    // has its own; the material below is compared by pointer and has to be the same object.
    EXPECT_EQ(*filter2->mesh, *filter->mesh);
    auto* meshRenderer2 = copy->GetComponent<MeshRenderer>();
    ASSERT_NE(meshRenderer2, nullptr);
    EXPECT_EQ(meshRenderer2->sortingLayerName, "Front");
    EXPECT_EQ(meshRenderer2->sharedMaterial, meshRenderer->sharedMaterial)
        << "an asset is shared, not copied";
    // The copied renderer has to find the mesh on its own object. The triangle runs from 0 to 1 in
    // x and y and is flat in z, which gives (1, 1, 0).
    EXPECT_EQ(meshRenderer2->GetBounds().Size(), (Vector3{1, 1, 0}));
    auto* lowPass2 = copy->GetComponent<AudioLowPassFilter>();
    ASSERT_NE(lowPass2, nullptr);
    EXPECT_FLOAT_EQ(lowPass2->cutoffFrequency, 800);
    // Nothing was set on the listener, so its presence on the copy is what counts.
    EXPECT_NE(copy->GetComponent<AudioListener>(), nullptr);
}

TEST(WorldComponents, AreRegisteredUnderTheirOwnNames) {
    EngineOptions o;
    o.memoryPrefs = true;
    // A plain TEST has no fixture to start the engine, so the test pairs Init with Shutdown
    // itself.
    Engine::Init(o);
    // The list is kept by hand: a new world component is covered only once its name is added here.
    for (const char* name :
         {"Camera", "SpriteRenderer", "MeshFilter", "MeshRenderer", "BoxCollider", "BoxCollider2D",
          "Animator", "ParticleSystem", "AudioSource", "AudioListener", "AudioLowPassFilter"}) {
        const ComponentRegistry::Entry* e = ComponentRegistry::Find(name);
        ASSERT_NE(e, nullptr) << name;
        // The component is made without a GameObject, which is enough to ask for its type name. It
        // is destroyed at the end of each round, before the engine shuts down.
        std::unique_ptr<Component> made = e->make();
        // Templates find components by this name, so the name in the registry and the one the
        // object gives for itself have to match; STREQ compares the characters, not the pointers.
        EXPECT_STREQ(made->TypeName(), name);
    }
    Engine::Shutdown();
}

}  // namespace
