#include "engine/skeleton/SkeletonAsset.h"

#include "engine/core/Debug.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

std::shared_ptr<SkeletonDataAsset> ReadSkeletonAsset(const std::string&, const std::string&,
                                                     const std::string& where) {
    Debug::LogError(where + ": skeleton assets are not read yet");
    return nullptr;
}

void RegisterSkeletonAssetLoader() {}

}  // namespace engine
