#include "base/SettingAsset.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/data/StringFormat.h"

namespace ARDEO {
namespace {
// "http://10.0.0.2:8080/res" -> "10.0.0.2".
std::string HostOf(const std::string& url) {
    size_t start = url.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    size_t end = url.find_first_of(":/?#", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}
}  // namespace

const H5ChannelAds* SettingAsset::GetCurrent() const {
    for (const H5ChannelAds& channel : channels)
        if (channel.channelType == DeployTarget) return &channel;
    engine::Debug::LogError("No channel info set for current deploy target");
    return nullptr;
}

std::string SettingAsset::GetBaseUrl() const {
    bool instantGame = DeployTarget == DeployTargetEnum::InstantGame;
    switch (ResLoadFrom) {
        case WebResLoadFrom::LocalStreamingAssets:
            return "file:///" + engine::Application::DataPath() +
                   (instantGame ? "/../CustomCloudAssets/" : "/");
        case WebResLoadFrom::CDNServer:
            if (instantGame) return InstantGameCDN + "/CUS%252F";
            return CDNBaseUrl + "/" + RootFolder + "/" + BuildTime + "/";
        case WebResLoadFrom::LocalServer:
        default:
            return LocalBaseUrl + "/" + RootFolder + "/" + BuildTime + "/";
    }
}

std::string SettingAsset::PingUrl() const {
    switch (ResLoadFrom) {
        case WebResLoadFrom::LocalStreamingAssets:
            return "127.0.0.1";
        case WebResLoadFrom::LocalServer:
            return HostOf(LocalBaseUrl);
        case WebResLoadFrom::CDNServer:
            return HostOf(CDNBaseUrl);
        default:
            return "";
    }
}

std::string SettingAsset::GetCopyRightString() const {
    return engine::Format("{0} {1} {2}\n{3} {4} {5}", code6, code3, code2, code1, code4, code5);
}

}  // namespace ARDEO
