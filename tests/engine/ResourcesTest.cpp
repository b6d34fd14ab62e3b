/*
 * Exercises loading by path and type, from files and from memory, up to whole scenes. The fixture
 * writes a small assets folder before the engine starts, then registers a component and an image
 * loader that the tests use as a later layer would. Loads pass through a cache keyed by type and
 * path, so several tests compare pointers to tell a cached asset from a newly loaded one. Failures
 * are expected to give null or an empty scene plus a logged error, which LogCapture picks up.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/resources/TextAsset.h"
#include "support/EngineFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A type a later layer would add; its loader takes .png files.
struct ResFakeImage {
    std::string bytes;
};

// Records what its reference held when Awake ran. The three outcomes stay distinct: the initial
// text if Awake was not called, "null" if the reference was still unset, otherwise the target's
// name.
class ResSceneLink : public MonoBehaviour {
    ENGINE_COMPONENT(ResSceneLink)
    Ref<GameObject> other;
    std::string otherInAwake = "Awake never ran";
    void Fields(FieldVisitor& f) { f.Field("other", other); }
    void Awake() override { otherInAwake = other ? other->name : "null"; }
};

// A fresh assets folder with a few files, written before the engine starts.
class ResourcesTest : public enginetest::EngineTest {
protected:
    void Configure(EngineOptions& o) override {
        std::string pattern = (fs::temp_directory_path() / "snoopwell-res-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        ASSERT_NE(mkdtemp(buf.data()), nullptr);
        dir_ = buf.data();
        Write("Map/levels.json", R"({"levels": [1, 2]})");
        Write("UI/Prefab/MainView.json", R"({"name": "MainView", "children": [{"name": "Panel"}]})");
        Write("UI/Prefab/Broken.json", "{ not json");
        // Star exists as .png and as .txt, so the path alone does not settle which file is meant;
        // the requested type has to.
        Write("Icons/Star.png", "PNGDATA");
        Write("Icons/Star.txt", "a star");
        Write("Icons/Moon.png", "MOON");
        // Three bytes of byte order mark and four of text, 7 in all.
        Write("Notes/bom.txt", "\xEF\xBB\xBFtext");
        // A comes first but refers to B/Inner, which is created after it, so the link can't be
        // resolved while A is being read.
        Write("Scenes/Level.json", R"({"objects": [
            {"name": "A", "components": [{"type": "ResSceneLink", "fields": {"other": {"ref": "B/Inner"}}}]},
            {"name": "B", "children": [{"name": "Inner"}]}]})");
        Write("Scenes/Broken.json", R"({"objects": [)");
        o.assetsDir = dir_.string();
    }
    void SetUp() override {
        EngineTest::SetUp();
        ComponentRegistry::Register<ResSceneLink>();
        // Registered in upper case while the files end in .png, so extensions have to match
        // whatever their case.
        Resources::RegisterLoader<ResFakeImage>({".PNG"}, [](const ResourceFile& f) {
            return std::make_shared<ResFakeImage>(ResFakeImage{f.bytes});
        });
    }
    void TearDown() override {
        EngineTest::TearDown();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void Write(const std::string& rel, const std::string& text) {
        fs::path p = dir_ / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    fs::path dir_;
};

TEST_F(ResourcesTest, PathsAreFoundWhateverTheirCaseAndSeparators) {
    // Besides case, these cover backslashes, leading, trailing and doubled slashes; all must reach
    // the same file.
    for (const char* path : {"Map/levels", "map/LEVELS", "MAP\\Levels", "/Map/levels/", "Map//levels"}) {
        auto text = Resources::Load<TextAsset>(path);
        ASSERT_TRUE(text) << path;
        EXPECT_EQ(text->Text(), R"({"levels": [1, 2]})") << path;
        EXPECT_EQ(text->Name(), "levels");
    }
    EXPECT_TRUE(Resources::Exists("ui/prefab/MAINVIEW"));
    // A folder is not a resource, even though resources lie under it.
    EXPECT_FALSE(Resources::Exists("UI/Prefab"));
}

TEST_F(ResourcesTest, TheRequestedTypeChoosesTheFileAndTheLoader) {
    auto text = Resources::Load<TextAsset>("icons/star");
    auto image = Resources::Load<ResFakeImage>("Icons/Star");
    ASSERT_TRUE(text && image);
    EXPECT_EQ(text->Text(), "a star");
    EXPECT_EQ(image->bytes, "PNGDATA");

    // One .json file serves two types: Template parses it, TextAsset returns it as written. Both
    // are cached side by side.
    auto tpl = Resources::Load<Template>("UI/Prefab/MainView");
    auto raw = Resources::Load<TextAsset>("UI/Prefab/MainView");
    ASSERT_TRUE(tpl && raw);
    EXPECT_EQ(tpl->Name(), "MainView");
    EXPECT_EQ(tpl->Path(), "UI/Prefab/MainView");
    EXPECT_NE(raw->Text().find("Panel"), std::string::npos);

    // Cached per type and path, whatever the spelling.
    EXPECT_EQ(Resources::Load<TextAsset>("ICONS/STAR"), text);
    EXPECT_EQ(Resources::Load<Template>("ui/prefab/mainview"), tpl);
    // The path comes back as the file spells it, although the last load used lower case.
    EXPECT_EQ(Resources::PathOf(tpl.get()), "UI/Prefab/MainView");
}

TEST_F(ResourcesTest, MissingOrUnreadableResourcesAreNullAndLogged) {
    struct Case {
        const char* path;
        const char* logged;
    };
    LogCapture log;
    // A near miss of a real name, a file name without its folder, and an empty path: no partial
    // match is accepted.
    for (Case c : {Case{"Map/level", "Map/level"}, Case{"levels", "levels"}, Case{"", "empty"}}) {
        log.Clear();
        EXPECT_FALSE(Resources::Load<TextAsset>(c.path)) << c.path;
        EXPECT_TRUE(log.Contains(LogType::Error, c.logged)) << c.path;
    }
    log.Clear();
    // The path exists, but only as .json, and the image loader takes only .png.
    EXPECT_FALSE(Resources::Load<ResFakeImage>("Map/levels")) << "no file of a kind the type reads";
    EXPECT_TRUE(log.Contains(LogType::Error, "ResFakeImage"));
    log.Clear();
    EXPECT_FALSE(Resources::Load<Template>("UI/Prefab/Broken"));
    EXPECT_TRUE(log.Contains(LogType::Error, "UI/Prefab/Broken"));
    log.Clear();
    // Here the type itself is unknown, so the error is about the loader even though the file is
    // there.
    EXPECT_FALSE(Resources::Load<int>("Map/levels"));
    EXPECT_TRUE(log.Contains(LogType::Error, "no loader"));
}

TEST_F(ResourcesTest, TextDropsAByteOrderMarkButBytesKeepIt) {
    auto t = Resources::Load<TextAsset>("Notes/bom");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Text(), "text");
    EXPECT_EQ(t->Bytes().size(), 7u);
}

TEST_F(ResourcesTest, BuiltInResourcesComeBeforeFilesAndReplaceWhatWasCached) {
    auto before = Resources::Load<TextAsset>("Map/levels");
    // The path differs in case from the file's and still overrides it. The cached asset must be
    // dropped too, or the next load would return the file's text.
    Resources::AddBuiltIn("MAP/levels", "in memory");
    auto after = Resources::Load<TextAsset>("map/levels");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->Text(), "in memory");
    EXPECT_EQ(before->Text(), R"({"levels": [1, 2]})") << "an asset already handed out is not changed";

    // The extension given here decides which types can read the resource, as a file's would:
    // Template accepts .json, the image type does not.
    Resources::AddBuiltIn("Only/InMemory", "{}", ".json");
    EXPECT_TRUE(Resources::Exists("only/inmemory"));
    EXPECT_TRUE(Resources::Load<Template>("Only/InMemory"));
    LogCapture log;
    EXPECT_FALSE(Resources::Load<ResFakeImage>("Only/InMemory")) << "a .json resource is not an image";
}

TEST_F(ResourcesTest, LoadAllListsAFolderForOneType) {
    Resources::AddBuiltIn("Icons/Sun", "SUN", ".png");
    std::vector<std::string> bytes;
    for (auto& image : Resources::LoadAll<ResFakeImage>("icons")) bytes.push_back(image->bytes);
    // Files and in-memory resources come in one list ordered by path: Moon, Star, Sun.
    EXPECT_EQ(bytes, (std::vector<std::string>{"MOON", "PNGDATA", "SUN"}));
    // Only Star.txt counts as text; the .png files of the folder are skipped.
    EXPECT_EQ(Resources::LoadAll<TextAsset>("Icons").size(), 1u);
    EXPECT_TRUE(Resources::LoadAll<TextAsset>("Nowhere").empty());
}

TEST_F(ResourcesTest, ShutdownDropsCachesAndInMemoryResources) {
    Resources::AddBuiltIn("Temp/Note", "x");
    auto first = Resources::Load<TextAsset>("Map/levels");
    // The engine is started again on the same folder, so whatever differs afterwards was dropped
    // by the shutdown.
    Engine::Shutdown();
    EngineOptions o;
    o.memoryPrefs = true;
    o.assetsDir = dir_.string();
    Engine::Init(o);
    EXPECT_FALSE(Resources::Exists("Temp/Note"));
    auto second = Resources::Load<TextAsset>("Map/levels");
    ASSERT_TRUE(second);
    // Holding the first asset keeps its address from being reused, so different pointers prove a
    // fresh load.
    EXPECT_NE(first, second);
    EXPECT_TRUE(Resources::Load<ResFakeImage>("Icons/Star")) << "loaders stay registered";
}

TEST_F(ResourcesTest, ASceneFileLoadsOnTheNextFrameWithReferencesAcrossRoots) {
    SceneManager::LoadScene("Level");
    // LoadScene only requests the scene; its objects appear when the next frame runs.
    EXPECT_EQ(GameObject::Find("A"), nullptr);
    Frames(1);
    Scene* scene = SceneManager::GetActiveScene();
    EXPECT_EQ(scene->Name(), "Level");
    ASSERT_EQ(scene->RootCount(), 2);
    GameObject* a = scene->GetRootGameObjects()[0];
    EXPECT_EQ(a->name, "A") << "scene objects keep their names";
    auto* link = a->GetComponent<ResSceneLink>();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->other.Get(), GameObject::Find("B/Inner"));
    // References are set before Awake is called, so a component may use them there, even across
    // root objects.
    EXPECT_EQ(link->otherInAwake, "Inner");
}

TEST_F(ResourcesTest, ABrokenSceneIsLoggedAndStaysEmptyAndAMissingOneIsRefused) {
    LogCapture log;
    SceneManager::LoadScene("Broken");
    Frames(1);
    // The broken scene still becomes the active one, just without objects.
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Broken");
    EXPECT_EQ(SceneManager::GetActiveScene()->RootCount(), 0);
    EXPECT_TRUE(log.Contains(LogType::Error, "Broken"));

    // A scene that can't be found is refused at the call itself, with no frame needed: there is no
    // operation to wait for.
    EXPECT_EQ(SceneManager::LoadSceneAsync("NoSuchScene"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "NoSuchScene"));

    // A scene can be provided without a file.
    Resources::AddBuiltIn("Scenes/Memory", R"({"objects": [{"name": "M"}]})");
    SceneManager::LoadScene("Memory");
    Frames(1);
    EXPECT_NE(GameObject::Find("M"), nullptr);
}

using ResourcesBuiltInAssetsTest = enginetest::EngineTest;

// The game's own scenes need its components, so only the folder is checked here.
TEST_F(ResourcesBuiltInAssetsTest, TheShippedAssetsAreFound) {
    LogCapture log;
    EXPECT_TRUE(Resources::Exists("Scenes/Launch"));
    EXPECT_NE(Resources::Load<TextAsset>("Map/levels"), nullptr);
    // Also catches errors logged along the way by calls that still gave a result.
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

}  // namespace
