#pragma once
// The furnishing screen over the home scene: three sale buttons for the floor being furnished, that
// floor's progress, a floor selector that moves the home camera, a panel that slides away and back, and
// after a level the button into the next level. A purchase runs a fixed sequence of tweens: the used
// button shrinks, the row slides out, the piece is revealed on its floor (the furniture object answers
// with an end message), the bar fills and the row comes back refilled; a piece that completes its floor
// ends instead with confetti, the floor's bonus outfit and the outfit reward.
//
// Every input but the floor buttons is held while the home controller's IsShowingEffect is set.
#include <functional>
#include <string>
#include <vector>

#include "MiniFramework/BaseView.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/world/ParticleSystem.h"

class DecorationItem;
struct RoomInfo;

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine

class DecorationView : public BaseView {
    ENGINE_COMPONENT(DecorationView)

public:
    static constexpr int kCrossSlot = 9;
    static constexpr int kItemCount = 3;
    static constexpr int kFloorButtons = 3;
    // Tween lengths of the sequences, in seconds.
    static constexpr float kButtonScaleSeconds = 0.3f;
    static constexpr float kButtonSlideSeconds = 0.5f;
    static constexpr float kProgressSeconds = 0.5f;
    static constexpr float kPanelSlideSeconds = 0.5f;
    static constexpr float kSkinViewDelay = 2.0f;
    // The floor selector stays this long after a floor change, then fades.
    static constexpr float kFloorShowSeconds = 1.5f;
    static constexpr float kFloorFadeSeconds = 0.5f;

    engine::Ref<engine::Transform> CloseBtn;
    std::vector<engine::Ref<DecorationItem>> DecorationItemList;
    engine::Ref<engine::Transform> FloorNode;
    engine::Ref<engine::Transform> ProgressNode;
    engine::Ref<engine::Image> BarImg;
    engine::Ref<engine::Text> ProgressTxt;
    engine::Ref<engine::Transform> FinishedIconNode;
    engine::Tween BuyButtonNodeTween;
    engine::Tween BuyButtonTween;
    engine::Tween ProgressTween;
    engine::Tween FloorAlphaTween;
    engine::Ref<engine::Transform> ButtonNode;
    engine::Ref<engine::Transform> HideNode;
    engine::Vector3 ButtonNodePos;
    engine::Ref<engine::Transform> NextButton;
    int CurrentChangeFurnitureIndex = -1;
    int RewardSkinId = 0;
    engine::Ref<engine::ParticleSystem> EffectObj;
    engine::Ref<engine::Transform> HideUiNode;
    engine::Ref<engine::Transform> ShowUiNode;
    bool IsShowUi = true;
    engine::Ref<engine::Transform> HidePos;
    engine::Tween HideUiTween;
    engine::Ref<engine::Transform> UiNode;
    engine::Vector3 OriginUiPos;

    void Init(const ViewArgs& args) override;
    void Close() override;

    void Refresh();
    void RefreshRewardProgress();
    void RefreshBuyButton();
    void RefreshFloor();
    void DoRefreshFloor();
    void DoRefreshFloor_Up();
    void StopFloorFade();
    void ShowFloor();
    void SetUiVisible(bool isVisible);
    void PlayEffect();

    void OnMoveTo(engine::GameObject* target);
    void OnReturn();
    void OnNext();
    void OnShowUi();
    void OnHideUi();

    // ---- the purchase and reveal sequences ----
    void BuySucceed(bool UnlockNext, int index, int id, int skinId);
    void BuySucceedFromGameScene();
    void BuySucceedFromGameScene_AB();
    void HideButtonAni(int id, bool unlockNext);
    void ProgressAniShow();
    void OnChangeFurnitureFinished();
    void OnUnlockedNext();
    void ShowSkinView(float time);
    void ShowButton();

    // The label of floor n on the selector: "1F" for the top floor, "-1F" below it, and so on.
    static std::string FloorLabel(int floorNum);
    // The floor a selector label names; 0 for a label that names none.
    static int FloorOfLabel(const std::string& label);

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor&) {}

private:
    // The floor's owned share, from the bar's present fill, after the bar tweens of the older one.
    void FillBarTo(const RoomInfo* room, bool finishedMarkAtEnd);
    void SetProgressText(int owned, int total);
    void SetFill(float value);
    // Shrinks sale button `index` away, then slides the row off screen, then `then`.
    void HideButtons(int index, std::function<void()> then);
    void SlideButtonsOut(std::function<void()> then);
    // Labels the floor buttons with the floors given (upwards: floor n reads nF) and highlights one.
    void SelectFloorButtons(const int (&floors)[kFloorButtons], int highlighted, bool upwards);

    engine::Ref<engine::CanvasGroup> floorGroup_;
    engine::RoutineHandle delayHideFloor_;
    engine::RoutineHandle skinViewRoutine_;
};
