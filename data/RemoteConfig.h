#pragma once
// Configuration values by id: a stored text under "rmtcfg_" + id wins; otherwise the default shipped in
// "store/remoteconfig.plist" (read once per run, on the first lookup).
#include <cstdint>
#include <optional>
#include <string>

#include "engine/data/OrderedMap.h"

class RemoteConfig {
public:
    RemoteConfig() = delete;

    // Defaults by config id; nullopt until the first read. Once made it stays, even when the file could
    // not be read (the defaults are then empty for the run).
    static inline std::optional<engine::OrderedMap<std::string, std::string>> defaultValueDict;
    static constexpr const char* localConfigFile = "store/remoteconfig.plist";
    static constexpr const char* prefPrefix = "rmtcfg_";
    static constexpr const char* remoteConfigInitKey = "rmtcfg_inited";

    static bool IsInited();
    static void ReadLocalConfigInfo();

    static std::optional<std::string> GetRemoteConfigValue(const std::string& key);
    // 0 when there is no value, or (logged) when it is not a number.
    static int32_t GetRemoteConfigIntValue(const std::string& key);
    static float GetRemoteConfigFloatValue(const std::string& key);
    static std::optional<std::string> GetRemoteConfigFacebookExperimentGroup();
};
