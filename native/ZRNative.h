#pragma once
// The game's one door to the phone's native side. Requests go out as an action code and one text
// through three raw calls; replies come back through Native_Callback as "tag#$#payload#$#action" and
// are dispatched by action code to the callbacks and events below. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "native/GDPRConsentStatus.h"

namespace ARDEO {

class ZRNative {
public:
    using RewardedVideoCallbackDelegate =
        std::function<void(const std::string& getFreeLockKey, int rewarded, const std::string& param)>;
    using HuaWeiGiftCodeDelegate = std::function<void()>;
    using CallbackDelegate = std::function<void(int tag, const std::string& value)>;

    struct Reply {
        int tag = 0;
        std::string payload;
        int action = 0;
    };

    virtual ~ZRNative() = default;

    // The bridge of this build, made on first use and kept for the run.
    static ZRNative& Instance();
    // Tests start each case with a fresh bridge.
    static void ResetInstance();

    // Fields a client assigns; replies whose callback is unset reach no one.
    std::function<void()> OnRealNameAuthenticationSuceess;
    std::function<void()> OnRealNameAuthenticationUIClose;
    bool s_removeAdsByPurchaseAnything = true;
    std::function<void(const std::string&)> OnInAppPurchaseRetrySuccess;
    std::function<void(const std::string&)> OnSubscription;
    std::function<void(const std::string&)> OnIapFail;
    engine::Event<const std::string&> OnInterstitialStart;
    engine::Event<const std::string&> OnInterstitialClose;
    std::function<void()> OnInterstitialFail;
    std::function<void()> onCallShowBanner;
    std::function<void()> onCallHideBanner;
    std::function<void(const std::string&)> OnBannerShow;
    std::function<void(const std::string&)> OnBannerHide;
    std::function<void()> OnFeedListShow;
    std::function<void()> OnFeedListHide;
    engine::Event<int, const std::string&> OnAdsClick;
    std::function<void()> onCallShowRewardedVideo;
    RewardedVideoCallbackDelegate OnRewardedVideoReward;
    engine::Event<const std::string&, int, const std::string&> OnRewardedVideoStart;
    engine::Event<const std::string&, int, const std::string&> OnRewardedVideoClose;
    std::function<void(const std::string&)> OnBannerLoaded;
    std::function<void(const std::string&)> OnBannerLoadFail;
    std::function<void(const std::string&)> OnInterstitialLoaded;
    std::function<void(const std::string&)> OnInterstitialLoadFail;
    std::function<void(const std::string&)> OnRewardedVideoLoaded;
    std::function<void(const std::string&)> OnRewardedVideoLoadFail;
    std::function<void(const std::string&)> OnFeedListLoaded;
    std::function<void(const std::string&)> OnFeedListLoadFail;
    std::function<void(int reason)> OnRewardedVideoNotReady;  // 1 no network, 2 no video ready
    HuaWeiGiftCodeDelegate OnHuaWeiGiftCodeSuccessed;
    std::function<void()> OnShowGDPRDialog;
    std::function<void()> OnUserConfirmQuit;
    std::vector<std::string> ACTION_MESSAGE_SEPARATOR{"#$#"};

    // The application root object's more-games hook (0 shown, 1 closed, 2 selected), set by the root
    // when it registers; unset while there is no root object.
    std::function<void(int moreGameEvent)> rootMoreGameEvent;

    // 1 to 49, in this order.
    virtual void Start();
    virtual void SetArdeoNativeAndroidVersion(int version) = 0;
    virtual void CheckIapPurchaseFinish() = 0;
    virtual bool IsFirstRunAfterInstall();
    virtual void OpenURL(const std::string& url, bool openInApp);
    virtual void FacebookUploadPhoto(const std::string& photoFileName, const std::string& description,
                                     const std::string& facebookId);
    virtual void SharePhoto(const std::string& photoFileName, const std::string& description,
                            const std::string& facebookId);
    virtual void CallAction_Void(int actiontype, const std::string& param) = 0;
    virtual void CallAction_Void_Callback(int actiontype, int callbackTag, const std::string& param,
                                          CallbackDelegate callbackDelegate) = 0;
    virtual std::string CallAction_Retstr(int actiontype, const std::string& param) = 0;
    virtual void Broadcast(const std::string& funcName, const std::string& param);
    virtual void Native_Callback(const std::string& param);
    virtual bool HandleActionCallback(int tag, const std::string& value, int action);
    virtual void SetInAppPurchased(const std::string& iapId, bool purchased);
    virtual bool CreatePath(const std::string& path, bool useDefault = true);
    virtual std::string GetCachesFolderPath(const std::string& folder);
    virtual std::string GetWritableFolderPath(const std::string& folder, bool useDefault = true);
    virtual void ShowMessageBox(const std::string& titleAndMessage);
    virtual void StartBanner() = 0;
    virtual void ShowBanner(const std::string& adsId, char adSize, int x, int y) = 0;
    virtual void HideBanner();
    virtual void RemoveBanner();
    virtual bool IsBannerVisible();
    virtual bool IsInterstitialReady();
    virtual bool IsPathExist(const std::string& path, bool useDefault = true);
    virtual void CallRating(bool prompt, const std::string& title, const std::string& msg,
                            const std::string& rateUrl, bool bnewVersionRateAgain);
    virtual void FirstTimeRating(const std::string& title, const std::string& msg,
                                 const std::string& rateUrl) = 0;
    virtual bool IsIPad();
    virtual bool IsAndroidNotchSupport();
    virtual bool IsIphoneXSeries();
    virtual std::string GetChannelName() = 0;
    virtual std::string GetVindralBIStyleDeviceType();
    virtual std::string GetDeviceOSFullname() = 0;
    virtual std::string GetDeviceUID();
    virtual void RegisterNotification();
    virtual void ClearAllLocalNotifications();
    virtual void AddCommonLocalNotifications(const std::string& morrowMsg, const std::string& day357Msg,
                                             const std::string& day468Msg);
    virtual void AddLocalNotification(const std::string& notifiText, float waitSecond, bool clearAllNotifi,
                                      const std::string& soundFileName) = 0;
    virtual bool IsRewardedVideoReady(bool removeRewardedVideoByAdsRemoved, const std::string& rvLockKey) = 0;
    virtual void ShowRewardedVideo(const std::string& rvLockKey, bool resetItemLocked) = 0;
    virtual bool IsRewardItemUnlocked(const std::string& rvLockKey);
    virtual void SetRewardItemUnlocked(const std::string& rvLockKey, bool value);
    virtual bool IsNetworkAvailable();
    virtual bool IsWifiNetworkAvailable();
    virtual void SetGDPRAdsConsent(bool consent);
    virtual GDPRConsentStatus GetGDPRAdsConsent();
    virtual void PlayUIImpactFeedback(int type);
    virtual bool IsAdsRemoved();
    virtual void SetAdsRemoved(bool value);

    // The channel name, asked once and kept unless the answer was empty.
    std::string CachedChannelName();
    // One of the "|||"-separated pieces of str, picked at random (empty pieces count).
    static std::string getRandomString(const std::string& str);

    // The three reply fields, or none when the text is not a well-formed reply.
    std::optional<Reply> ParseReply(const std::string& param) const;
    // Whether a native reply may ask for the named operation (action 56).
    static bool IsNativeCallable(const std::string& funcName);
    // The waits in seconds of the seven reminders for a call at the given local time (seconds since
    // 1970 in local time): one next day, three at 12:00 and three at 18:00 on alternate days.
    static std::vector<int64_t> CommonNotificationWaits(int64_t localUnixSeconds);

    const std::string& LastRewardedVideoKey() const { return s_lastRewardedVideoKey; }
    bool IsStarted() const { return s_started; }

    // Nothing reads it; kept as the native library's own users expect it.
    static std::map<std::string, float> s_canClickLastTimeMap;

protected:
    ZRNative() = default;
    void Mute();
    void Unmute();

    std::string _mCachedChannelName;
    bool s_started = false;
    std::string s_lastRewardedVideoKey;
    CallbackDelegate last_callback_delegate;
    bool s_adIsVisible = false;
    std::map<std::string, bool> s_rewardItemUnlockedMap;

private:
    static std::unique_ptr<ZRNative> _native;
};

}  // namespace ARDEO
