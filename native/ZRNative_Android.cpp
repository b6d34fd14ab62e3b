/*
 * Sends the game's native requests on Android, turning each one into an action code plus one text.
 * Nearly all methods funnel into the three raw calls, which alone touch the native library: one
 * expects no answer, one parks a delegate for a later reply, and one returns its answer as text at
 * once. Several values packed into that text are split by a separator that differs per action.
 * Banner and rewarded video requests also depend on state inherited from ZRNative, such as
 * s_started, the cached channel name and the unlocked-item map.
 */
#include "native/ZRNative_Android.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/data/NumberText.h"
#include "engine/data/StringFormat.h"
#include "engine/platform/NativePlatform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "native/NativeAction.h"

namespace ARDEO {

// Extends the base start-up instead of replacing it, and asks about purchases only after the base
// has finished.
void ZRNative_Android::Start() {
    ZRNative::Start();
    CheckIapPurchaseFinish();
}

// The flag is written only on the exact answer "Y"; any other answer leaves the value stored by an
// earlier run as it was, since nothing here resets it to 0.
void ZRNative_Android::SetArdeoNativeAndroidVersion(int version) {
    if (CallAction_Retstr(SET_NATIVE_VERSION, std::to_string(version)) == "Y")
        engine::PlayerPrefs::SetInt("IsNewArdeoAndroidNativeVersion", 1);
}

void ZRNative_Android::CheckIapPurchaseFinish() {
    CallAction_Void(CHECK_IAP_PURCHASE_FINISH, "");
}

// The in-app choice travels as a suffix: "page" with openInApp true is sent as "page|||1", and
// without it as plain "page".
void ZRNative_Android::OpenURL(const std::string& url, bool openInApp) {
    CallAction_Void(OPEN_URL, openInApp ? url + "|||1" : url);
}

void ZRNative_Android::CallAction_Void(int actiontype, const std::string& param) {
    engine::NativePlatform::Library().CallAction(actiontype, param);
}

void ZRNative_Android::CallAction_Void_Callback(int actiontype, int callbackTag, const std::string& param,
                                                CallbackDelegate callbackDelegate) {
    // Stored before the native call, so a reply that arrives while the call is still running
    // already finds its delegate. There is one slot only: a second request made before the first
    // reply replaces the first delegate.
    last_callback_delegate = std::move(callbackDelegate);
    engine::NativePlatform::Library().CallActionWithTag(actiontype, callbackTag, param);
}

std::string ZRNative_Android::CallAction_Retstr(int actiontype, const std::string& param) {
    return engine::NativePlatform::Library().CallActionReturnString(actiontype, param);
}

void ZRNative_Android::ShowMessageBox(const std::string& titleAndMessage) {
    // Passing no delegate also empties the shared slot, so a message box shown while another reply
    // is awaited drops that reply's delegate.
    CallAction_Void_Callback(MESSAGE_BOX, -1, titleAndMessage, nullptr);
}

void ZRNative_Android::StartBanner() {}

void ZRNative_Android::ShowBanner(const std::string& adsId, char adSize, int x, int y) {
    // Listeners hear of the request before the start check, so they are called even when the
    // banner is then refused and the game quits.
    if (onCallShowBanner) onCallShowBanner();
    if (!s_started) {
        engine::Debug::LogError("VQUtils not started, quiting!");
        engine::Application::Quit();
        return;
    }
    CallAction_Void(SHOW_BANNER,
                    engine::Format("{0},{1},{2},{3},{4},{5},{6},{7}", adSize, x, y, 0, 0, adsId, 0, 0));
}

bool ZRNative_Android::IsInterstitialReady() {
    // Removed ads answer at once, without a native call.
    if (IsAdsRemoved()) return false;
    return CallAction_Retstr(IS_INTERSTITIAL_READY, "") == "1";
}

void ZRNative_Android::FirstTimeRating(const std::string& title, const std::string& msg,
                                       const std::string& rateUrl) {
    CallRating(false, title, msg, rateUrl, false);
}

std::string ZRNative_Android::GetChannelName() {
    return CallAction_Retstr(GET_CHANNEL_NAME, "");
}

std::string ZRNative_Android::GetVindralBIStyleDeviceType() {
    return CallAction_Retstr(GET_DEVICE_TYPE, "");
}

std::string ZRNative_Android::GetDeviceOSFullname() {
    return CallAction_Retstr(GET_DEVICE_OS_FULLNAME, "");
}

std::string ZRNative_Android::GetDeviceUID() {
    std::string id = CallAction_Retstr(GET_DEVICE_UID, "");
    // The second id is asked for only when the first comes back empty; the result can still be
    // empty if both are.
    if (id.empty()) id = CallAction_Retstr(GET_DEVICE_UID_SECOND, "");
    return id;
}

void ZRNative_Android::AddLocalNotification(const std::string& notifiText, float waitSecond,
                                            bool clearAllNotifi, const std::string& soundFileName) {
    // Four fields split by a single bar, in fixed order, with the clear flag as 1 or 0; a bar
    // inside the text would shift the fields after it.
    CallAction_Void(ADD_LOCAL_NOTIFICATION,
                    engine::Format("{0}|{1}|{2}|{3}", notifiText, engine::NumberText::ToString(waitSecond),
                                   clearAllNotifi ? "1" : "0", soundFileName));
}

bool ZRNative_Android::IsRewardedVideoReady(bool removeRewardedVideoByAdsRemoved,
                                            const std::string& rvLockKey) {
    // Removed ads count as "not ready" only if the caller asks for that; with false the native
    // side alone decides.
    if (removeRewardedVideoByAdsRemoved && IsAdsRemoved()) return false;
    return CallAction_Retstr(IS_REWARDED_VIDEO_READY, rvLockKey) == "1";
}

// Checks readiness only when a not-ready listener is set and the channel is not "AUDIT"; otherwise
// the request goes straight to the native side. A failed check reports its reason and returns
// before the last key or the lock state changes.
void ZRNative_Android::ShowRewardedVideo(const std::string& rvLockKey, bool resetItemLocked) {
    if (onCallShowRewardedVideo) onCallShowRewardedVideo();
    // The channel is read even when no one listens for the not-ready reason.
    if (CachedChannelName() != "AUDIT" && OnRewardedVideoNotReady) {
        if (!IsNetworkAvailable()) {
            OnRewardedVideoNotReady(1);
            return;
        }
        // False keeps removed ads from being reported as reason 2, and the empty key asks about no
        // particular item.
        if (!IsRewardedVideoReady(false, "")) {
            OnRewardedVideoNotReady(2);
            return;
        }
    }
    s_lastRewardedVideoKey = rvLockKey;
    // Locked again before the video is requested, so an unlock left from an earlier video cannot
    // pass for this one's reward.
    if (resetItemLocked) s_rewardItemUnlockedMap[rvLockKey] = false;
    CallAction_Void(SHOW_REWARDED_VIDEO, rvLockKey);
}

void ZRNative_Android::SetGDPRAdsConsent(bool consent) {}

GDPRConsentStatus ZRNative_Android::GetGDPRAdsConsent() {
    return GDPRConsentStatus::HAS_USER_CONSENT;
}

void ZRNative_Android::PlayUIImpactFeedback(int type) {
    CallAction_Void(UI_IMPACT_FEEDBACK, std::to_string(type));
}

}  // namespace ARDEO
