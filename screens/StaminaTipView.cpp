/*
 * Runs the stamina popup: a countdown text, a button that trades a rewarded video for full
 * stamina, and a late decline button. Update rewrites the countdown every frame until stamina is
 * full, and the REFRESH_STAMINA message then supplies the text for the full state. IsClick is set
 * while a video request is open, so a second tap cannot start another. Awake subscribes to the
 * message and OnDestroy removes the same handler.
 */
#include "screens/StaminaTipView.h"

#include <cmath>

#include "MiniFramework/MessageBox.h"
#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/StaticUtils.h"
#include "MiniFramework/UIManager.h"
#include "data/Common.h"
#include "data/CooldownManager.h"
#include "data/Define.h"
#include "data/LocalizatioTex.h"
#include "engine/data/StringFormat.h"
#include "screens/PopupNodes.h"
#include "services/AdsManager.h"

using MiniFramework::GllobalDelegate;
using MiniFramework::MsgHandle;

namespace {
constexpr const char* kName = "StaminaTipView";
}

std::string StaminaTipView::CountdownText() {
    // The elapsed time loses its fraction, so 3.7 seconds count as 3 and the display changes once
    // a second. A remainder of 125 seconds shows as "02:05".
    const int secs = Define::Stamina_Cooldown - static_cast<int>(std::trunc(CooldownManager::CurrentAddTime));
    return engine::Format("{0:D2}:{1:D2}", secs / 60, secs % 60);
}

void StaminaTipView::Awake() {
    engine::Transform* root = transform();
    StaminaCooldownTxt = popupnodes::Part<engine::Text>(root, "LeftTime", kName);
    SupplementStaminaButton = popupnodes::Node(root, "SupplementStaminaButton", kName);
    NoThanksButton = popupnodes::Node(root, "Thanks", kName);
    popupnodes::OnTap(SupplementStaminaButton.Get(), [this] { OnSupplementStamina(); });
    popupnodes::OnTap(NoThanksButton.Get(), [this] { OnNoThanks(); });
    MsgHandle::Instance().Add(Define::Msg::REFRESH_STAMINA,
                              GllobalDelegate<>(this, &StaminaTipView::OnRefreshStamina));
    // Hidden until the delay started in Init runs out.
    popupnodes::SetShown(NoThanksButton.Get(), false);
}

void StaminaTipView::OnDestroy() {
    MsgHandle::Instance().Remove(Define::Msg::REFRESH_STAMINA,
                                 GllobalDelegate<>(this, &StaminaTipView::OnRefreshStamina));
    BaseView::OnDestroy();
}

void StaminaTipView::Init(const ViewArgs& args) {
    BaseView::Init(args);
    MsgHandle::Instance().Dispatcher(Define::Msg::HOME_CROSS, kCrossSlot, false);
    CooldownManager::NeedShowSupplementTip = false;
    StaticUtils::DelayToDo(this, kDeclineDelay, [this] { popupnodes::SetShown(NoThanksButton.Get(), true); });
}

void StaminaTipView::Update() {
    // Once stamina is full the text is left alone, or it would overwrite the one set by
    // OnRefreshStamina.
    if (CooldownManager::CheckStaminaFull() || !StaminaCooldownTxt) return;
    StaminaCooldownTxt->SetText(CountdownText());
}

void StaminaTipView::OnRefreshStamina() {
    if (!StaminaCooldownTxt) return;
    if (CooldownManager::CheckStaminaFull())
        LocalizatioTex::SetTex(StaminaCooldownTxt.Get(), Common::GetString("10057"));
    else
        StaminaCooldownTxt->SetText(CountdownText());
}

void StaminaTipView::OnSupplementStamina() {
    if (IsClick) {
        MessageBox::Create(Common::GetString("10000"));
        return;
    }
    // Set before the request, so that a callback that runs at once can still clear it afterwards.
    IsClick = true;
    // The video can outlast the popup, so the callbacks test this reference before they touch the
    // view.
    engine::Ref<StaminaTipView> self(this);
    AdsManager::ShowRewardAds(
        AdsManager::ERewardVideoType::Stamina_Supplement,
        [self](bool rewarded) {
            if (rewarded) {
                // Stamina is granted whether or not the popup still exists.
                CooldownManager::ChangeStaminaCount(Define::Stamina_Max);
                if (StaminaTipView* view = self.Get()) view->IsClick = false;
                UIManager::CloseWindow<StaminaTipView>(true);
                return;
            }
            MessageBox::Create(Common::GetString("10026"));
            if (StaminaTipView* view = self.Get()) view->IsClick = false;
        },
        [self] {
            // The advert service has told the player why.
            if (StaminaTipView* view = self.Get()) view->IsClick = false;
        },
        nullptr, true);
}

void StaminaTipView::OnNoThanks() {
    // Brings back the home cross slot that Init hid.
    MsgHandle::Instance().Dispatcher(Define::Msg::HOME_CROSS, kCrossSlot, true);
    IsClick = false;
    UIManager::CloseWindow<StaminaTipView>(true);
}
