// The skeleton asset: its atlas part and the skeleton data, read as the asset loader reads a file,
// and the skeleton data alone against an empty atlas. What reads is posed and animated for a few
// steps, since bad indices in the data only show once something walks them.
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAsset.h"

namespace {

void Play(const std::shared_ptr<engine::SkeletonData>& data) {
    engine::Skeleton skeleton(data);
    skeleton.UpdateWorldTransform();
    for (const auto& skin : data->skins)
        if (skin) skeleton.SetSkin(skin);
    engine::AnimationState state(data);
    int layer = 1;
    for (const auto& animation : data->animations) {
        state.SetAnimation(layer, animation.name, layer % 2 == 0, 0.25f);
        if (++layer > 3) break;
    }
    for (int step = 0; step < 4; ++step) {
        state.Update(0.4f);
        state.Apply(skeleton);
        skeleton.UpdateWorldTransform();
    }
    skeleton.SetBonesToSetupPose();
    skeleton.SetSlotsToSetupPose();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The atlas part names pictures among the resources.
    fuzz::StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(fuzz::Text(data, size));
    if (auto asset = engine::ReadSkeletonAsset(text, "fuzz", "Skeleton fuzz")) Play(asset->data);
    if (auto skeleton = engine::ReadSkeletonJson(text, std::make_shared<engine::Atlas>(), "Skeleton fuzz"))
        Play(skeleton);
    return 0;
}
