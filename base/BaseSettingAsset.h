#pragma once
// Base of settings assets that load themselves: the built-in resource named after the class (a JSON
// record bound with ENGINE_JSON_RECORD), or an empty asset when there is none.
#include <memory>

#include "base/IInitialize.h"
#include "base/JsonAssetLoader.h"
#include "base/TypeNameOf.h"

namespace ARDEO {

template <class T>
class BaseSettingAsset : public IInitialize {
public:
    // Runs OnCreatedRuntime on every access, also when the asset was already there.
    static T* Instance() {
        if (!instance) instance = JsonAssetLoader::Load<T>(TypeNameOf<T>());
        if (!instance) instance = std::make_unique<T>();
        instance->OnCreatedRuntime();
        return instance.get();
    }
    static void SetInstance(std::unique_ptr<T> asset) { instance = std::move(asset); }

    void OnCreatedRuntime() override {}

protected:
    static inline std::unique_ptr<T> instance;
};

}  // namespace ARDEO
