/*
 * Drives the furnishing screen through chained tweens and messages. A purchase enters at
 * BuySucceed, a piece won in a level at one of the BuySucceedFromGameScene methods, which read it
 * from DressSceneController's statics. Either way CHANGE_FURNITURE goes out and the progress bar
 * moves. CHANGE_FURNITURE_FINISHED then brings the buttons back, or UNLOCKED_NEXT leads to the
 * outfit reward. The shared IsShowingEffect flag refuses taps meanwhile, so a path that sets it
 * needs a way to clear it or hand it on. A room_upgrade of 2 selects different sale slots and
 * sequences.
 */
#include "screens/DecorationView.h"

#include <array>
#include <charconv>
#include <functional>
#include <string>

#include "MiniFramework/API.h"
#include "MiniFramework/Map.h"
#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/StaticUtils.h"
#include "MiniFramework/UIManager.h"
#include "data/Define.h"
#include "data/PlayerDecorationInfo.h"
#include "data/RoomInfo.h"
#include "data/UserData.h"
#include "data/tables/DressUpItemTemplate.h"
#include "data/tables/FurnitureTemplate.h"
#include "data/tables/RoomTemplate.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "screens/DecorationChangeSkinView.h"
#include "screens/DecorationItem.h"
#include "screens/DressSceneController.h"
#include "screens/GoldView.h"
#include "screens/PopupNodes.h"

using MiniFramework::GllobalDelegate;
using MiniFramework::MsgHandle;
using popupnodes::Node;
using popupnodes::Part;
using popupnodes::SetShown;

namespace {

constexpr const char* kName = "DecorationView";

// Returns a reference, so callers both read and assign the one flag that DecorationItem and the
// house also use.
bool& ShowingEffect() {
    return DressSceneController::IsShowingEffect;
}

void SendCross(bool active) {
    MsgHandle::Instance().Dispatcher(Define::Msg::HOME_CROSS, DecorationView::kCrossSlot, active);
}

// Starts the change of the piece. This screen picks its sequence up again in the handlers
// registered in Awake.
void SendChangeFurniture(int id, bool completes) {
    MsgHandle::Instance().Dispatcher(Define::Msg::CHANGE_FURNITURE, id, completes);
}

void FocusFloor(int floorNum) {
    if (DressSceneController* house = DressSceneController::Instanse()) house->Focus(floorNum);
}

int Owned(const RoomInfo& room) {
    return static_cast<int>(room.OwnFurnitureIdList.size());
}

float Share(int part, int whole) {
    // 3 of 12 gives 0.25. A total of 0 gives an empty bar instead of a division by zero.
    return whole > 0 ? static_cast<float>(part) / static_cast<float>(whole) : 0.0f;
}

int FloorCountOfTable() {
    return static_cast<int>(RoomTemplate::Dic().Size());
}

// The floor a piece belongs to; 0 (logged) for a piece the table lacks.
int FloorOfPiece(int id) {
    const FurnitureTemplate* row = FurnitureTemplate::Tem(id);
    return row ? row->IsWhichFloor : 0;
}

}  // namespace

// ---- creation ----

void DecorationView::Awake() {
    engine::Transform* root = transform();
    UiNode = Node(root, "Con/UiNode", kName);
    engine::Transform* ui = UiNode.Get();
    ProgressNode = Node(ui, "ProgressNode", kName);
    engine::Transform* progress = ProgressNode.Get();
    BarImg = Part<engine::Image>(progress, "Frame/Bar", kName);
    ProgressTxt = Part<engine::Text>(progress, "Progress/Text", kName);
    FinishedIconNode = Node(progress, "Progress/BG", kName);
    ButtonNode = Node(ui, "ButtonNode", kName);
    NextButton = Node(ui, "NextLevelButton", kName);
    FloorNode = Node(root, "Con/FloorNode", kName);
    CloseBtn = Node(root, "Con/CloseBtn", kName);
    HideNode = Node(root, "Con/HideNode", kName);
    HideUiNode = Node(root, "Con/HideUI", kName);
    ShowUiNode = Node(root, "Con/ShowUI", kName);
    HidePos = Node(root, "Con/HidePos", kName);
    EffectObj = Part<engine::ParticleSystem>(root, "Con/Effect/Confetti", kName);
    if (FloorNode) {
        // Only the fade needs the canvas group. Without it the selector still works but stays
        // visible after its delay.
        floorGroup_ = FloorNode->GetComponent<engine::CanvasGroup>();
        if (!floorGroup_)
            engine::Debug::LogError(std::string(kName) + ": the floor selector has no canvas group");
    }

    // The resting places are recorded before any tween moves the nodes; later slides return to
    // these world positions.
    if (UiNode) OriginUiPos = UiNode->Position();
    if (ButtonNode) ButtonNodePos = ButtonNode->Position();
    if (EffectObj) EffectObj->Stop();

    popupnodes::OnTap(CloseBtn.Get(), [this] { OnReturn(); });
    popupnodes::OnTap(NextButton.Get(), [this] { OnNext(); });
    popupnodes::OnTap(ShowUiNode.Get(), [this] { OnShowUi(); });
    popupnodes::OnTap(HideUiNode.Get(), [this] { OnHideUi(); });
    for (int n = 1; n <= kFloorButtons; ++n) {
        engine::Transform* button = Node(FloorNode.Get(), "Floor" + std::to_string(n), kName);
        if (!button) continue;
        // The button itself is captured, not a floor number, because its label changes as the
        // selector's window moves along the house.
        engine::GameObject* go = button->gameObject();
        popupnodes::OnTap(button, [this, go] { OnMoveTo(go); });
    }

    DecorationItemList.clear();
    for (int n = 1; n <= kItemCount; ++n) {
        auto* item = Part<DecorationItem>(ButtonNode.Get(), "DecorationItem" + std::to_string(n), kName);
        if (item) item->SetData(this, n - 1);
        // A missing button still takes a place in the list, as an empty reference. That keeps list
        // position equal to sale slot: DecorationItem1 is slot 0.
        DecorationItemList.emplace_back(item);
    }

    MsgHandle& bus = MsgHandle::Instance();
    // Both registrations are undone in OnDestroy with delegates for the same object and methods;
    // keep the two lists in step.
    bus.Add(Define::Msg::CHANGE_FURNITURE_FINISHED,
            GllobalDelegate<>(this, &DecorationView::OnChangeFurnitureFinished));
    bus.Add(Define::Msg::UNLOCKED_NEXT, GllobalDelegate<>(this, &DecorationView::OnUnlockedNext));
}

void DecorationView::OnDestroy() {
    DecorationItemList.clear();
    MsgHandle& bus = MsgHandle::Instance();
    bus.Remove(Define::Msg::CHANGE_FURNITURE_FINISHED,
               GllobalDelegate<>(this, &DecorationView::OnChangeFurnitureFinished));
    bus.Remove(Define::Msg::UNLOCKED_NEXT, GllobalDelegate<>(this, &DecorationView::OnUnlockedNext));
    // The delayed actions capture this view, so they must not outlive it.
    StopAllCoroutines();
    BaseView::OnDestroy();
}

// ---- opening and closing ----

void DecorationView::Init(const ViewArgs& args) {
    BaseView::Init(args);
    SetShown(HideUiNode.Get(), true);
    SetShown(ShowUiNode.Get(), false);
    SendCross(false);
    GoldView::Show();
    SetShown(NextButton.Get(), DressSceneController::IsFromGameScene);
    // Opened after a floor's door: the next-level button keeps its state, the hand-off is spent.
    if (!args.empty()) DressSceneController::IsFromGameScene = false;
    if (DressSceneController::IsFromGameScene) {
        // With no piece to reveal, the bar and buttons show the saved state at once. Otherwise the
        // reveal sets them itself, starting from the state before the grant.
        if (DressSceneController::FurnitureId == 0) {
            RefreshRewardProgress();
            RefreshBuyButton();
        }
        if (UserData::room_upgrade == 2)
            BuySucceedFromGameScene_AB();
        else
            BuySucceedFromGameScene();
    } else {
        RefreshRewardProgress();
        RefreshBuyButton();
    }
}

void DecorationView::Close() {
    SendCross(true);
    BaseView::Close();
}

// ---- sale buttons and progress ----

void DecorationView::Refresh() {
    RefreshRewardProgress();
    RefreshBuyButton();
}

void DecorationView::SetFill(float value) {
    if (BarImg) BarImg->SetFillAmount(value);
}

void DecorationView::SetProgressText(int owned, int total) {
    if (ProgressTxt) ProgressTxt->SetText(std::to_string(owned) + "/" + std::to_string(total));
}

void DecorationView::RefreshRewardProgress() {
    const RoomInfo* room = UserData::Single().GetCurrentRoomInfo();
    // Without a current room the bar, text and mark keep what they last showed.
    if (!room) return;
    const int owned = Owned(*room);
    SetFill(Share(owned, room->MaxFurnitureCount));
    SetProgressText(owned, room->MaxFurnitureCount);
    SetShown(FinishedIconNode.Get(), owned >= room->MaxFurnitureCount);
}

void DecorationView::RefreshBuyButton() {
    std::array<FurnitureInfo, 3>* slots = nullptr;
    // In this variant the sale slots are shared by the whole decoration record; otherwise the
    // current room has its own three.
    if (UserData::room_upgrade == 2) {
        slots = &UserData::Single().GetDecorationInfo().CurrentSaleFurnitureInfoList;
    } else if (RoomInfo* room = UserData::Single().GetCurrentRoomInfo()) {
        slots = &room->CurrentSaleFurnitureInfoList;
    }
    if (!slots) return;
    // Hands out addresses inside the saved record, not copies. The loop stops at the shorter list
    // and skips missing buttons.
    for (size_t i = 0; i < DecorationItemList.size() && i < slots->size(); ++i)
        if (DecorationItem* item = DecorationItemList[i].Get()) item->Refresh(&(*slots)[i]);
}

void DecorationView::FillBarTo(const RoomInfo* room, bool finishedMarkAtEnd) {
    // The old tween is stopped even when there is no room to show, so two tweens never write the
    // bar together.
    ProgressTween.Kill();
    if (!room || !BarImg) return;
    engine::Ref<engine::Image> bar = BarImg;
    // Starts from whatever the bar shows now, so callers that want a particular start set the fill
    // first. With 5 of 10 pieces owned it runs to 0.5. The reference is captured because the bar
    // may be destroyed before the tween ends.
    ProgressTween = engine::Tweens::To([bar] { return bar ? bar->FillAmount() : 0.0f; },
                                       [bar](float v) {
                                           if (bar) bar->SetFillAmount(v);
                                       },
                                       Share(Owned(*room), room->MaxFurnitureCount), kProgressSeconds)
                        .SetEase(engine::Ease::Linear)
                        .SetTarget(this);
    if (finishedMarkAtEnd) {
        engine::Ref<engine::Transform> mark = FinishedIconNode;
        // The finished mark waits for the bar to arrive. FillBarTo never hides the mark;
        // RefreshRewardProgress does that.
        ProgressTween.OnComplete([mark] { SetShown(mark.Get(), true); });
    }
}

// ---- floor selector ----

std::string DecorationView::FloorLabel(int floorNum) {
    // Floors count downwards: floor 1 is "1F", floor 2 is "-1F" and floor 3 is "-2F".
    return (floorNum == 1 ? std::string("1") : std::to_string(1 - floorNum)) + "F";
}

int DecorationView::FloorOfLabel(const std::string& label) {
    // Reads FloorLabel's text back. The only two-character label it writes is "1F", so the length
    // alone identifies floor 1.
    if (label.size() == 2) return 1;
    if (label.size() < 2) return 0;
    int value = 0;
    // Takes the sign and digit: "-1F" reads as -1 and gives 1 - (-1) = 2. Text that does not parse
    // gives 0, which OnMoveTo refuses.
    const auto [end, ec] = std::from_chars(label.data(), label.data() + 2, value);
    if (ec != std::errc() || end != label.data() + 2) return 0;
    return 1 - value;
}

void DecorationView::SelectFloorButtons(const int (&floors)[kFloorButtons], int highlighted, bool upwards) {
    // The caller decides the order of the floors; upwards only changes how they are written. The
    // highlighted value is a position among the buttons, not a floor number.
    for (int i = 0; i < kFloorButtons; ++i) {
        engine::Transform* button = FloorNode ? FloorNode->Find("Floor" + std::to_string(i + 1)) : nullptr;
        if (!button) continue;
        const std::string label = upwards ? std::to_string(floors[i]) + "F" : FloorLabel(floors[i]);
        if (auto* text = Part<engine::Text>(button, "Text", kName)) text->SetText(label);
        SetShown(Node(button, "Select", kName), i == highlighted);
    }
}

void DecorationView::DoRefreshFloor() {
    const int count = FloorCountOfTable();
    DressSceneController* house = DressSceneController::Instanse();
    // Without a house the selector falls back to floor 1.
    const int f = house ? house->CurrentFloorNumber() : 1;
    // Keeps the three-floor window inside the table, so the highlight moves to an end button at
    // the first and last floor. With 5 floors, floor 3 gives 2, 3, 4 with the middle lit, and
    // floor 5 gives 3, 4, 5 with the last lit.
    if (f <= 1)
        SelectFloorButtons({1, 2, 3}, 0, false);
    else if (f >= count)
        SelectFloorButtons({count - 2, count - 1, count}, 2, false);
    else
        SelectFloorButtons({f - 1, f, f + 1}, 1, false);
}

void DecorationView::DoRefreshFloor_Up() {
    const int count = FloorCountOfTable();
    DressSceneController* house = DressSceneController::Instanse();
    const int f = house ? house->CurrentFloorNumber() : 1;
    // The same window in descending order, so the highlight is mirrored: with 5 floors, floor 1
    // gives 3, 2, 1 with the last button lit, and floor 5 gives 5, 4, 3 with the first lit.
    if (f <= 1)
        SelectFloorButtons({3, 2, 1}, 2, true);
    else if (f >= count)
        SelectFloorButtons({count, count - 1, count - 2}, 0, true);
    else
        SelectFloorButtons({f + 1, f, f - 1}, 1, true);
}

void DecorationView::OnMoveTo(engine::GameObject* target) {
    engine::Transform* textNode = target ? target->transform()->Find("Text") : nullptr;
    auto* text = textNode ? textNode->GetComponent<engine::Text>() : nullptr;
    if (!text) return;
    // The label is the only record of which floor a button stands for, so its text must stay
    // readable by FloorOfLabel.
    const int floorNum = FloorOfLabel(text->text());
    DressSceneController* house = DressSceneController::Instanse();
    // Checked against the floors the house has, not against the rows of the room table.
    if (!house || floorNum < 1 || floorNum > house->FloorCount()) {
        engine::Debug::LogError(std::string(kName) + ": the floor button '" + text->text() +
                                "' names no floor of the house");
        return;
    }
    house->Focus(floorNum);
}

void DecorationView::RefreshFloor() {
    SetShown(FloorNode.Get(), true);
    DoRefreshFloor();
    // Ends the previous delay and fade first; otherwise an older timer could hide the selector
    // soon after it was shown again.
    StopFloorFade();
    delayHideFloor_ = StaticUtils::DelayToDo(this, kFloorShowSeconds, [this] {
        // Copied into references because the fade runs on after this action returns and each step
        // checks that its target still exists.
        engine::Ref<engine::CanvasGroup> group = floorGroup_;
        engine::Ref<engine::Transform> selector = FloorNode;
        if (!group) return;
        FloorAlphaTween = engine::Tweens::To([group] { return group ? group->alpha : 0.0f; },
                                             [group](float v) {
                                                 if (group) group->alpha = v;
                                             },
                                             0.0f, kFloorFadeSeconds)
                              .SetEase(engine::Ease::Linear)
                              .SetTarget(this)
                              .OnComplete([selector] { SetShown(selector.Get(), false); });
    });
}

void DecorationView::StopFloorFade() {
    // Restores full opacity, since a fade stopped halfway would leave the selector half
    // transparent.
    if (floorGroup_) floorGroup_->alpha = 1.0f;
    FloorAlphaTween.Kill();
    if (delayHideFloor_) StopCoroutine(delayHideFloor_);
    // Cleared so that a later call does not try to stop a routine that has already been dealt
    // with.
    delayHideFloor_ = {};
}

void DecorationView::ShowFloor() {
    StopAllCoroutines();
    SetShown(FloorNode.Get(), true);
    // Unlike RefreshFloor this starts no new delay, so the selector stays up until something else
    // hides it.
    StopFloorFade();
}

// ---- the panel ----

void DecorationView::SetUiVisible(bool isVisible) {
    IsShowUi = isVisible;
    SetShown(ProgressNode.Get(), isVisible);
    SetShown(ButtonNode.Get(), isVisible);
    // Outside the return from a level, the button's state is left as Init set it.
    if (DressSceneController::IsFromGameScene) SetShown(NextButton.Get(), isVisible);
}

void DecorationView::OnHideUi() {
    if (ShowingEffect() || !UiNode || !HidePos) return;
    // Hidden before the slide, so it cannot be tapped again while the panel moves. Its counterpart
    // appears only once the panel has arrived.
    SetShown(HideUiNode.Get(), false);
    HideUiTween = engine::DOMove(UiNode.Get(), HidePos->Position(), kPanelSlideSeconds)
                      .SetEase(engine::Ease::Linear)
                      .OnComplete([this] {
                          SetUiVisible(false);
                          SetShown(ShowUiNode.Get(), true);
                      });
}

void DecorationView::OnShowUi() {
    if (ShowingEffect() || !UiNode) return;
    // The contents are switched on before the slide, so the panel is seen coming in; OnHideUi
    // switches them off only after its slide.
    SetUiVisible(true);
    SetShown(ShowUiNode.Get(), false);
    HideUiTween = engine::DOMove(UiNode.Get(), OriginUiPos, kPanelSlideSeconds)
                      .SetEase(engine::Ease::Linear)
                      .OnComplete([this] { SetShown(HideUiNode.Get(), true); });
}

void DecorationView::PlayEffect() {
    if (EffectObj) EffectObj->Play();
}

// ---- leaving ----

void DecorationView::OnReturn() {
    if (ShowingEffect()) return;
    // Ends the hand-off from the level, so the next opening shows the saved state unless the flag
    // is set again.
    DressSceneController::IsFromGameScene = false;
    if (DressSceneController* house = DressSceneController::Instanse()) house->OnReturn();
    UIManager::CloseWindow<DecorationView>(true);
}

void DecorationView::OnNext() {
    if (ShowingEffect()) return;
    // A level whose stage is not shipped would open an empty scene with no way back.
    if (!Map::HasStageOrSayComingSoon(-1)) return;
    SendCross(true);
    MiniFramework::API::LoadScene(MiniFramework::API::Scene::GAMESCENE);
    DressSceneController::IsFromGameScene = false;
    MsgHandle::Instance().Dispatcher(Define::Msg::GAME_START_YK_TAG, UserData::GameStartType::FURNITURE_NEXT);
    UserData::Single().SendGameStartYk(0);
}

// ---- the purchase and reveal sequences ----

void DecorationView::SlideButtonsOut(std::function<void()> then) {
    if (!ButtonNode || !HideNode) return;
    // The action runs when the slide has ended, so the change of furniture starts with the buttons
    // out of the way.
    BuyButtonNodeTween = engine::DOMove(ButtonNode.Get(), HideNode->Position(), kButtonSlideSeconds)
                             .OnComplete(std::move(then));
}

void DecorationView::HideButtons(int index, std::function<void()> then) {
    DecorationItem* item = index >= 0 && index < static_cast<int>(DecorationItemList.size())
                               ? DecorationItemList[index].Get()
                               : nullptr;
    // An index of -1, or a button that was not found, skips the shrinking and goes straight to the
    // slide.
    if (!item) {
        SlideButtonsOut(std::move(then));
        return;
    }
    BuyButtonTween = engine::DOScale(item->transform(), 0.0f, kButtonScaleSeconds)
                         .OnComplete([this, then = std::move(then)] { SlideButtonsOut(then); });
}

void DecorationView::BuySucceed(bool UnlockNext, int index, int id, int skinId) {
    // Set before the first tween, which blocks further purchases for the whole reveal. On the
    // ordinary path OnChangeFurnitureFinished clears it.
    ShowingEffect() = true;
    HideButtons(index, [this, UnlockNext, id] {
        SendChangeFurniture(id, UnlockNext);
        UserData& user = UserData::Single();
        if (UserData::room_upgrade == 2) {
            // The floor is taken from the piece itself, which in this variant need not lie on the
            // current floor.
            const int floorNum = FloorOfPiece(id);
            if (UnlockNext) {
                if (floorNum == DressSceneController::LastUpgradeRoomNum) {
                    // Has to run before the next assignment, because it reads LastUpgradeRoomNum
                    // to know which floor's bar to fill.
                    ProgressAniShow();
                    DressSceneController::LastUpgradeRoomNum = user.GetCurrentFloorNum();
                }
                FocusFloor(floorNum);
                return;
            }
            FocusFloor(floorNum);
        } else if (UnlockNext) {
            // Fills the bar of the floor just completed; LastUpgradeRoomNum is not advanced on
            // this path.
            ProgressAniShow();
            return;
        } else {
            FocusFloor(user.GetCurrentFloorNum());
        }
        const RoomInfo* room = user.GetCurrentRoomInfo();
        // The piece already counts as owned, so the bar moves from the fill still shown to the new
        // share.
        FillBarTo(room, false);
        if (room) SetProgressText(Owned(*room), room->MaxFurnitureCount);
        DressSceneController::LastUpgradeRoomNum = user.GetCurrentFloorNum();
    });
    // Runs right after the tween is started, ahead of its completion. A 0 means no outfit and
    // keeps the earlier id, which ShowSkinView reads later.
    if (skinId != 0) RewardSkinId = skinId;
    CurrentChangeFurnitureIndex = index;
}

void DecorationView::ProgressAniShow() {
    // Looks the floor up by its remembered number, since after a completing purchase the current
    // floor may already be the next one.
    const int floorNum = DressSceneController::LastUpgradeRoomNum;
    const RoomInfo* room = UserData::Single().GetRoomInfoByFloorNum(floorNum);
    if (!room) return;  // logged by the look-up
    FocusFloor(floorNum);
    FillBarTo(room, true);
    SetProgressText(Owned(*room), room->MaxFurnitureCount);
}

void DecorationView::OnChangeFurnitureFinished() {
    // The buttons take their new content while they are still out of sight, before they slide
    // back.
    RefreshBuyButton();
    if (!ButtonNode) return;
    BuyButtonNodeTween =
        engine::DOMove(ButtonNode.Get(), ButtonNodePos, kButtonSlideSeconds).OnComplete([this] {
            const int index = CurrentChangeFurnitureIndex;
            DecorationItem* item = index >= 0 && index < static_cast<int>(DecorationItemList.size())
                                       ? DecorationItemList[index].Get()
                                       : nullptr;
            // When no button was shrunk, as with an index of -1, there is none to grow back, so
            // taps are allowed as soon as the slide ends.
            if (!item) {
                ShowingEffect() = false;
                return;
            }
            // Undoes the shrinking from HideButtons. Taps are allowed only after this last step.
            BuyButtonTween = engine::DOScale(item->transform(), 1.0f, kButtonScaleSeconds).OnComplete([] {
                ShowingEffect() = false;
            });
        });
}

void DecorationView::OnUnlockedNext() {
    SetShown(ProgressNode.Get(), false);
    PlayEffect();
    // The tap lock is not released here; it stays on through the delay until the outfit screen.
    ShowSkinView(kSkinViewDelay);
}

void DecorationView::ShowSkinView(float time) {
    skinViewRoutine_ = StaticUtils::DelayToDo(this, time, [this] {
        const DressUpItemTemplate* row = DressUpItemTemplate::Tem(RewardSkinId);
        // RewardSkinId is read when the delay ends, not when it starts. The message goes out even
        // if the table has no row for it.
        MsgHandle::Instance().Dispatcher(Define::Msg::CHANGE_SKIN, RewardSkinId);
        // The window is tried only with a valid row. A missing row and a window that fails to open
        // both fall through to the steps below.
        if (row && UIManager::OpenWindow<DecorationChangeSkinView>(-1, {row})) return;
        // Without the outfit reward the house would stay locked: hand over to the next floor at once.
        engine::Debug::LogError(std::string(kName) + ": no outfit reward for outfit " +
                                std::to_string(RewardSkinId) + "; the next floor opens without it");
        UIManager::CloseWindow<DecorationView>(true);
        // Set before NextLocked, the same order as in DecorationChangeSkinView::OnChange.
        ShowingEffect() = true;
        if (DressSceneController* house = DressSceneController::Instanse()) house->NextLocked();
    });
}

void DecorationView::ShowButton() {
    if (!ButtonNode || !HideNode) {
        ShowingEffect() = false;
        return;
    }
    // Jumps to the hidden place first, so the buttons always slide in from there, wherever they
    // were.
    ButtonNode->SetPosition(HideNode->Position());
    BuyButtonNodeTween = engine::DOMove(ButtonNode.Get(), ButtonNodePos, kButtonSlideSeconds).OnComplete([] {
        ShowingEffect() = false;
    });
}

void DecorationView::BuySucceedFromGameScene() {
    using House = DressSceneController;
    // The piece was granted earlier; this only replays the reveal. An id of 0 means there is none,
    // and Init has then already refreshed the screen.
    if (House::FurnitureId == 0) return;
    ShowingEffect() = true;
    // The buttons first show the slots handed over by the house. OnChangeFurnitureFinished later
    // replaces them with the saved ones.
    for (size_t i = 0; i < DecorationItemList.size() && i < House::BuyList.size(); ++i)
        if (DecorationItem* item = DecorationItemList[i].Get()) item->Refresh(&House::BuyList[i]);
    const int last = House::LastProgressCount;
    const int max = House::MaxProgressCount;
    // The counts are from before the grant: 9 of 10 means this piece completes the floor, 8 of 10
    // does not.
    const bool completes = max == last + 1;
    int saleIndex = House::SaleIndex;
    // Valid values are -1, for a piece that is not on sale, and the slots from 0 to kItemCount -
    // 1.
    if (saleIndex < -1 || saleIndex >= kItemCount) {
        engine::Debug::LogError(std::string(kName) + ": sale slot " + std::to_string(saleIndex) +
                                " of the reward is no slot; it is revealed as a piece not on sale");
        saleIndex = -1;
    }
    // Copied to locals because the callbacks run after the tweens, when the house's statics may
    // have changed.
    const int id = House::FurnitureId;
    const int intoFloor = House::CurrentIntoFloorNum;
    // The bar of the floor being furnished, from the count before the grant when `fromBefore`.
    auto fillCurrent = [this, last, max](bool fromBefore) {
        const RoomInfo* room = UserData::Single().GetCurrentRoomInfo();
        // With 4 of 10 before the grant, the bar is put at 0.4 and then runs to 0.5 for the 5
        // pieces now owned.
        if (fromBefore) SetFill(Share(last, max));
        FillBarTo(room, false);
        if (room) SetProgressText(Owned(*room), max);
    };
    // The completed floor's bar to full with its finished mark.
    auto fillCompleted = [this, last, max, intoFloor](bool fromBefore) {
        // Uses the floor the player entered from, because the current room may no longer be the
        // completed one.
        const RoomInfo* room = UserData::Single().GetRoomInfoByFloorNum(intoFloor);
        if (fromBefore) SetFill(Share(last, max));
        FillBarTo(room, true);
        if (room) SetProgressText(Owned(*room), room->MaxFurnitureCount);
    };
    if (saleIndex == -1) {
        // With no sale button involved, the buttons stay where they are and the change starts at
        // once.
        SendChangeFurniture(id, completes);
        if (completes) {
            fillCompleted(true);
        } else {
            fillCurrent(true);
            House::LastUpgradeRoomNum = intoFloor;
        }
    } else {
        // The old count stays visible while the button shrinks and the row slides out; the bar
        // moves only after that.
        SetFill(Share(last, max));
        SetProgressText(last, max);
        HideButtons(saleIndex, [id, completes, fillCurrent, fillCompleted] {
            SendChangeFurniture(id, completes);
            if (completes)
                fillCompleted(false);
            else
                fillCurrent(true);
        });
    }
    if (House::SkinId != 0) RewardSkinId = House::SkinId;
    CurrentChangeFurnitureIndex = saleIndex;
}

void DecorationView::BuySucceedFromGameScene_AB() {
    using House = DressSceneController;
    if (House::FurnitureId == 0) return;
    ShowingEffect() = true;
    const int id = House::FurnitureId;
    const int index = House::SaleIndex;
    // This variant is told by the house whether the next floor opens, where the other one works it
    // out from the counts.
    const bool unlock = House::UnlockNext;
    for (size_t i = 0; i < DecorationItemList.size() && i < House::BuyList.size(); ++i)
        if (DecorationItem* item = DecorationItemList[i].Get()) item->Refresh(&House::BuyList[i]);
    // Puts the bar at the share before the grant, which is where the tween in HideButtonAni will
    // start.
    SetFill(Share(House::LastProgressCount, House::MaxProgressCount));
    SetProgressText(House::LastProgressCount, House::MaxProgressCount);
    DecorationItem* item = index >= 0 && index < static_cast<int>(DecorationItemList.size())
                               ? DecorationItemList[index].Get()
                               : nullptr;
    // A piece without a sale button still slides the whole row out; BuySucceedFromGameScene leaves
    // the row in place then.
    if (!item) {
        HideButtonAni(id, unlock);
    } else {
        BuyButtonTween =
            engine::DOScale(item->transform(), 0.0f, kButtonScaleSeconds).OnComplete([this, id, unlock] {
                HideButtonAni(id, unlock);
            });
    }
    // Stored now although the animation has only begun: the handlers that read these two values
    // run after later messages.
    if (House::SkinId != 0) RewardSkinId = House::SkinId;
    CurrentChangeFurnitureIndex = index;
}

void DecorationView::HideButtonAni(int id, bool unlockNext) {
    SlideButtonsOut([this, id, unlockNext] {
        SendChangeFurniture(id, unlockNext);
        const int floorNum = FloorOfPiece(id);
        if (unlockNext) {
            // The bar is filled only if it belongs to the floor of this piece. The view moves to
            // the piece's floor in either case.
            if (floorNum == DressSceneController::LastUpgradeRoomNum) ProgressAniShow();
            FocusFloor(floorNum);
            return;
        }
        FocusFloor(floorNum);
        UserData& user = UserData::Single();
        const RoomInfo* room = user.GetCurrentRoomInfo();
        // Reached only when no floor was unlocked, so the current room's new count is the right
        // target for the bar.
        FillBarTo(room, false);
        if (room) SetProgressText(Owned(*room), room->MaxFurnitureCount);
        // Remembers the floor the bar now stands for; the next completing piece is compared with
        // it.
        DressSceneController::LastUpgradeRoomNum = user.GetCurrentFloorNum();
    });
}
