#pragma once
// Lazy loader of one settings asset from the built-in resources: the sub-game asset when there is one,
// else the main one. A loaded asset stays for the run; a missing one is looked for on every access.
#include <memory>
#include <string>

#include "base/FileHelper.h"
#include "base/JsonAssetLoader.h"
#include "engine/core/Debug.h"
#include "engine/data/Json.h"

namespace ARDEO {

template <class READER_T, class ASSET_T>
class IScriptableObjectReader {
public:
    virtual ~IScriptableObjectReader() = default;
    virtual std::string ScriptableObjectAssetNameInResources() const = 0;
    virtual std::string SubGameScriptableObjectAssetNameInResources() const = 0;

    // The loaded asset, or null (logged on every access) when neither resource exists.
    static ASSET_T* ScriptableObject() {
        if (!s_asset)
            s_asset = JsonAssetLoader::Load<ASSET_T>(Reader().SubGameScriptableObjectAssetNameInResources());
        if (!s_asset) {
            std::string name = Reader().ScriptableObjectAssetNameInResources();
            s_asset = JsonAssetLoader::Load<ASSET_T>(name);
            if (!s_asset) engine::Debug::LogError("Resources 资源目录中无法找到 配置文件 -> " + name);
        }
        return s_asset.get();
    }

    // Overwrites the loaded asset's fields with those of "settingasset.json" in the read-only data
    // folder; fields the file leaves out keep their values. Nothing changes without an asset or a file.
    static void ResetToStreamingAssetJson() {
        if (!s_asset) return;
        std::string text = FileHelper::ReadStreamingAssetsFileAllText("settingasset.json");
        if (text.empty()) return;
        engine::Json::FromJsonOverwrite(text, *s_asset);
    }

    // Forgets the loaded asset, so that the next access loads it again (a new engine run, tests).
    static void Unload() { s_asset.reset(); }

private:
    static READER_T& Reader() {
        static READER_T reader;
        return reader;
    }
    static inline std::unique_ptr<ASSET_T> s_asset;
};

}  // namespace ARDEO
