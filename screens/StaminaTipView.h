#pragma once
// The stamina popup: counts down to the next stamina point and fills stamina for a rewarded video. The
// decline button shows only 3 seconds after opening.
#include <string>

#include "MiniFramework/BaseView.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Text.h"

class StaminaTipView : public BaseView {
    ENGINE_COMPONENT(StaminaTipView)

public:
    static constexpr int kCrossSlot = 10;
    static constexpr float kDeclineDelay = 3.0f;

    engine::Ref<engine::Text> StaminaCooldownTxt;
    engine::Ref<engine::Transform> SupplementStaminaButton;
    engine::Ref<engine::Transform> NoThanksButton;
    // A rewarded video was asked for and its result is pending.
    bool IsClick = false;

    // "mm:ss" to the next stamina point.
    static std::string CountdownText();

    void Init(const ViewArgs& args) override;
    void OnRefreshStamina();
    void OnSupplementStamina();
    void OnNoThanks();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor&) {}
};
