/*
 * Shows the banner when a scene starts and looks again every two seconds. SuperStart makes the
 * first check and starts the coroutine for the later ones; both go through OnBannerShow, which
 * acts only if no banner is visible and the flag shared by all scenes allows one.
 */
#include "data/PBase.h"

#include "data/UserData.h"
#include "engine/core/Input.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tweens.h"
#include "native/NativeAction.h"
#include "native/VQSound2D.h"
#include "native/ZRNative.h"

namespace {
engine::Routine CheckBannerEvery(PBase* self, float seconds) {
    for (;;) {
        // Waits first, because SuperStart has just made a check itself.
        co_await engine::WaitForSeconds{seconds};
        self->OnBannerShow();
    }
}
}  // namespace

void PBase::ShowBanner() {
    Common::ShowBanner(mAdPos);
}
// IsShowBanner stays as it is, so while it is true the next check shows the banner again once it
// is reported as not visible.
void PBase::HideAds() {
    ARDEO::ZRNative::Instance().HideBanner();
}
void PBase::RemoveBanner() {
    ARDEO::ZRNative::Instance().RemoveBanner();
}

void PBase::OnBannerShow() {
    if (!ARDEO::ZRNative::Instance().IsBannerVisible() && IsShowBanner) ShowBanner();
}

void PBase::SuperStart() {
    if (UserData::Single().IsNoADS()) return;
    OnBannerShow();
    StartCoroutine(CheckBannerEvery(this, kBannerCheckSeconds));
}

void PBase::LateUpdate() {
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape))
        ARDEO::ZRNative::Instance().CallAction_Void(ARDEO::NativeAction::BACK_KEY, "");
}

void PBase::SuperDestroy() {
    engine::Tweens::KillAll(false);
    VQSound2D::StopAllEffect(true);
}
