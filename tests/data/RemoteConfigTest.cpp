// Configuration values: stored "rmtcfg_" texts over the defaults shipped in store/remoteconfig.plist, the
// number readers, and a defaults file that is read once, good or bad.
#include "data/RemoteConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/EngineFixture.h"

namespace {
namespace fs = std::filesystem;
using engine::PlayerPrefs;

// The shipped assets, with the defaults forgotten as at the start of a run.
class RemoteConfigTest : public enginetest::EngineTest {
protected:
    // The defaults are static and loaded on first use. They are dropped before the engine starts,
    // so no test reads what an earlier one loaded from another folder.
    void SetUp() override {
        RemoteConfig::defaultValueDict.reset();
        EngineTest::SetUp();
    }
    void TearDown() override {
        RemoteConfig::defaultValueDict.reset();
        EngineTest::TearDown();
    }
};

TEST_F(RemoteConfigTest, ShippedDefaultsAnswerUntilAStoredValueOverridesThem) {
    // The reader returns an optional, so comparing it with a text also checks that a value was
    // found.
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValue("confversion"), "1260");
    EXPECT_EQ(RemoteConfig::GetRemoteConfigIntValue("confversion"), 1260);
    EXPECT_EQ(RemoteConfig::GetRemoteConfigFacebookExperimentGroup(), "A");

    PlayerPrefs::SetString("rmtcfg_confversion", "1300");
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValue("confversion"), "1300");
    EXPECT_EQ(RemoteConfig::GetRemoteConfigIntValue("confversion"), 1300);

    // An empty stored text counts as no value.
    PlayerPrefs::SetString("rmtcfg_confversion", "");
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValue("confversion"), "1260");

    // A stored value needs no default; the key carries the prefix, the id alone is not read.
    PlayerPrefs::SetString("rmtcfg_interstitialDelay", "2.5");
    PlayerPrefs::SetString("newId", "7");
    // "2.5" is stored under the prefixed key and is found without a default. "newId" was stored
    // without the prefix, so the lookup finds neither a stored value nor a default.
    EXPECT_FLOAT_EQ(RemoteConfig::GetRemoteConfigFloatValue("interstitialDelay"), 2.5f);
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValue("newId"), std::nullopt);
}

TEST_F(RemoteConfigTest, MissingOrUnreadableValuesReadAsZero) {
    // The capture has to exist before the first lookup, whose message is checked below.
    engine::LogCapture log;
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValue("nosuch"), std::nullopt);
    EXPECT_TRUE(log.Contains("RemoteConfig Engine - Value Not Found : nosuch"));
    EXPECT_EQ(RemoteConfig::GetRemoteConfigIntValue("nosuch"), 0);
    EXPECT_EQ(RemoteConfig::GetRemoteConfigFloatValue("nosuch"), 0.0f);

    // One stray character makes the whole text unreadable: the result is 0, not 12. The shipped
    // 1260 does not step in either, because the stored text is not empty and so hides the default.
    PlayerPrefs::SetString("rmtcfg_confversion", "12x");
    EXPECT_EQ(RemoteConfig::GetRemoteConfigIntValue("confversion"), 0);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "confversion"));
}

// Exactly 1 counts. A missing flag and any other number, such as 2, read as not initialised.
TEST_F(RemoteConfigTest, InitedOnlyWhenTheFlagHoldsOne) {
    EXPECT_FALSE(RemoteConfig::IsInited());
    PlayerPrefs::SetInt("rmtcfg_inited", 2);
    EXPECT_FALSE(RemoteConfig::IsInited());
    PlayerPrefs::SetInt("rmtcfg_inited", 1);
    EXPECT_TRUE(RemoteConfig::IsInited());
}

// An assets folder of the test's own, whose defaults file the case writes.
class RemoteConfigFileTest : public RemoteConfigTest {
protected:
    // The process id and test name keep parallel runs out of each other's folders, and remove_all
    // clears what an aborted run left behind. The path has to be set before the engine starts,
    // since the options carry it.
    void Configure(engine::EngineOptions& options) override {
        assets_ =
            fs::temp_directory_path() / ("remoteconfig-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(assets_);
        fs::create_directories(assets_ / "StreamingAssets/store");
        options.assetsDir = assets_.string();
    }
    // The engine goes down first, so its assets folder is deleted only when it is no longer in
    // use.
    void TearDown() override {
        RemoteConfigTest::TearDown();
        fs::remove_all(assets_);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next lookup. A second call replaces the earlier content.
    void WriteDefaults(const std::string& text) {
        std::ofstream(assets_ / "StreamingAssets/store/remoteconfig.plist") << text;
    }
    static std::string Plist(const std::string& entries) {
        return R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><array>)" + entries +
               "</array></plist>";
    }
    // Id and value go into the XML unescaped, so they must not contain markup characters.
    static std::string Entry(const std::string& id, const std::string& value) {
        return "<dict><key>ConfigId</key><string>" + id + "</string><key>DefaultValue</key><string>" + value +
               "</string></dict>";
    }
    fs::path assets_;
};

TEST_F(RemoteConfigFileTest, BadDefaultsFileLeavesNoDefaultsForTheRunButStoredValuesStillAnswer) {
    // The open tags make the file unreadable as a whole. The first lookup tries it and keeps the
    // empty result, while stored values are still answered.
    WriteDefaults("<plist><array><dict>");
    PlayerPrefs::SetString("rmtcfg_confversion", "1300");
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValue("minLevelInterstitial"), std::nullopt);
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValue("confversion"), "1300");

    // Mended on disk during the run, the file is not read again.
    WriteDefaults(Plist(Entry("minLevelInterstitial", "3")));
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValue("minLevelInterstitial"), std::nullopt);
    // Forgetting the defaults stands for a new run: the next lookup loads the mended file and
    // finds 3.
    RemoteConfig::defaultValueDict.reset();
    EXPECT_EQ(RemoteConfig::GetRemoteConfigIntValue("minLevelInterstitial"), 3);
}

TEST_F(RemoteConfigFileTest, MalformedEntriesAreSkippedAndTheFirstOfARepeatedIdKept) {
    // Four entries are refused: the stray string, b without a default, c whose default is not a
    // string, and the second a. Entry d is kept, because an empty default is a value, unlike an
    // empty stored text.
    WriteDefaults(Plist(
        Entry("a", "1") + "<string>stray</string>" + "<dict><key>ConfigId</key><string>b</string></dict>" +
        "<dict><key>ConfigId</key><string>c</string><key>DefaultValue</key><integer>4</integer></dict>" +
        Entry("a", "2") + Entry("d", "")));
    // The file is loaded by the first lookup, so the capture must be in place before it to see the
    // warnings.
    engine::LogCapture log;
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValue("a"), "1");
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValue("b"), std::nullopt);
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValue("c"), std::nullopt);
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValue("d"), "");
    // One warning for each refused entry. The failed lookups of b and c add none, as a value not
    // found is not logged as a warning.
    EXPECT_EQ(log.Count(engine::LogType::Warning), 4u);
}

}  // namespace
