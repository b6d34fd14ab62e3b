#pragma once
// The consent reminder window that the game start opens for a covered player who refused a consent.
// It stays open through scene loads until the player taps it or the consent page is loaded.
#include "MiniFramework/BaseView.h"
#include "engine/core/Ref.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

class GDPRView : public BaseView {
    ENGINE_COMPONENT(GDPRView)
public:
    static constexpr float NotchOffset = 120;

    engine::Ref<engine::Transform> con;
    engine::Ref<engine::Animator> ani;
    // Set on a copy the top banner took over: the window's own behaviour stays off.
    bool asBanner = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnClick();
    engine::Routine DelayDestroy();
};
