#pragma once
// The outfit reward of a completed floor: args [the outfit's DressUpItemTemplate row]. The outfit is
// already granted and worn; this screen presents it, and its button opens the next floor.
#include "MiniFramework/BaseView.h"
#include "engine/core/Ref.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Graphic.h"

class DressUpItemTemplate;

namespace engine {
class GameObject;
}

class DecorationChangeSkinView : public BaseView {
    ENGINE_COMPONENT(DecorationChangeSkinView)

public:
    static constexpr const char* kShowSound = "SFX:win";
    static constexpr float kGoldTurnSeconds = 3.0f;

    const DressUpItemTemplate* it = nullptr;
    engine::Ref<engine::Image> itemImg;

    void Awake() override;
    void Init(const ViewArgs& args) override;
    void OnDestroy() override { BaseView::OnDestroy(); }

    void OnChange(engine::GameObject*);

    void Fields(engine::FieldVisitor&) {}
};
