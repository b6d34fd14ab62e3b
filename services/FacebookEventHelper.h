#pragma once
// Reports app events and purchases to the social network's SDK, in the edition whose native channel is a
// global store only. The SDK is set up once the native advert SDK reports itself ready; events before
// the SDK is ready are dropped, not held. The first helper lives on "__FACEBOOK_EVENT_HELPER__".
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/platform/SocialSdk.h"
#include "engine/routine/Routine.h"

class FacebookEventHelper : public engine::MonoBehaviour {
public:
    using Parameters = engine::SocialSdk::Parameters;

    static constexpr const char* ObjectName = "__FACEBOOK_EVENT_HELPER__";

    static inline engine::Ref<FacebookEventHelper> Instance;
    // The channel is "APP_STORE" or "GOOGLE_PLAY"; decided when the first helper is made.
    static inline bool IsVarrowVersion = false;

    static void Init();
    static void TrackEvent(const std::string& eventName);
    static void TrackEvent(const std::string& eventName, const Parameters& parameters);
    static void TrackLevelAchievedEvent(int level);
    static void TrackTutorialCompleteEvent(const std::string& tutorialId, const std::string& tutorialName);
    static void TrackPurchaseEvent(float revenue, const std::string& currency, const std::string& skuId,
                                   const std::string& skuName);
    static void TrackAppActivateEvent();

    void InitCallback();
    void TrackFacebookExperimentGroup();
    void DoTrackFacebookExperimentGroup();

    void Awake() override;

    static void ResetStatics();

private:
    engine::Routine DoInit();
    engine::Routine DelayTrackFacebookExperimentGroup();
};
