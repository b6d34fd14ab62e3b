/*
 * Looks up configuration texts by id and reads them as numbers on request. Lookups pass through
 * GetRemoteConfigValue, which first makes sure the defaults are loaded, then tries the stored
 * preference and last the default. The defaults are shared static state, filled once and kept for
 * the run, while stored texts are read afresh on each call.
 */
#include "data/RemoteConfig.h"

#include "base/FileHelper.h"
#include "engine/core/Debug.h"
#include "engine/data/NumberText.h"
#include "engine/prefs/PlayerPrefs.h"

using engine::Debug;

// The lookups do not consult this mark: a stored value counts even while it is unset.
bool RemoteConfig::IsInited() {
    return engine::PlayerPrefs::GetInt(remoteConfigInitKey, 0) == 1;
}

void RemoteConfig::ReadLocalConfigInfo() {
    if (defaultValueDict) return;
    // From here on the defaults count as read: a bad file is not read again in this run.
    defaultValueDict.emplace();
    auto entries = FileHelper::ReadStreamingAssetsPlistArray(localConfigFile);
    if (!entries) return;  // logged by the reader
    for (size_t i = 0; i < entries->size(); ++i) {
        const auto& entry = (*entries)[i];
        // The order of the tests matters: [] on a const object needs the key to exist, and
        // get<std::string> throws on a value that is not text.
        if (!entry.is_object() || !entry.contains("ConfigId") || !entry["ConfigId"].is_string() ||
            !entry.contains("DefaultValue") || !entry["DefaultValue"].is_string()) {
            Debug::LogWarning(std::string("RemoteConfig: entry ") + std::to_string(i) + " of " +
                              localConfigFile + " has no ConfigId and DefaultValue texts; skipped");
            continue;
        }
        const std::string id = entry["ConfigId"].get<std::string>();
        if (!defaultValueDict->Add(id, entry["DefaultValue"].get<std::string>()))
            Debug::LogWarning("RemoteConfig: " + std::string(localConfigFile) + " repeats the id " + id +
                              "; the first default is kept");
    }
}

std::optional<std::string> RemoteConfig::GetRemoteConfigValue(const std::string& key) {
    ReadLocalConfigInfo();
    // An empty stored text counts as no value, so it cannot blank out a default.
    std::string value = engine::PlayerPrefs::GetString(prefPrefix + key, "");
    if (!value.empty()) {
        Debug::Log("RemoteConfig Engine - Remote Value Found : [" + key + ", " + value + "]");
        return value;
    }
    // The dictionary exists here even if its file could not be read, so the access is valid.
    if (const std::string* fallback = defaultValueDict->Find(key)) {
        Debug::Log("RemoteConfig Engine - Local Value Found : [" + key + ", " + *fallback + "]");
        return *fallback;
    }
    Debug::Log("RemoteConfig Engine - Value Not Found : " + key);
    return std::nullopt;
}

int32_t RemoteConfig::GetRemoteConfigIntValue(const std::string& key) {
    Debug::Log("RemoteConfig Engine - Get Remote Config Int Value : " + key);
    auto text = GetRemoteConfigValue(key);
    if (!text) return 0;
    int value = 0;
    // A stored text that fails to parse does not fall back to the default: "abc" stored over a
    // default of "5" gives 0.
    if (!engine::NumberText::TryParseInt(*text, value)) {
        Debug::LogWarning("RemoteConfig: " + key + " is not a whole number: \"" + *text + "\"; read as 0");
        return 0;
    }
    return value;
}

float RemoteConfig::GetRemoteConfigFloatValue(const std::string& key) {
    Debug::Log("RemoteConfig Engine - Get Remote Config Float Value + " + key);
    auto text = GetRemoteConfigValue(key);
    if (!text) return 0;
    float value = 0;
    if (!engine::NumberText::TryParseFloat(*text, value)) {
        Debug::LogWarning("RemoteConfig: " + key + " is not a number: \"" + *text + "\"; read as 0");
        return 0;
    }
    return value;
}

std::optional<std::string> RemoteConfig::GetRemoteConfigFacebookExperimentGroup() {
    return GetRemoteConfigValue("experiment_group");
}
