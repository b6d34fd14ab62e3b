#pragma once
// The side-story invitation over a level: the side story's name, picture and progress, and a button that
// plays its next level in place after a rewarded video.
#include "MiniFramework/BaseView.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

class BranchTipView : public BaseView {
    ENGINE_COMPONENT(BranchTipView)

public:
    engine::Ref<engine::Text> NameTxt;
    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::Text> ProgressTxt;
    engine::Ref<engine::Transform> NoThanksBtn;
    engine::Ref<engine::Transform> GotoBtn;
    int Index = 0;
    bool IsClick = false;
    int CurrentLevel = 0;

    // args[0] the story level the player is on, args[1] the side story.
    void Init(const ViewArgs& args) override;
    void OnGoto(engine::GameObject* clicked);
    void OnThanks(engine::GameObject* clicked);

    void Awake() override;
    void Fields(engine::FieldVisitor&) {}
};
