#pragma once
// The build's settings: language, game name, where web resources come from, deploy target and channels.
// Shipped as the built-in resource "SettingAsset" (JSON with these field names); fields a file leaves out
// keep the defaults below.
#include <string>
#include <vector>

#include "base/CommandPosEnum.h"
#include "base/DeployTargetEnum.h"
#include "base/H5ChannelAds.h"
#include "base/KeyValuePair.h"
#include "base/SystemLanguage.h"
#include "engine/data/JsonCodec.h"

namespace ARDEO {

struct SettingAsset {
    enum class WebResLoadFrom { LocalStreamingAssets = 0, LocalServer = 1, CDNServer = 2 };

    SystemLanguage Language = SystemLanguage::English;
    bool isSingleGameApp = false;
    bool isLoadFromAssetBundle = false;
    std::string GameName = "GameTemplate";
    std::string MainAppName = "MainApp";
    bool isUseProductionServerInDebug = false;
    std::vector<std::string> nativeInstallGame;
    bool IsNeedHotFix = true;
    bool IsRealtimeHotFix = false;
    bool IsStaging = true;
    bool IsEducationalApp = false;
    bool IsUsingServer = false;
    bool IsClearCache = false;
    std::vector<keyValuePair> PromoteGames;
    bool IsLogEnabled = false;
    std::vector<CommandPosEnum> CommandPostions;
    bool IsParentControlEnable = false;
    bool isChineseStoreEnable = false;
    bool showHealthNotice = false;
    bool showArdeoGameCode = false;
    std::string code1 = "Approval No.: ";
    std::string code2 = "ISBN: ";
    std::string code3 = "Copyright holder: ";
    std::string code4 = "Publishing service unit: ";
    std::string code5 = "Registration No.: ";
    std::string code6 = "Registration No.: ";
    WebResLoadFrom ResLoadFrom = WebResLoadFrom::LocalServer;
    std::string LocalBaseUrl = "http://192.168.1.100:8080";
    std::string CDNBaseUrl = "https://cdn.example.com";
    std::string InstantGameCDN;
    std::string RootFolder;
    std::string BuildTime;
    DeployTargetEnum DeployTarget = DeployTargetEnum::Oppo;
    std::vector<H5ChannelAds> channels;

    // The channel record of DeployTarget; null (logged) when there is none.
    const H5ChannelAds* GetCurrent() const;
    // Base location of web resources, ending with '/'.
    std::string GetBaseUrl() const;
    // The host to probe for reachability; "" for an unknown source.
    std::string PingUrl() const;
    // The publication-licence notice on two lines.
    std::string GetCopyRightString() const;
};
ENGINE_JSON_RECORD(SettingAsset, Language, isSingleGameApp, isLoadFromAssetBundle, GameName, MainAppName,
                   isUseProductionServerInDebug, nativeInstallGame, IsNeedHotFix, IsRealtimeHotFix, IsStaging,
                   IsEducationalApp, IsUsingServer, IsClearCache, PromoteGames, IsLogEnabled, CommandPostions,
                   IsParentControlEnable, isChineseStoreEnable, showHealthNotice, showArdeoGameCode, code1,
                   code2, code3, code4, code5, code6, ResLoadFrom, LocalBaseUrl, CDNBaseUrl, InstantGameCDN,
                   RootFolder, BuildTime, DeployTarget, channels)

}  // namespace ARDEO
