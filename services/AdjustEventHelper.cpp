/*
 * Keeps one helper component alive across scenes and lets it wait in a coroutine for the advert
 * SDK before it turns to the attribution SDK. Init creates the object, Awake claims the shared
 * Instance and starts the coroutine, and DoInit sets Initialized at its end.
 */
#include "services/AdjustEventHelper.h"

#include "data/Common.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/platform/NativePlatform.h"
#include "native/ZRNative.h"

using engine::Debug;

void AdjustEventHelper::Init(const std::string& iOSAppToken, const std::string& googlePlayAppToken) {
    if (Instance) return;
    engine::GameObject::New(ObjectName)->AddComponent<AdjustEventHelper>();
}

void AdjustEventHelper::Awake() {
    // A second helper leaves the first in charge and starts no coroutine of its own.
    if (Instance) return;
    Instance = this;
    engine::Object::DontDestroyOnLoad(gameObject());
    StartCoroutine(DoInit());
}

engine::Routine AdjustEventHelper::DoInit() {
    while (!Common::IsMaxSDKInitialized()) {
        Debug::Log("Max SDK Not Initialized. Delay Adjust Initialization.");
        // Polls once a second with no limit on the tries; Initialized stays false meanwhile.
        co_await engine::WaitForSeconds{1.0f};
    }
    Debug::Log("Start Adjust SDK Initialization after Max SDK Initialization. Adjust Token : " + AppToken);
    engine::AttributionSdk& sdk = engine::NativePlatform::Attribution();
    sdk.AddSessionCallbackParameter("ridoz_uid", ARDEO::ZRNative::Instance().GetDeviceUID());
    // The purchase-verification module of the attribution SDK has no stand-in; only the SDK itself
    // would start here.
    if (!AppToken.empty()) sdk.Start(AppToken, true);
    // Set whether or not Start was called, so it tells only that the wait is over.
    Initialized = true;
}

void AdjustEventHelper::TrackAdjustEvent(const std::string& eventToken) {}

void AdjustEventHelper::TrackAdjustEvent(const std::string& eventToken,
                                         const std::vector<std::string>& paramList) {}

void AdjustEventHelper::TrackPurchaseEvent(double revenue, const std::string& currencyCode,
                                           const std::string& transactionId) {}

void AdjustEventHelper::ResetStatics() {
    Instance.Reset();
    AppToken.clear();
}
