/*
 * Settles at boot whether the consent page must open. Create answers at once from the edition or
 * from an earlier stored check; otherwise it makes an object that lives through scene loads and
 * queries the native side. The outcome is shared through openState and GDPRChecked.
 */
#include "services/GdprInit.h"

#include "MiniFramework/API.h"
#include "data/Common.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "native/ZRNative.h"
#include "services/Gdpr.h"

namespace {

void ShowConsentPage() {
    Gdpr::ShowOnAppLaunch(MiniFramework::API::StartGame, MiniFramework::API::GDPR_YK);
}

}  // namespace

void GdprInit::Create() {
    Create(Common::IsDomesticAdPackage());
}

void GdprInit::Create(bool domesticAdPackage) {
    if (domesticAdPackage) {
        GDPRChecked = true;
        openState = GDPR_STATE::CLOSE;
        return;
    }
    if (engine::PlayerPrefs::GetInt(Gdpr::IS_CHECKED, 0) == 0) {
        engine::GameObject::New(ObjectName)->AddComponent<GdprInit>();
        return;
    }
    GDPRChecked = true;
    // An already checked, covered player skips the page only with both consents given and a choice
    // made. One who refused advertising therefore sees it again at each boot.
    if (Gdpr::IsEu() && !(Gdpr::ChartBoostHasCD() && Gdpr::IsUserChoose())) {
        openState = GDPR_STATE::OPEN;
        ShowConsentPage();
    } else {
        openState = GDPR_STATE::CLOSE;
    }
}

void GdprInit::ResetStatics() {
    Inst.Reset();
    openState = GDPR_STATE::NONE;
    GDPRChecked = false;
}

void GdprInit::Start() {
    Inst = this;
    engine::Object::DontDestroyOnLoad(gameObject());
    Query();
}

void GdprInit::Update() {
    if (!IsUpdate) return;
    time += engine::Time::DeltaTime();
    if (time < QueryInterval) return;
    // Subtracting the interval keeps the remainder: a time of 3.2 s leaves 0.2 s towards the next
    // query.
    time -= QueryInterval;
    Query();
}

void GdprInit::Close() {
    IsUpdate = false;
    // Inst is cleared only if it refers to this object, so closing one instance cannot drop
    // another.
    if (Inst.Get() == this) Inst.Reset();
    engine::Object::Destroy(gameObject());
}

void GdprInit::Query() {
    using ARDEO::GDPRConsentStatus;
    const GDPRConsentStatus status = ARDEO::ZRNative::Instance().GetGDPRAdsConsent();
    switch (status) {
        case GDPRConsentStatus::NO_USER_CONSENT:
            engine::Debug::Log("--------------GDPR检测成功:NO_USER_CONSENT");
            Settle();
            ShowConsentPage();
            openState = GDPR_STATE::OPEN;
            break;
        case GDPRConsentStatus::HAS_USER_CONSENT:
            engine::Debug::Log("--------------GDPR检测成功:HAS_USER_CONSENT:" +
                               std::to_string(static_cast<int>(status)));
            Settle();
            openState = GDPR_STATE::CLOSE;
            break;
        case GDPRConsentStatus::SDK_NOT_INITIALIZED:
        default:
            ++FirstFaildNum;
            engine::Debug::Log("--------------GDPR检测失败:" + std::to_string(FirstFaildNum));
            // The first query runs in Start and the next about 3 s later, so two failures end the
            // wait and let the boot go on without the page.
            if (FirstFaildNum >= 2) {
                // Nothing stored: the next launch asks again.
                IsUpdate = false;
                GDPRChecked = true;
                openState = GDPR_STATE::CLOSE;
            }
            break;
    }
}

void GdprInit::Settle() {
    // Saved so that the next boot takes Create's stored path without a query.
    engine::PlayerPrefs::SetInt(Gdpr::IS_CHECKED, 1);
    engine::PlayerPrefs::Save();
    GDPRChecked = true;
    Close();
}
