#pragma once
// The not-enough-coins popup: a tip with a coin and a video button, and a finished page. Both close
// buttons hide it without destroying it.
#include "MiniFramework/BaseView.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Text.h"

class CoinNotEnoughView : public BaseView {
    ENGINE_COMPONENT(CoinNotEnoughView)

public:
    engine::Ref<engine::Transform> TipNode;
    engine::Ref<engine::Transform> FinishedNode;
    engine::Ref<engine::Transform> CoinIcon;
    engine::Ref<engine::Text> Tip1;
    engine::Ref<engine::Text> Tip2;

    void Init(const ViewArgs& args) override;
    void OnClose();
    // The video button pays nothing yet.
    void OnVideo() {}

    void Awake() override;
    void Fields(engine::FieldVisitor&) {}
};
