// The settings asset, read whole and read over the built-in one ("settingasset.json" in the data
// folder overwrites the fields it names).
#include "FuzzSupport.h"
#include "base/SettingAsset.h"
#include "engine/data/Json.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    ARDEO::SettingAsset fresh;
    if (engine::Json::FromJson(text, fresh)) (void)engine::Json::ToJson(fresh);
    ARDEO::SettingAsset over;
    (void)engine::Json::FromJsonOverwrite(text, over);
    return 0;
}
