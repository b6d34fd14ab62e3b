#include "base/SettingAsset.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/data/Json.h"
#include "support/EngineFixture.h"

namespace {
using ARDEO::DeployTargetEnum;
using ARDEO::SettingAsset;
using From = SettingAsset::WebResLoadFrom;

class SettingAssetTest : public enginetest::EngineTest {
protected:
    SettingAsset Asset(From from, DeployTargetEnum target) {
        SettingAsset asset;
        asset.ResLoadFrom = from;
        asset.DeployTarget = target;
        asset.LocalBaseUrl = "http://10.0.0.5:8080/res";
        asset.CDNBaseUrl = "https://cdn.example.com";
        asset.InstantGameCDN = "https://instant.example.com";
        asset.RootFolder = "root";
        asset.BuildTime = "0101";
        return asset;
    }
};

TEST_F(SettingAssetTest, BaseUrlAndPingHostBySource) {
    const std::string data = engine::Application::DataPath();
    struct Case {
        From from;
        DeployTargetEnum target;
        std::string baseUrl;
        std::string ping;
    } cases[] = {
        {From::LocalStreamingAssets, DeployTargetEnum::Oppo, "file:///" + data + "/", "127.0.0.1"},
        {From::LocalStreamingAssets, DeployTargetEnum::InstantGame,
         "file:///" + data + "/../CustomCloudAssets/", "127.0.0.1"},
        {From::LocalServer, DeployTargetEnum::Oppo, "http://10.0.0.5:8080/res/root/0101/", "10.0.0.5"},
        {From::CDNServer, DeployTargetEnum::Vivo, "https://cdn.example.com/root/0101/", "cdn.example.com"},
        {From::CDNServer, DeployTargetEnum::InstantGame, "https://instant.example.com/CUS%252F",
         "cdn.example.com"},
        {static_cast<From>(7), DeployTargetEnum::Oppo, "http://10.0.0.5:8080/res/root/0101/", ""},
    };
    // InstantGame changes the base URL but not the ping host, which still comes from CDNBaseUrl,
    // and its CDN address leaves out the root folder and build time. The source value 7 matches
    // none of the sources above: the base URL falls back to the local server and the ping host is
    // empty.
    for (const Case& c : cases) {
        SettingAsset asset = Asset(c.from, c.target);
        SCOPED_TRACE(static_cast<int>(c.from));
        EXPECT_EQ(asset.GetBaseUrl(), c.baseUrl);
        EXPECT_EQ(asset.PingUrl(), c.ping);
    }
}

TEST_F(SettingAssetTest, CurrentChannelIsTheFirstOfTheDeployTarget) {
    SettingAsset asset = Asset(From::LocalServer, DeployTargetEnum::Vivo);
    auto channel = [](const char* remark, DeployTargetEnum type) {
        ARDEO::H5ChannelAds c;
        c.channelNameRemark = remark;
        c.channelType = type;
        return c;
    };
    asset.channels = {channel("oppo", DeployTargetEnum::Oppo), channel("vivo a", DeployTargetEnum::Vivo),
                      channel("vivo b", DeployTargetEnum::Vivo)};
    ASSERT_NE(asset.GetCurrent(), nullptr);
    EXPECT_EQ(asset.GetCurrent()->channelNameRemark, "vivo a");

    // No entry has this type, so the result is null with an error logged, not some other channel;
    // callers have to check the pointer.
    asset.DeployTarget = DeployTargetEnum::Wechat;
    engine::LogCapture log;
    EXPECT_EQ(asset.GetCurrent(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "No channel info set for current deploy target"));
}

TEST_F(SettingAssetTest, CopyRightStringOrdersTheCodesOnTwoLines) {
    SettingAsset asset;
    asset.code1 = "c1";
    asset.code2 = "c2";
    // The braces must come through unchanged, which they might not if the codes were run through a
    // format pattern.
    asset.code3 = "{c3}";
    asset.code4 = "c4";
    asset.code5 = "c5";
    asset.code6 = "c6";
    EXPECT_EQ(asset.GetCopyRightString(), "c6 {c3} c2\nc1 c4 c5");
}

TEST_F(SettingAssetTest, LanguageReadsByNameOrNumberAndRejectsOthers) {
    SettingAsset asset;
    // The name is matched whatever its case, but is written back as German.
    ASSERT_TRUE(engine::Json::FromJson(R"({"Language": "german"})", asset));
    EXPECT_EQ(asset.Language, ARDEO::SystemLanguage::German);
    EXPECT_NE(engine::Json::ToJson(asset).find(R"("Language":"German")"), std::string::npos);

    engine::LogCapture log;
    EXPECT_FALSE(engine::Json::FromJson(R"({"Language": "Klingon"})", asset));
    EXPECT_FALSE(engine::Json::FromJson(R"({"Language": 9999})", asset));
    // Both refusals, by name and by number, leave the earlier value in place.
    EXPECT_EQ(asset.Language, ARDEO::SystemLanguage::German);
}

}  // namespace
