#pragma once
// The outfit reward at the end of a side story: args [outfit row]. The outfit is granted and worn as
// soon as the popup opens; its button only closes it.
#include "MiniFramework/BaseView.h"
#include "engine/core/Ref.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Graphic.h"

class DressUpItemTemplate;

namespace engine {
class GameObject;
}

class ChangeSkinBranchView : public BaseView {
    ENGINE_COMPONENT(ChangeSkinBranchView)

public:
    static constexpr const char* kShowSound = "SFX:win";
    static constexpr float kGoldTurnSeconds = 3.0f;
    static constexpr int kDressEffectLayer = 5;

    const DressUpItemTemplate* it = nullptr;
    engine::Ref<engine::Image> itemImg;

    void Fields(engine::FieldVisitor&) {}

    void Awake() override;
    void Init(const ViewArgs& args) override;
    void OnDestroy() override;

    void OnChange(engine::GameObject*);
    engine::Routine DelayIns();
};
