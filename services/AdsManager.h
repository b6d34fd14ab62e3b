#pragma once
// The game's two advert flows over the native bridge: interstitials, which screens ask for at fixed
// moments and which stop game time while they are on screen, and rewarded videos, whose outcome goes
// back once to the screen that asked. Every step is reported to the tracking client. The banner itself
// is shown by the scene base component; only its clicks are reported here. One component lives on the
// application root object; its interface is static. Main thread only.
#include <functional>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "services/PellwickHelper.h"

class AdsManager : public engine::MonoBehaviour {
public:
    // Interstitial placements, as reported.
    enum class EInserType {
        LevelFail = 1,
        LevelWin = 2,
        CoinsRevive_accept = 3,
        CoinsRevive_reject = 4,
        Click_Choose = 5,
        Right_Show = 6,
        Choose_Show = 7,
        Result_Next = 8,
        Result_Restart = 9,
        Result_Back = 10,
        Unlock_Skin_NoThanks = 11,
        Unlock_Furniture_NoThanks = 12,
        Remuneration_NoThanks = 13,
    };
    // Rewarded placements; the name is the native lock key.
    enum class ERewardVideoType {
        Double = 1,
        Revive = 2,
        GetSkin_levelEnd = 3,
        GetSkin_shop = 4,
        GetFurniture_shop = 5,
        ThirdOption = 6,
        GetFurniture_levelEnd = 7,
        GetTip_levelEnd = 8,
        Branch_Pop = 9,
        Branch_Pop_Next = 10,
        Branch_View = 11,
        Stamina_Supplement = 12,
    };
    // The name is the tracking event name.
    enum class EAdsType { interstitial = 0, rewardedVideo = 1, banner = 2 };
    // First value of an advert event.
    enum class EActionType { Play = 1, Finish = 2, Fail = 3, Click = 4 };
    // Click kinds the native side reports.
    static constexpr int kClickBanner = 1;
    static constexpr int kClickInterstitial = 2;
    static constexpr int kClickRewardedVideo = 3;
    static constexpr int kClickCross = 4;

    using RewardCloseCallback = std::function<void(bool rewarded)>;
    using Callback = std::function<void()>;

    // The lock key of a placement; empty for a value outside the enumeration.
    static std::string RewardVideoTypeName(ERewardVideoType type);
    static const char* AdsTypeName(EAdsType type);

    static inline EInserType m_InsertType{};
    // Real seconds since start-up, stamped at an interstitial's start and close.
    static inline float Time_Last_InsertAds = 0.0f;
    static inline bool IsPlayingInterstitialVideo = false;
    static inline bool IsPlayingFreeRewardVideo = false;
    static inline ERewardVideoType m_RewardVideoType{};
    static inline RewardCloseCallback RewardCloseHandle;
    static inline Callback InsertCloseHandle;
    // The level reported with the rewarded video's events; screens may set it before asking.
    static inline int rewardVideoId = 0;

    // Seconds between interstitials.
    static float ADS_CD_INSERT() { return 0.0f; }

    static void ShowInterstitialAds(EInserType type, Callback onInsertClose = nullptr);
    // Side stories show no interstitials: nothing happens and the callback is never called.
    static void ShowInterstitialBranchAds(EInserType type, Callback onInsertClose = nullptr);
    // True when the video was asked of the native side: onRewardClose then runs once at its close.
    // False when none could be shown: onOpenMsg has run and the player has been told why. onCloseMsg
    // is never called. isMaxUnlockID reports the highest unlocked level, else the current one.
    static bool ShowRewardAds(ERewardVideoType type, RewardCloseCallback onRewardClose, Callback onOpenMsg,
                              Callback onCloseMsg, bool isMaxUnlockID);
    // The same for side stories, reported at the side-story level.
    static bool ShowRewardBranchAds(ERewardVideoType type, RewardCloseCallback onRewardClose,
                                    Callback onOpenMsg);

    // Native replies, joined to the bridge's events when the component is made.
    static void OnInterstitialStart(const std::string& adNetwork);
    static void OnInterstitialClose(const std::string& adNetwork);
    static void OnRewardedVideoStart(const std::string& getFreeLockKey, int rewarded,
                                     const std::string& adNetwork);
    static void OnRewardedVideoClose(const std::string& getFreeLockKey, int rewarded,
                                     const std::string& adNetwork);
    static void OnAdsClick(int action, const std::string& adNetwork);

    void Awake() override;

    // A new engine run in the same process (tests) starts with no advert in progress.
    static void ResetStatics();

private:
    static bool ShowReward(ERewardVideoType type, RewardCloseCallback onRewardClose, Callback onOpenMsg,
                           int level, bool branch);
    static void Track(EAdsType ads, EActionType action, int placement, PellwickHelper::ADS_FAILED failed,
                      bool branch = false);

    // The scale in force when the interstitial on screen started, put back at its close.
    static inline float s_timeScaleBeforeInterstitial = 1.0f;
};
