/*
 * Sets up the Facebook SDK behind the advert SDK and filters what is sent to it. Init makes the
 * helper, Awake fixes the edition and starts DoInit, and InitCallback reports the activation and
 * the experiment group. The static tracking calls share the IsVarrowVersion flag and the SDK's own
 * ready state, and send nothing until both hold.
 */
#include "services/FacebookEventHelper.h"

#include <optional>

#include "data/Common.h"
#include "data/RemoteConfig.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/data/NumberText.h"
#include "engine/platform/NativePlatform.h"

using engine::Debug;

namespace {

engine::SocialSdk& Sdk() {
    return engine::NativePlatform::Social();
}

}  // namespace

void FacebookEventHelper::Init() {
    if (Instance) return;
    engine::GameObject::New(ObjectName)->AddComponent<FacebookEventHelper>();
}

void FacebookEventHelper::Awake() {
    if (Instance) return;  // an extra helper stays inert
    Instance = this;
    engine::Object::DontDestroyOnLoad(gameObject());
    // Until this line runs the flag is false, so earlier tracking calls are dropped.
    IsVarrowVersion = Common::IsVarrowVersion();
    if (IsVarrowVersion) StartCoroutine(DoInit());
}

engine::Routine FacebookEventHelper::DoInit() {
    // Asks once a second with no time limit; while the advert SDK is not ready, the Facebook SDK
    // is not started.
    while (!Common::IsMaxSDKInitialized()) {
        Debug::Log("Max SDK Not Initialized. Delay Facebook Initialization.");
        co_await engine::WaitForSeconds{1.0f};
    }
    Debug::Log("Start Facebook SDK Initialization after Max SDK Initialization.");
    // The callback may arrive after the helper is destroyed. The Ref then gives null and the
    // answer is ignored, where a captured this would dangle.
    engine::Ref<FacebookEventHelper> self(this);
    Sdk().Init([self] {
        if (FacebookEventHelper* helper = self.Get()) helper->InitCallback();
    });
}

void FacebookEventHelper::InitCallback() {
    // The callback alone does not mean success, so the SDK is asked. After a failure nothing here
    // tries again.
    if (!Sdk().IsInitialized()) {
        Debug::LogWarning("Failed to Initialize the Facebook SDK");
        return;
    }
    Debug::Log("Success to Initialize the Facebook SDK");
    Sdk().ActivateApp();
    TrackFacebookExperimentGroup();
}

void FacebookEventHelper::TrackFacebookExperimentGroup() {
    if (RemoteConfig::IsInited())
        DoTrackFacebookExperimentGroup();
    else
        StartCoroutine(DelayTrackFacebookExperimentGroup());
}

engine::Routine FacebookEventHelper::DelayTrackFacebookExperimentGroup() {
    // Waits once and does not ask again whether the remote configuration is ready; the event goes
    // out with whatever group is known by then.
    co_await engine::WaitForSeconds{3.0f};
    DoTrackFacebookExperimentGroup();
}

void FacebookEventHelper::DoTrackFacebookExperimentGroup() {
    if (!IsVarrowVersion) return;
    Parameters parameters;
    // Without a group the event is still sent, just without "param".
    if (std::optional<std::string> group = RemoteConfig::GetRemoteConfigFacebookExperimentGroup())
        parameters.Add("param", *group);
    TrackEvent("experiment_group", parameters);
}

void FacebookEventHelper::TrackEvent(const std::string& eventName) {
    TrackEvent(eventName, Parameters{});
}

void FacebookEventHelper::TrackEvent(const std::string& eventName, const Parameters& parameters) {
    if (!IsVarrowVersion) return;
    if (!Sdk().IsInitialized()) {
        Debug::Log("Facebook SDK Has Not Initialize!");
        return;
    }
    Sdk().LogAppEvent(eventName, std::nullopt, parameters);
}

void FacebookEventHelper::TrackLevelAchievedEvent(int level) {
    // These are Facebook's predefined event and parameter names; a changed spelling would be
    // logged as a custom event. Level 12 is sent as the text "12".
    TrackEvent("fb_mobile_level_achieved", Parameters{{"fb_level", engine::NumberText::ToString(level)}});
}

void FacebookEventHelper::TrackTutorialCompleteEvent(const std::string& tutorialId,
                                                     const std::string& tutorialName) {
    TrackEvent(
        "fb_mobile_tutorial_completion",
        Parameters{{"fb_success", "1"}, {"fb_content_id", tutorialId}, {"fb_content_type", tutorialName}});
}

void FacebookEventHelper::TrackPurchaseEvent(float revenue, const std::string& currency,
                                             const std::string& skuId, const std::string& skuName) {
    // Repeats the checks of TrackEvent because a purchase goes to LogPurchase and never passes
    // through there.
    if (!IsVarrowVersion) return;
    Parameters parameters{{"fb_content_id", skuId}, {"fb_content_type", skuName}};
    if (!Sdk().IsInitialized()) {
        Debug::Log("Facebook SDK Has Not Initialize!");
        return;
    }
    Sdk().LogPurchase(revenue, currency, parameters);
}

void FacebookEventHelper::TrackAppActivateEvent() {
    // Called on each return to the app. InitCallback reports the first activation, so a return
    // before the SDK is ready is skipped without a log line.
    if (IsVarrowVersion && Sdk().IsInitialized()) Sdk().ActivateApp();
}

void FacebookEventHelper::ResetStatics() {
    // Lets the next Init make a new helper; the old object is not destroyed here.
    Instance.Reset();
    IsVarrowVersion = false;
}
