/*
 * Checks how resources are looked up when a second folder is searched after the assets folder. The
 * fixture fills two temporary folders before the engine starts but configures only the first, so
 * each test adds the second itself when it needs it. The files overlap on purpose, in case and in
 * extension, to show that the order of the roots decides before either of these.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "support/EngineFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Returns an empty path when the folder can't be made, which Configure checks for. The characters
// are copied because mkdtemp needs a writable, null-terminated buffer to put the final name in.
fs::path MakeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "snoopwell-roots-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) return {};
    return buf.data();
}

void Write(const fs::path& dir, const std::string& rel, const std::string& text) {
    fs::path p = dir / rel;
    fs::create_directories(p.parent_path());
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the engine looks for it.
    std::ofstream(p, std::ios::binary) << text;
}

// The marker keeps a resource that failed to load apart from one whose text is empty.
std::string TextOf(const std::string& path) {
    auto asset = Resources::Load<TextAsset>(path);
    return asset ? asset->Text() : "<none>";
}

// The assets folder and a second root beside it, as the build's generated assets are.
class ResourcesRootsTest : public enginetest::EngineTest {
protected:
    void Configure(EngineOptions& o) override {
        first_ = MakeTempDir();
        second_ = MakeTempDir();
        ASSERT_FALSE(first_.empty());
        ASSERT_FALSE(second_.empty());
        Write(first_, "Shared/Note.txt", "first");
        // Differs from the first root's file only in case, so both answer to the same resource
        // path.
        Write(second_, "shared/NOTE.txt", "second");
        Write(second_, "Only/Second.txt", "from the second root");
        // TextAsset prefers .txt to .json: the second root's .txt must still not beat the first's .json.
        Write(first_, "Mixed/Pick.json", "first json");
        Write(second_, "Mixed/Pick.txt", "second txt");
        o.assetsDir = first_.string();
    }
    void TearDown() override {
        // The engine goes down first, while the folders it was set up with still exist.
        EngineTest::TearDown();
        std::error_code ec;
        fs::remove_all(first_, ec);
        fs::remove_all(second_, ec);
    }
    fs::path first_, second_;
};

TEST_F(ResourcesRootsTest, TheSecondRootAnswersWhatTheFirstLacks) {
    // Proves that the file is out of reach until its root is added, so the later finds are due to
    // AddSearchRoot.
    EXPECT_FALSE(Resources::Exists("Only/Second"));
    Resources::AddSearchRoot(second_.string());
    ASSERT_EQ(Resources::SearchRoots(), (std::vector<std::string>{first_.string(), second_.string()}));
    EXPECT_EQ(Resources::AssetsDir(), first_.string());
    EXPECT_TRUE(Resources::Exists("only/second"));
    EXPECT_EQ(TextOf("Only/Second"), "from the second root");
    std::vector<std::string> listed = Resources::PathsUnder(typeid(TextAsset), "Only");
    // Listed paths keep the spelling on disk and drop the extension.
    EXPECT_EQ(listed, std::vector<std::string>{"Only/Second"});
}

TEST_F(ResourcesRootsTest, TheFirstRootWinsWhateverTheCaseOrKindOfTheLaterFile) {
    LogCapture log;
    Resources::AddSearchRoot(second_.string());
    EXPECT_EQ(TextOf("Shared/Note"), "first");
    EXPECT_EQ(TextOf("Mixed/Pick"), "first json");
    // The same path in two roots is no clash of case to warn about.
    EXPECT_FALSE(log.Contains(LogType::Warning, "but for case"));
    // The file is in both roots but is listed once.
    EXPECT_EQ(Resources::PathsUnder(typeid(TextAsset), "Shared").size(), 1u);
}

TEST_F(ResourcesRootsTest, CasesClashingInsideOneRootAreStillWarnedAbout) {
    // Now Only/Second.txt and Only/second.txt stand in the same root, and neither has a root order
    // to decide for it.
    Write(second_, "Only/second.txt", "a twin");
    LogCapture log;
    Resources::AddSearchRoot(second_.string());
    EXPECT_TRUE(log.Contains(LogType::Warning, "but for case"));
}

TEST_F(ResourcesRootsTest, AnEmptyRootIsRefusedAndConfigureStartsOver) {
    LogCapture log;
    Resources::AddSearchRoot("");
    EXPECT_TRUE(log.Contains(LogType::Error, "AddSearchRoot"));
    // The refused root is not added: the assets folder is still the only one.
    EXPECT_EQ(Resources::SearchRoots().size(), 1u);

    Resources::AddSearchRoot(second_.string());
    // A test's own folder stands alone: neither the earlier root nor the build's generated assets.
    Resources::Configure(first_.string());
    EXPECT_EQ(Resources::SearchRoots(), std::vector<std::string>{first_.string()});
    EXPECT_FALSE(Resources::Exists("Only/Second"));
}

#ifdef SNOOPWELL_GENERATED_ASSETS_DIR
TEST_F(ResourcesRootsTest, TheSourceAssetsBringTheGeneratedOnes) {
    // Configure adds the generated folder on its own when given the source assets folder, and puts
    // it second, so source files win.
    Resources::Configure(SNOOPWELL_ASSETS_DIR);
    EXPECT_EQ(Resources::SearchRoots(),
              (std::vector<std::string>{SNOOPWELL_ASSETS_DIR, SNOOPWELL_GENERATED_ASSETS_DIR}));
}
#endif

}  // namespace
