/*
 * Forwards typed reads and writes to the engine's preference store. Each setter changes one value
 * and then saves the store, so a caller has no further step to take, while the getters hand the
 * caller's default on and save nothing.
 */
#include "data/GameSetting.h"

#include "engine/prefs/PlayerPrefs.h"

using engine::PlayerPrefs;

// Each call saves the store, so a loop over several settings saves once per setting.
void GameSetting::SetConfig(const std::string& name, const std::string& value) {
    PlayerPrefs::SetString(name, value);
    PlayerPrefs::Save();
}

void GameSetting::SetConfig(const std::string& name, int32_t value) {
    PlayerPrefs::SetInt(name, value);
    PlayerPrefs::Save();
}

void GameSetting::SetConfig(const std::string& name, float value) {
    PlayerPrefs::SetFloat(name, value);
    PlayerPrefs::Save();
}

std::string GameSetting::GetConfig(const std::string& name, const std::string& defaultValue) {
    return PlayerPrefs::GetString(name, defaultValue);
}

int32_t GameSetting::GetConfig_Int(const std::string& name, int32_t defaultValue) {
    return PlayerPrefs::GetInt(name, defaultValue);
}

float GameSetting::GetConfig_Float(const std::string& name, float defaultValue) {
    return PlayerPrefs::GetFloat(name, defaultValue);
}
