#pragma once
// The entry animations of the home screen's parts: one call starts or rewinds all eight together.
#include <array>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/world/Animator.h"

namespace Widget {

class HomeAni {
public:
    static constexpr std::array<const char*, 8> kNodes{
        "logoCon", "Start", "LeftUp", "Level", "NoAds", "LevelTex", "DecorationButton", "DressButton"};

    // The animators of the eight parts below root (a missing one is logged and left out); null (logged)
    // without a root.
    static std::unique_ptr<HomeAni> Create(engine::Transform* root);

    std::array<engine::Ref<engine::Animator>, kNodes.size()> animators;

    // Every part plays "reset" from its start when isShow is set, "start" otherwise.
    void Open(bool isShow);

private:
    HomeAni() = default;
};

}  // namespace Widget
