/*
 * Reads a popup's outfit argument and starts its endless glow rotation.
 */
#include "screens/OutfitReward.h"

#include "data/tables/DressUpItemTemplate.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"

namespace outfitreward {

const DressUpItemTemplate* RowOf(const ViewArgs& args) {
    if (args.empty()) return nullptr;
    // any_cast needs the exact pointer type, so both are tried.
    if (auto* row = std::any_cast<const DressUpItemTemplate*>(&args[0])) return *row;
    if (auto* row = std::any_cast<DressUpItemTemplate*>(&args[0])) return *row;
    return nullptr;
}

void SpinGlow(engine::Transform* glow, float seconds) {
    if (!glow) return;
    // FastBeyond360 keeps the full turn; 360 and 0 look alike, so restarting shows no jump.
    engine::DOLocalRotate(glow, {0, 0, 360}, seconds, engine::RotateMode::FastBeyond360)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart);
}

}  // namespace outfitreward
