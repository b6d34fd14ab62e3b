/*
 * Copies the current animation frame onto a UI Image once per LateUpdate. Apply goes from the
 * Animator's layer 0 state to its clip, then from normalized time to a sprite index, and leaves
 * the picture alone whenever a link in that chain is missing.
 */
#include "screens/AnimatorImage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/world/Animator.h"
#include "engine/world/Sprite.h"

void AnimatorImage::LateUpdate() {
    Apply();
}

void AnimatorImage::Apply() {
    auto* animator = GetComponent<engine::Animator>();
    auto* image = GetComponent<engine::Image>();
    if (!animator || !image || !animator->runtimeAnimatorController) return;
    const engine::AnimatorController& controller = *animator->runtimeAnimatorController;
    if (controller.layers.empty()) return;
    const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    const engine::AnimationClip* clip = nullptr;
    // A state without a clip name uses its own name to find the clip.
    for (const engine::AnimatorState& state : controller.layers[0].states)
        if (state.name == info.name) clip = controller.FindClip(state.clip.empty() ? state.name : state.clip);
    if (!clip || clip->frames.empty()) return;
    const auto& sprites = controller.FrameSprites(*clip);
    const float n = static_cast<float>(sprites.size());
    // The same slack as the Animator's, so that time summed from frame steps lands on its frame.
    float position = info.normalizedTime * n + 1e-4f;
    // With 4 sprites and time 1.25, position is about 5.0001: a looping clip wraps to 1.0001 and
    // shows index 1, while a non-looping one is clamped to 3 and holds its last frame.
    if (clip->loop) position = std::fmod(position, n);
    const int index = std::clamp(static_cast<int>(position), 0, static_cast<int>(sprites.size()) - 1);
    if (sprites[static_cast<size_t>(index)] && image->sprite != sprites[static_cast<size_t>(index)])
        image->sprite = sprites[static_cast<size_t>(index)];
}
