#pragma once
#include <optional>
#include <string>

#include "base/IScriptableObjectReader.h"
#include "base/SettingAsset.h"
#include "base/SystemLanguage.h"

namespace ARDEO {

class SettingReader : public IScriptableObjectReader<SettingReader, SettingAsset> {
public:
    std::string ScriptableObjectAssetNameInResources() const override { return "SettingAsset"; }
    std::string SubGameScriptableObjectAssetNameInResources() const override { return "SubGameSettingAsset"; }

    // The build's language; English when no settings asset exists (the lookup has logged that).
    static SystemLanguage Language();
    // A language chosen from outside the build (the executable's --language), taking the asset's
    // place; set it before the first text is looked up.
    static void OverrideLanguage(std::optional<SystemLanguage> language);

private:
    static std::optional<SystemLanguage> override_;
};

}  // namespace ARDEO
