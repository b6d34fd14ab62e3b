/*
 * Runs interstitial and rewarded adverts as a request followed by native events. A request stores
 * its placement and close callback in statics and asks the native side; the handlers subscribed in
 * Awake read those statics to report the step, update the user's counters and call the screen
 * back. Each advert kind has one set of statics, so a new request replaces the placement and
 * callback of the one before. Track takes no level: PellwickHelper holds it, so SetLevel has to
 * come before Track.
 */
#include "services/AdsManager.h"

#include <utility>

#include "MiniFramework/ActionMap.h"
#include "MiniFramework/MessageBox.h"
#include "data/Common.h"
#include "data/UserData.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/net/Network.h"
#include "native/ZRNative.h"
#include "services/Gdpr.h"

using ADS_FAILED = PellwickHelper::ADS_FAILED;

namespace {

bool Online() {
    return engine::Network::InternetReachability() != engine::NetworkReachability::NotReachable;
}

int MaxUnlockLevel() {
    return UserData::Single().MaxUnlockLevel();
}

// The side-story level being played, as the level runner holds it; -1 outside a side story.
int BranchLevelId() {
    return ActionMap::BranchLevelId;
}

// Real time, because game time stands still during an interstitial and the cooldown has to go on
// counting.
float RealSeconds() {
    return static_cast<float>(engine::Time::RealtimeSinceStartup());
}

}  // namespace

std::string AdsManager::RewardVideoTypeName(ERewardVideoType type) {
    switch (type) {
        case ERewardVideoType::Double:
            return "Double";
        case ERewardVideoType::Revive:
            return "Revive";
        case ERewardVideoType::GetSkin_levelEnd:
            return "GetSkin_levelEnd";
        case ERewardVideoType::GetSkin_shop:
            return "GetSkin_shop";
        case ERewardVideoType::GetFurniture_shop:
            return "GetFurniture_shop";
        case ERewardVideoType::ThirdOption:
            return "ThirdOption";
        case ERewardVideoType::GetFurniture_levelEnd:
            return "GetFurniture_levelEnd";
        case ERewardVideoType::GetTip_levelEnd:
            return "GetTip_levelEnd";
        case ERewardVideoType::Branch_Pop:
            return "Branch_Pop";
        case ERewardVideoType::Branch_Pop_Next:
            return "Branch_Pop_Next";
        case ERewardVideoType::Branch_View:
            return "Branch_View";
        case ERewardVideoType::Stamina_Supplement:
            return "Stamina_Supplement";
    }
    // The switch has no default case, so a compiler that checks enum switches can point out a new
    // placement left out above.
    return {};
}

const char* AdsManager::AdsTypeName(EAdsType type) {
    switch (type) {
        case EAdsType::interstitial:
            return "interstitial";
        case EAdsType::rewardedVideo:
            return "rewardedVideo";
        case EAdsType::banner:
            return "banner";
    }
    return "";
}

void AdsManager::Track(EAdsType ads, EActionType action, int placement, ADS_FAILED failed, bool branch) {
    if (branch)
        PellwickHelper::TrackBranchADS(AdsTypeName(ads), static_cast<int>(action), placement, failed);
    else
        PellwickHelper::TrackADS(AdsTypeName(ads), static_cast<int>(action), placement, failed);
}

void AdsManager::Awake() {
    // The handlers are static functions, so the bridge is given no pointer to this component.
    ARDEO::ZRNative& bridge = ARDEO::ZRNative::Instance();
    bridge.OnInterstitialStart.Add(&AdsManager::OnInterstitialStart);
    bridge.OnInterstitialClose.Add(&AdsManager::OnInterstitialClose);
    bridge.OnRewardedVideoStart.Add(&AdsManager::OnRewardedVideoStart);
    bridge.OnRewardedVideoClose.Add(&AdsManager::OnRewardedVideoClose);
    bridge.OnAdsClick.Add(&AdsManager::OnAdsClick);
}

void AdsManager::ShowInterstitialAds(EInserType type, Callback onInsertClose) {
    // The early returns in this method do not run onInsertClose; only a native close does. A
    // caller must not wait for it before going on.
    if (UserData::Single().IsNoADS()) return;
    m_InsertType = type;
    InsertCloseHandle = std::move(onInsertClose);
    PellwickHelper::SetLevel(MaxUnlockLevel());
    if (!Online()) {
        Track(EAdsType::interstitial, EActionType::Fail, static_cast<int>(type),
              ADS_FAILED::NetworkNotReachable);
        return;
    }
    // Both tests must hold to refuse: with an interval of 30, a request 12 seconds after the last
    // stamp fails only if ChartBoostHasCD is true as well. The present interval of 0 lets requests
    // through.
    if (RealSeconds() - Time_Last_InsertAds < ADS_CD_INSERT() && Gdpr::ChartBoostHasCD()) {
        Track(EAdsType::interstitial, EActionType::Fail, static_cast<int>(type), ADS_FAILED::Cooldown);
        return;
    }
    // Nothing ready is not reported: the game simply goes on.
    Common::ShowInterstitial();
}

void AdsManager::ShowInterstitialBranchAds(EInserType, Callback) {}

bool AdsManager::ShowRewardAds(ERewardVideoType type, RewardCloseCallback onRewardClose, Callback onOpenMsg,
                               Callback, bool isMaxUnlockID) {
    UserData& user = UserData::Single();
    // This level goes into rewardVideoId and is reported with the video's later events, not just
    // with the request.
    int level = isMaxUnlockID ? user.MaxUnlockLevel() : user.CurrLevel();
    return ShowReward(type, std::move(onRewardClose), std::move(onOpenMsg), level, false);
}

bool AdsManager::ShowRewardBranchAds(ERewardVideoType type, RewardCloseCallback onRewardClose,
                                     Callback onOpenMsg) {
    return ShowReward(type, std::move(onRewardClose), std::move(onOpenMsg), BranchLevelId(), true);
}

bool AdsManager::ShowReward(ERewardVideoType type, RewardCloseCallback onRewardClose, Callback onOpenMsg,
                            int level, bool branch) {
    rewardVideoId = level;
    PellwickHelper::SetLevel(rewardVideoId);
    // The placement and callback are stored before the bridge is asked, so that a reply arriving
    // during ShowRewardedVideo already finds them.
    m_RewardVideoType = type;
    RewardCloseHandle = std::move(onRewardClose);

    ARDEO::ZRNative& bridge = ARDEO::ZRNative::Instance();
    // Read once, so that the gate, the message and the reported reason agree even if the
    // connection changes in between.
    bool online = Online();
    // Readiness is asked without the ads-removed test: bought-away adverts still allow rewards.
    if (online && bridge.IsRewardedVideoReady(false, "")) {
        bridge.ShowRewardedVideo(RewardVideoTypeName(type), true);
        return true;
    }
    if (onOpenMsg) onOpenMsg();
    MessageBox::Create(Common::GetString(online ? "10014" : "10013"));
    Track(EAdsType::rewardedVideo, EActionType::Fail, static_cast<int>(type),
          online ? ADS_FAILED::NotReady : ADS_FAILED::NetworkNotReachable, branch);
    return false;
}

void AdsManager::OnInterstitialStart(const std::string&) {
    // A second start without a close must not take the stopped scale as the one to restore.
    if (!IsPlayingInterstitialVideo) s_timeScaleBeforeInterstitial = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0.0f);
    PellwickHelper::SetLevel(MaxUnlockLevel());
    Track(EAdsType::interstitial, EActionType::Play, static_cast<int>(m_InsertType), ADS_FAILED::None);
    Time_Last_InsertAds = RealSeconds();
    // Set after the check above has used the old value. In a game slowed to 0.5 the first start
    // saves 0.5; a repeated start finds the flag set and keeps 0.5 instead of saving 0.
    IsPlayingInterstitialVideo = true;
}

void AdsManager::OnInterstitialClose(const std::string&) {
    // Game time goes back to what it was before the advert (a slowed or paused game stays so); a close
    // with no start seen changed nothing and restores nothing.
    if (IsPlayingInterstitialVideo) engine::Time::SetTimeScale(s_timeScaleBeforeInterstitial);
    PellwickHelper::SetLevel(MaxUnlockLevel());
    Track(EAdsType::interstitial, EActionType::Finish, static_cast<int>(m_InsertType), ADS_FAILED::None);
    UserData& user = UserData::Single();
    // Counted on every close event, even one with no start seen, unlike the time scale above.
    user.SetWatchInter(user.WatchInter() + 1);
    if (InsertCloseHandle) InsertCloseHandle();
    // Stamped again so that the interval runs from the close; otherwise an advert of 30 seconds
    // would use up 30 seconds of its own cooldown.
    Time_Last_InsertAds = RealSeconds();
    // Cleared after the callback, so a screen that checks the flag from inside it still sees the
    // interstitial as playing.
    IsPlayingInterstitialVideo = false;
}

void AdsManager::OnRewardedVideoStart(const std::string&, int, const std::string&) {
    // Uses the level stored by the request rather than the player's level now, so the start, close
    // and click events of one video agree.
    PellwickHelper::SetLevel(rewardVideoId);
    Track(EAdsType::rewardedVideo, EActionType::Play, static_cast<int>(m_RewardVideoType), ADS_FAILED::None);
    IsPlayingFreeRewardVideo = true;
}

void AdsManager::OnRewardedVideoClose(const std::string& getFreeLockKey, int, const std::string&) {
    PellwickHelper::SetLevel(rewardVideoId);
    // The bridge's answer for the lock key decides the reward; the number that comes with the
    // event is ignored.
    bool earned = ARDEO::ZRNative::Instance().IsRewardItemUnlocked(getFreeLockKey);
    int placement = static_cast<int>(m_RewardVideoType);
    if (earned) {
        Track(EAdsType::rewardedVideo, EActionType::Finish, placement, ADS_FAILED::None);
        UserData& user = UserData::Single();
        user.SetWatchReward(user.WatchReward() + 1);
    } else {
        // A close without the reward is reported as a failure by the user's choice, and the
        // watched count stays as it was.
        Track(EAdsType::rewardedVideo, EActionType::Fail, placement, ADS_FAILED::UserCancel);
    }
    // Taken out before the call, so that a screen asking for its next video from the callback keeps it.
    RewardCloseCallback handle = std::move(RewardCloseHandle);
    // A moved-from std::function is in an unspecified state, so it is emptied explicitly. A second
    // close then finds nothing to call, and the screen hears the outcome once.
    RewardCloseHandle = nullptr;
    if (handle) handle(earned);
    // Lowered only after the callback has returned, so the callback itself still runs with the
    // flag set.
    IsPlayingFreeRewardVideo = false;
}

void AdsManager::OnAdsClick(int action, const std::string&) {
    engine::Debug::Log("Click Ad call back, action = " + std::to_string(action) +
                       "Level = " + std::to_string(PellwickHelper::Level()));
    UserData& user = UserData::Single();
    switch (action) {
        case kClickBanner:
            // A banner click has no request behind it to supply a level, so the level is chosen
            // now: the current one during a game, the highest unlocked one elsewhere.
            PellwickHelper::SetLevel(user.IsOnGame() ? user.CurrLevel() : user.MaxUnlockLevel());
            // Banners have no placement enumeration, so the placement is fixed at 1.
            Track(EAdsType::banner, EActionType::Click, 1, ADS_FAILED::None);
            break;
        case kClickInterstitial:
            PellwickHelper::SetLevel(user.MaxUnlockLevel());
            Track(EAdsType::interstitial, EActionType::Click, static_cast<int>(m_InsertType),
                  ADS_FAILED::None);
            user.SetClickInter(user.ClickInter() + 1);
            break;
        case kClickRewardedVideo:
            PellwickHelper::SetLevel(rewardVideoId);
            Track(EAdsType::rewardedVideo, EActionType::Click, static_cast<int>(m_RewardVideoType),
                  ADS_FAILED::None);
            user.SetClickReward(user.ClickReward() + 1);
            break;
        case kClickCross:
            // This kind is reported through UserData instead of Track, and neither the reported
            // level nor a click counter changes.
            UserData::SendCrossAdsYK(UserData::CrossPos, 2);
            break;
        default:
            // An unknown kind leaves only the log line above.
            break;
    }
}

// Emptying the two handles also releases whatever the callbacks captured, so nothing from a
// finished run is called in the next. The subscriptions made in Awake are not touched here.
void AdsManager::ResetStatics() {
    m_InsertType = {};
    Time_Last_InsertAds = 0.0f;
    IsPlayingInterstitialVideo = false;
    IsPlayingFreeRewardVideo = false;
    m_RewardVideoType = {};
    RewardCloseHandle = nullptr;
    InsertCloseHandle = nullptr;
    rewardVideoId = 0;
    s_timeScaleBeforeInterstitial = 1.0f;
}
