#pragma once
// The outfit reward after a story level: args [outfit row, level id]. A rewarded video grants and
// equips the outfit; either way the level's tip bonus or furniture reward follows.
#include "MiniFramework/BaseView.h"
#include "engine/core/Ref.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Graphic.h"

class DressUpItemTemplate;
class RigAttachmentChange2;

namespace engine {
class GameObject;
}

class ChangeSkinView : public BaseView {
    ENGINE_COMPONENT(ChangeSkinView)

public:
    static constexpr const char* kShowSound = "SFX:win";
    static constexpr const char* kFigure = "story01_01_zhentan";
    static constexpr float kGoldTurnSeconds = 3.0f;
    // A second tap on the offer is refused this long.
    static constexpr float kTapLockSeconds = 1.1f;
    static constexpr int kDressEffectLayer = 5;

    const DressUpItemTemplate* it = nullptr;
    int CurrentLevelId = 0;
    engine::Ref<engine::Image> itemImg;
    engine::Ref<RigAttachmentChange2> rig;
    float time = 0;
    bool isClick = false;
    bool isClickHome = false;
    int changeSkinId = 0;

    void Fields(engine::FieldVisitor& f);

    void Awake() override;
    void Init(const ViewArgs& args) override;
    void Update() override;
    void OnDestroy() override;

    void OnChange(engine::GameObject*);
    void OnThanks(engine::GameObject*);
    void CloseView();
    void ShowRemunerationOrFurnitureView();
    void OnHome();
    engine::Routine DelayIns();
};
