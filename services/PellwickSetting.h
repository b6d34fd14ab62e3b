#pragma once
// Where the tracking client sends and how it signs: the built-in settings file "PellwickSetting" (JSON
// with these member names). Nothing ships by default: with no tracking host every event waits in the
// offline log, and with no install host the first-install request is skipped.
#include <string>

#include "base/BaseSettingAsset.h"
#include "engine/data/JsonCodec.h"

struct PellwickSetting : ARDEO::BaseSettingAsset<PellwickSetting> {
    std::string trackingHost;         // "http://host[:port]"; the events go to its "/track.do"
    std::string domesticInstallHost;  // "https://host"; the first-install request goes there
    // The regular edition's app id and signing key at the tracking service, then the global-store
    // edition's.
    std::string appId;
    std::string appKey;
    std::string varrowAppId;
    std::string varrowAppKey;

    // The id and key of the edition in use.
    const std::string& AppIdFor(bool isVarrowVersion) const { return isVarrowVersion ? varrowAppId : appId; }
    const std::string& AppKeyFor(bool isVarrowVersion) const {
        return isVarrowVersion ? varrowAppKey : appKey;
    }
};
ENGINE_JSON_RECORD(PellwickSetting, trackingHost, domesticInstallHost, appId, appKey, varrowAppId,
                   varrowAppKey)
