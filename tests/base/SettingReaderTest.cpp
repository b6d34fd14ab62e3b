/*
 * Checks which settings file SettingReader loads, that it keeps the loaded asset, and how a file
 * in StreamingAssets is laid over it. The asset is held in state shared by all tests in the
 * process, so the fixtures call Unload before and after each test to keep one test's settings out
 * of the next. SettingReaderTest and its subclasses write the files they list in Files to a
 * temporary folder and point the engine's options at it; the last fixture reads the shipped
 * settings instead.
 */
#include "base/SettingReader.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "support/EngineFixture.h"

namespace {
namespace fs = std::filesystem;
using ARDEO::SettingReader;
using ARDEO::SystemLanguage;

// An assets folder of the test's own, holding only the settings files a case writes.
class SettingReaderTest : public enginetest::EngineTest {
protected:
    void Configure(engine::EngineOptions& options) override {
        // The process id and test name keep apart the folders of tests that run at the same time.
        assets_ =
            fs::temp_directory_path() / ("settings-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(assets_);
        // An ofstream does not create folders, so without this the write of a StreamingAssets file
        // would fail silently.
        fs::create_directories(assets_ / "StreamingAssets");
        // Each stream is a temporary, so its file is flushed and closed before the next one is
        // opened.
        for (const auto& [name, text] : Files()) std::ofstream(assets_ / name) << text;
        options.assetsDir = assets_.string();
        SettingReader::Unload();
    }
    void TearDown() override {
        // The asset is dropped before the engine shuts down, and its folder is deleted last.
        SettingReader::Unload();
        EngineTest::TearDown();
        fs::remove_all(assets_);
    }
    // Pairs of a path below the assets folder and the text to write there. The empty default is
    // what the missing-asset test relies on.
    virtual std::vector<std::pair<std::string, std::string>> Files() { return {}; }

    fs::path assets_;
};

class SettingReaderMissingTest : public SettingReaderTest {};

TEST_F(SettingReaderMissingTest, NoAssetLogsEveryAccessAndTheLanguageIsEnglish) {
    engine::LogCapture log;
    EXPECT_EQ(SettingReader::ScriptableObject(), nullptr);
    EXPECT_EQ(SettingReader::ScriptableObject(), nullptr);
    // A failed load is reported on each access, not just the first.
    EXPECT_EQ(log.Count(engine::LogType::Error), 2u);
    EXPECT_TRUE(
        log.Contains(engine::LogType::Error, "Resources 资源目录中无法找到 配置文件 -> SettingAsset"));
    EXPECT_EQ(SettingReader::Language(), SystemLanguage::English);
}

class SettingReaderBothTest : public SettingReaderTest {
protected:
    // Each file gives a different GameName, which shows where the value came from. The one under
    // StreamingAssets takes effect only once ResetToStreamingAssetJson is called.
    std::vector<std::pair<std::string, std::string>> Files() override {
        return {{"SettingAsset.json", R"({"Language": "French", "GameName": "main"})"},
                {"SubGameSettingAsset.json", R"({"Language": "Japanese", "GameName": "sub"})"},
                {"StreamingAssets/settingasset.json", R"({"GameName": "patched", "IsClearCache": true})"}};
    }
};

TEST_F(SettingReaderBothTest, SubGameAssetWinsAndStaysLoaded) {
    ARDEO::SettingAsset* asset = SettingReader::ScriptableObject();
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->GameName, "sub");
    EXPECT_EQ(SettingReader::Language(), SystemLanguage::Japanese);
    // The same pointer comes back, so a second access does not build a new asset.
    EXPECT_EQ(SettingReader::ScriptableObject(), asset);
}

TEST_F(SettingReaderBothTest, StreamingAssetJsonOverwritesOnlyItsFields) {
    ARDEO::SettingAsset* asset = SettingReader::ScriptableObject();
    ASSERT_NE(asset, nullptr);
    SettingReader::ResetToStreamingAssetJson();
    // The file is applied to the object already handed out, so a pointer taken before the reset
    // sees the new values. Language is absent from that file and keeps the sub-game value.
    EXPECT_EQ(asset->GameName, "patched");
    EXPECT_TRUE(asset->IsClearCache);
    EXPECT_EQ(asset->Language, SystemLanguage::Japanese);
}

class SettingReaderMainTest : public SettingReaderTest {
protected:
    std::vector<std::pair<std::string, std::string>> Files() override {
        return {{"SettingAsset.json", R"({"Language": "ChineseTraditional"})"}};
    }
};

TEST_F(SettingReaderMainTest, MainAssetWithoutSubGameAssetKeepsDefaultsItLeavesOut) {
    engine::LogCapture log;
    ARDEO::SettingAsset* asset = SettingReader::ScriptableObject();
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->Language, SystemLanguage::ChineseTraditional);
    EXPECT_EQ(asset->GameName, "GameTemplate");
    EXPECT_TRUE(asset->IsNeedHotFix);
    // A missing sub-game asset is no error as long as the main one is found.
    EXPECT_EQ(log.Count(engine::LogType::Error), 0u);

    // Without an overwrite file nothing changes (the missing file is logged by the read).
    SettingReader::ResetToStreamingAssetJson();
    EXPECT_EQ(asset->Language, SystemLanguage::ChineseTraditional);
}

class ShippedSettingAssetTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Without this, an asset still loaded from an earlier test would be checked in place of
        // the shipped one.
        SettingReader::Unload();
    }
    void TearDown() override {
        SettingReader::Unload();
        EngineTest::TearDown();
    }
};

TEST_F(ShippedSettingAssetTest, ReadsAsEnglishSnoopwellWithoutSecrets) {
    engine::LogCapture log;
    const ARDEO::SettingAsset* asset = SettingReader::ScriptableObject();
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
    EXPECT_EQ(asset->Language, SystemLanguage::English);
    EXPECT_EQ(asset->GameName, "snoopwell");
    const ARDEO::H5ChannelAds* channel = asset->GetCurrent();
    ASSERT_NE(channel, nullptr);
    EXPECT_TRUE(channel->appSecret.empty());
}

}  // namespace
