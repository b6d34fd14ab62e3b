/*
 * Looks up the animators of the home screen's named nodes once, in Create, and then drives them
 * together, so Open needs no path lookups of its own.
 */
#include "screens/Widget/HomeAni.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace Widget {

std::unique_ptr<HomeAni> HomeAni::Create(engine::Transform* root) {
    if (!root) {
        engine::Debug::LogError("HomeAni.Create: no root");
        return nullptr;
    }
    std::unique_ptr<HomeAni> ani(new HomeAni());
    for (size_t i = 0; i < kNodes.size(); ++i) {
        engine::Transform* node = root->Find(kNodes[i]);
        engine::Animator* animator = node ? node->gameObject()->GetComponent<engine::Animator>() : nullptr;
        // A missing animator leaves a null entry at its own index, so the array stays in step with
        // kNodes and Open skips the gap.
        if (!animator) engine::Debug::LogError(std::string("HomeAni: no animator at ") + kNodes[i]);
        ani->animators[i] = animator;
    }
    return ani;
}

void HomeAni::Open(bool isShow) {
    for (auto& animator : animators)
        if (engine::Animator* a = animator.Get()) a->Play(isShow ? "reset" : "start", 0, 0);
}

}  // namespace Widget
