/*
 * Runs the parts of a win screen that do not depend on which win it shows: paying the coins,
 * animating the progress bar, revealing the buttons and doubling the payment for a rewarded video.
 * Awake must come first, as it fills the node references; a missing node stays null there, and the
 * helpers test for that. PayWin then starts a round by clearing the tap flags and the lock time.
 * After it, OnDouble, Update and the video callbacks share isClickDouble and time. The derived
 * screen supplies the amount through WinGold and the later buttons through ShowLaterBtns.
 */
#include "screens/ResultViewBase.h"

#include <memory>
#include <string>
#include <vector>

#include "MiniFramework/EventHandle.h"
#include "MiniFramework/MessageBox.h"
#include "MiniFramework/StaticUtils.h"
#include "data/Common.h"
#include "data/Define.h"
#include "data/LocalizatioTex.h"
#include "data/NCUtils.h"
#include "data/UserData.h"
#include "data/Utils.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "native/ZRNative.h"
#include "screens/GoldView.h"
#include "screens/OutfitReward.h"
#include "services/AdsManager.h"

namespace {

engine::Text* TextOf(engine::Transform* node) {
    return node ? node->gameObject()->GetComponent<engine::Text>() : nullptr;
}

engine::RectTransform* RectOf(engine::Transform* node) {
    return dynamic_cast<engine::RectTransform*>(node);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) LocalizatioTex::SetTex(text.Get(), value);
}

}  // namespace

engine::Transform* ResultViewBase::Child(const char* path) const {
    engine::Transform* child = transform()->Find(path);
    if (!child) engine::Debug::LogError(std::string(TypeName()) + ": no child " + path);
    return child;
}

void ResultViewBase::SetShown(engine::Transform* node, bool shown) {
    if (node) node->gameObject()->SetActive(shown);
}

// BindAs casts a derived screen's method to this handler type, so the call is valid only when the
// object really is of that screen's class.
void ResultViewBase::Bind(engine::Transform* node, void (ResultViewBase::*handler)(engine::GameObject*)) {
    if (!node) return;
    EventHandle::RegistEvent<EventHandle::Click>(
        node, [this, handler](engine::GameObject* go) { (this->*handler)(go); });
}

void ResultViewBase::Awake() {
    goldTex = TextOf(Child("Gold/Text"));
    doubleValueTex = TextOf(Child("btns/Double/value"));
    doubleCntTex = TextOf(Child("btns/Double/cnt/Text"));
    skinNode = Child("skinProgress");
    if (engine::Transform* bar = Child("skinProgress/Image"))
        skinProgress = bar->gameObject()->GetComponent<engine::Image>();
    skinProgressTex = TextOf(Child("skinProgress/Text"));
    doubleBtn = Child("btns/Double");
    contiune = Child("btns/Continue");
    reset = Child("btns/Reset");
    homeBtn = Child("Home");
    ShareBtn = Child("Share");
    Bind(doubleBtn.Get(), &ResultViewBase::OnDouble);
    Bind(ShareBtn.Get(), &ResultViewBase::OnShare);

    ARDEO::ZRNative& native = ARDEO::ZRNative::Instance();
    // The shift is relative to the template position: a y of -40 becomes -125. Running it twice on
    // one node would lower Share twice.
    if (auto* share = RectOf(ShareBtn.Get());
        share && (native.IsIphoneXSeries() || native.IsAndroidNotchSupport())) {
        const engine::Vector2 at = share->AnchoredPosition();
        share->SetAnchoredPosition({at.x, at.y - kNotchDrop});
    }
    outfitreward::SpinGlow(Child("goldBg"), kGoldTurnSeconds);
}

void ResultViewBase::Update() {
    // A time of 0 means no countdown. Otherwise the frame that takes it below zero opens the lock:
    // 0.01 left and a frame of 0.016 give -0.006. The video callbacks clear the same flag,
    // whichever comes first.
    if (time <= 0) return;
    time -= engine::Time::DeltaTime();
    if (time < 0) isClickDouble = false;
}

void ResultViewBase::SetCurrentRate(int value) {
    currentRate = value;
    SetText(skinProgressTex, std::to_string(value) + "%");
}

void ResultViewBase::SetCurrentFillAmount(float value) {
    currentFillAmount = value;
    if (skinProgress) skinProgress->SetFillAmount(value);
}

void ResultViewBase::ResetAni() {
    if (FillAmountAni) FillAmountAni.Kill();
    if (RateAni) RateAni.Kill();
}

// The old pair is killed first, or two tweens would write the same property. The getters read the
// live values, so a call in mid-run continues from what is shown without a jump.
void ResultViewBase::TweenBar(float fillAmount, int rate) {
    ResetAni();
    FillAmountAni = engine::Tweens::To([this] { return currentFillAmount; },
                                       [this](float v) { SetCurrentFillAmount(v); }, fillAmount, kBarSeconds)
                        .SetTarget(this);
    RateAni = engine::Tweens::To([this] { return currentRate; }, [this](int v) { SetCurrentRate(v); }, rate,
                                 kBarSeconds)
                  .SetTarget(this);
}

void ResultViewBase::PayWin(int gold) {
    isClick = false;
    isClickHome = false;
    isClickDouble = false;
    isClickReset = false;
    // A countdown left over from an earlier tap could open the next lock too early, so it ends
    // together with the flag.
    time = 0;
    GoldView::AddGold(gold, RectOf(transform()->Find("Gold")), UserData::CoinChange::GameSuccess);
    if (doubleBtn) Utils::SetUIGrey(doubleBtn.Get(), false, true);
    SetText(goldTex, std::to_string(gold));
    SetText(doubleCntTex, "x" + std::to_string(Define::Video_Double));
    // This is the total after doubling and not the extra: 50 coins at a factor of 3 would read
    // 150.
    SetText(doubleValueTex, std::to_string(gold * Define::Video_Double));
}

void ResultViewBase::DelayShowBtn() {
    SetShown(doubleBtn.Get(), true);
    // Cancels a reveal that is still waiting, so a repeated call restarts the delay and does not
    // run ShowLaterBtns twice.
    StopCoroutine(buttons);
    buttons = StaticUtils::DelayToDo(this, kButtonsDelay, [this] { ShowLaterBtns(); });
}

// Covers the delayed steps alone; the bar tweens run on until ResetAni.
void ResultViewBase::StopRoutines() {
    StopCoroutine(interstitial);
    StopCoroutine(followUp);
    StopCoroutine(buttons);
}

void ResultViewBase::OnDouble(engine::GameObject*) {
    if (isClickDouble) {
        MessageBox::Create(Common::GetString("10000"));
        return;
    }
    // The lock is set before the payment or the video starts, so a tap while it holds gets the
    // message above.
    time = kDoubleLockSeconds;
    isClickDouble = true;
    // PayWin has already paid the win once, so one share is taken off: 50 coins at a factor of 3
    // give 100 here and 150 together. That agrees with the button's text as long as WinGold
    // returns the amount PayWin was given.
    const int extra = WinGold() * (Define::Video_Double - 1);
    engine::Ref<ResultViewBase> self(this);
    // A video may end after the screen is gone, so the callbacks hold a Ref and test it before
    // touching the screen.
    auto paid = [self, extra] {
        if (!self) return;
        GoldView::AddGold(extra, RectOf(self->transform()->Find("btns/Double/Gold")),
                          UserData::CoinChange::CoinDouble);
        if (self->doubleBtn) Utils::SetUIGrey(self->doubleBtn.Get(), true, true);
    };
    // No video runs in this case, so no callback would open the lock; it is opened here after
    // paying.
    if (Common::IsAuditPackage()) {
        paid();
        isClickDouble = false;
        return;
    }
    AdsManager::rewardVideoId = UserData::Single().MaxUnlockLevel();
    // An unrewarded video pays nothing and shows a message, and both outcomes open the lock. The
    // second callback only opens it.
    AdsManager::ShowRewardAds(
        AdsManager::ERewardVideoType::Double,
        [self, paid](bool rewarded) {
            if (!self) return;
            if (rewarded)
                paid();
            else
                MessageBox::Create(Common::GetString("10026"));
            self->isClickDouble = false;
        },
        [self] {
            if (self) self->isClickDouble = false;
        },
        nullptr, true);
}

void ResultViewBase::OnShare(engine::GameObject*) {
    const std::string path = NCUtils::SharePicture(TypeName());
    if (!path.empty()) NCUtils::ShareMore(Common::GetString(kShareText), "", path);
}
