#pragma once
// A star on a progress track: it sits at its share of the track's width, and shows whether it is
// reached (resting) or still to reach (twinkling, with its unreached mark).
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Animator.h"

namespace Widget {

class LevelStar {
public:
    // A star over the node; null (logged) without a node or when the node has no rect.
    static std::unique_ptr<LevelStar> Create(engine::Transform* node);

    engine::Ref<engine::RectTransform> trs;
    engine::Ref<engine::Transform> finish;
    engine::Ref<engine::Animator> ani;
    // The track's width when the star was made.
    float parentWidth = 0;

    float Progress() const { return p; }
    // Puts the star at p (0 to 1) along the track.
    void SetProgress(float progress);
    void SetIsFinish(bool isFinish);

private:
    LevelStar() = default;
    float p = 0;
};

}  // namespace Widget
