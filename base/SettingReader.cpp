#include "base/SettingReader.h"

namespace ARDEO {

std::optional<SystemLanguage> SettingReader::override_;

void SettingReader::OverrideLanguage(std::optional<SystemLanguage> language) {
    override_ = language;
}

SystemLanguage SettingReader::Language() {
    if (override_) return *override_;
    const SettingAsset* asset = ScriptableObject();
    return asset ? asset->Language : SystemLanguage::English;
}

}  // namespace ARDEO
