/*
 * Declares the concrete Android form of ZRNative. It fills in every pure virtual of the base,
 * which is what allows an object to be made, and redefines some operations that already have a
 * base form. Whatever is not listed here runs the base version, which can still reach the phone
 * through the raw calls overridden here.
 */
#pragma once
// The bridge on Android: the raw calls go to the phone's native library (on the desktop, its stand-in
// chosen in engine::NativePlatform), and the operations whose Android form differs are overridden.
#include "native/ZRNative.h"

namespace ARDEO {

class ZRNative_Android : public ZRNative {
public:
    // Public, while the base constructor is protected: a bridge can only be created through a
    // concrete class.
    ZRNative_Android() = default;

    void Start() override;
    void SetArdeoNativeAndroidVersion(int version) override;
    void CheckIapPurchaseFinish() override;
    void OpenURL(const std::string& url, bool openInApp) override;
    void CallAction_Void(int actiontype, const std::string& param) override;
    // The delegate waits in the base's single last_callback_delegate slot until a later request
    // overwrites it.
    void CallAction_Void_Callback(int actiontype, int callbackTag, const std::string& param,
                                  CallbackDelegate callbackDelegate) override;
    // Answers within the call, so no delegate or tag is involved.
    std::string CallAction_Retstr(int actiontype, const std::string& param) override;
    void ShowMessageBox(const std::string& titleAndMessage) override;
    void StartBanner() override;
    void ShowBanner(const std::string& adsId, char adSize, int x, int y) override;
    bool IsInterstitialReady() override;
    void FirstTimeRating(const std::string& title, const std::string& msg,
                         const std::string& rateUrl) override;
    std::string GetChannelName() override;
    std::string GetVindralBIStyleDeviceType() override;
    std::string GetDeviceOSFullname() override;
    std::string GetDeviceUID() override;
    void AddLocalNotification(const std::string& notifiText, float waitSecond, bool clearAllNotifi,
                              const std::string& soundFileName) override;
    // True as first argument makes removed ads answer false without asking the phone.
    bool IsRewardedVideoReady(bool removeRewardedVideoByAdsRemoved, const std::string& rvLockKey) override;
    void ShowRewardedVideo(const std::string& rvLockKey, bool resetItemLocked) override;
    void SetGDPRAdsConsent(bool consent) override;
    GDPRConsentStatus GetGDPRAdsConsent() override;
    void PlayUIImpactFeedback(int type) override;
};

}  // namespace ARDEO
