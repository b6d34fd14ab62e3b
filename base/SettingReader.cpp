#include "base/SettingReader.h"

namespace ARDEO {

SystemLanguage SettingReader::Language() {
    const SettingAsset* asset = ScriptableObject();
    return asset ? asset->Language : SystemLanguage::English;
}

}  // namespace ARDEO
