/*
 * Sends game requests to the platform side as numbered actions with one string argument, and turns
 * the text replies that come back into saved flags, sound changes and events. A reply enters
 * through Native_Callback and is split by ParseReply. It then goes to a permitted operation
 * broadcast over the scene, or to HandleActionCallback, with last_callback_delegate taking what
 * that method leaves unhandled. Advert replies silence and restore the audio listener, which
 * VQSound2D's mute switch also governs. Around this sit preference-backed flags, folders under the
 * persistent data path and the timing of local notifications.
 */
#include "native/ZRNative.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "data/tables/StoreTemplate.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/data/NumberText.h"
#include "engine/data/Random.h"
#include "engine/net/Network.h"
#include "engine/platform/NativePlatform.h"
#include "engine/platform/UrlOpener.h"
#include "engine/prefs/PlayerPrefs.h"
#include "native/NativeAction.h"
#include "native/VQSound2D.h"
#include "native/ZRNative_Android.h"

namespace ARDEO {
namespace fs = std::filesystem;

// Filled by the first Instance() call and emptied by ResetInstance(), so a reference obtained
// before a reset must not be used after it.
std::unique_ptr<ZRNative> ZRNative::_native;
std::map<std::string, float> ZRNative::s_canClickLastTimeMap;

namespace {
constexpr int64_t kDay = 86400;
constexpr int64_t kHour = 3600;

// At each position the first separator in list order that matches wins, so a longer one must stand
// before any that is its prefix. Empty pieces are kept: "a|||" split at "|||" gives "a" and "".
// The result has at least one piece, even for empty text, and getRandomString relies on that.
std::vector<std::string> SplitKeepEmpty(const std::string& text, const std::vector<std::string>& separators) {
    std::vector<std::string> pieces;
    size_t start = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t matched = 0;
        for (const std::string& sep : separators)
            if (!sep.empty() && text.compare(pos, sep.size(), sep) == 0) {
                matched = sep.size();
                break;
            }
        if (matched == 0) {
            ++pos;
            continue;
        }
        pieces.push_back(text.substr(start, pos - start));
        pos += matched;
        start = pos;
    }
    // The tail after the last separator, or the whole text if none matched. start may equal
    // text.size() here, for which substr returns an empty string.
    pieces.push_back(text.substr(start));
    return pieces;
}

// Rows without an IapId are skipped, so an empty id matches no product.
bool IsStoreProduct(const std::string& iapId) {
    for (const auto& [key, row] : StoreTemplate::Dic())
        if (!row.IapId.empty() && row.IapId == iapId) return true;
    return false;
}

// Skips a handler nobody has set; calling an empty std::function would throw.
template <class F, class... Args>
void CallIfSet(const F& fn, Args&&... args) {
    if (fn) fn(std::forward<Args>(args)...);
}
}  // namespace

// Creation takes no lock, so the first call must not race with another.
ZRNative& ZRNative::Instance() {
    if (!_native) _native = std::make_unique<ZRNative_Android>();
    return *_native;
}

void ZRNative::ResetInstance() {
    _native.reset();
}

// Two flags keep the first session marked as such until it ends. On the first launch only
// isFirstRunAfterInstall2 becomes 0, so IsFirstRunAfterInstall still answers true; the second
// launch finds that 0 and clears isFirstRunAfterInstall. Running this twice in one session would
// end the first run early.
void ZRNative::Start() {
    s_started = true;
    if (engine::PlayerPrefs::GetInt("isFirstRunAfterInstall2", 1) == 1)
        engine::PlayerPrefs::SetInt("isFirstRunAfterInstall2", 0);
    else
        engine::PlayerPrefs::SetInt("isFirstRunAfterInstall", 0);
    engine::PlayerPrefs::Save();
}

bool ZRNative::IsFirstRunAfterInstall() {
    return engine::PlayerPrefs::GetInt("isFirstRunAfterInstall", 1) == 1;
}

void ZRNative::OpenURL(const std::string& url, bool openInApp) {
    engine::UrlOpener::Open(url);
}

// The id leads the payload although it is the last parameter, and the fields are joined without
// escaping.
void ZRNative::FacebookUploadPhoto(const std::string& photoFileName, const std::string& description,
                                   const std::string& facebookId) {
    CallAction_Void(SHARE_PHOTO, facebookId + "|" + photoFileName + "|" + description);
}

void ZRNative::SharePhoto(const std::string& photoFileName, const std::string& description,
                          const std::string& facebookId) {
    FacebookUploadPhoto(photoFileName, description, facebookId);
}

void ZRNative::Broadcast(const std::string& funcName, const std::string& param) {
    // Handles first: a receiver may destroy other objects while the message goes round.
    std::vector<engine::Ref<engine::GameObject>> targets;
    for (engine::Transform* t : engine::FindObjectsOfType<engine::Transform>())
        targets.emplace_back(t->gameObject());
    // State is tested when an object's turn comes, so one destroyed or deactivated by an earlier
    // receiver is skipped. Objects created during the round get no message.
    for (auto& target : targets)
        if (engine::GameObject* go = target.Get(); go && go->ActiveInHierarchy())
            go->SendMessage(funcName, param);
}

// Needs exactly three pieces: "5#$#gold#$#12" gives tag 5, payload "gold" and action 12. A payload
// may be empty, but one containing the separator yields more pieces and the whole reply is
// rejected, as it is when tag or action is not a number.
std::optional<ZRNative::Reply> ZRNative::ParseReply(const std::string& param) const {
    std::vector<std::string> pieces = SplitKeepEmpty(param, ACTION_MESSAGE_SEPARATOR);
    if (pieces.size() != 3) return std::nullopt;
    Reply reply;
    if (!engine::NumberText::TryParseInt(pieces[0], reply.tag)) return std::nullopt;
    if (!engine::NumberText::TryParseInt(pieces[2], reply.action)) return std::nullopt;
    reply.payload = std::move(pieces[1]);
    return reply;
}

bool ZRNative::IsNativeCallable(const std::string& funcName) {
    // The root object's operations that the native side is meant to reach; anything else a reply names
    // could be any handler of any object, so it is refused.
    static const std::set<std::string> allowed = {"GDPRStartGame", "ApplicationDidEnterBackground",
                                                  "ApplicationWillEnterForeground"};
    return allowed.count(funcName) != 0;
}

void ZRNative::Native_Callback(const std::string& param) {
    std::optional<Reply> reply = ParseReply(param);
    if (!reply) {
        engine::Debug::LogWarning("Native reply ignored, not of the form tag#$#payload#$#action: " + param);
        return;
    }
    if (reply->action == CALL_FUNCTION) {
        // Only the first comma divides name from argument, so "GDPRStartGame,a,b" passes "a,b".
        // The comma is required even when the argument is empty.
        size_t comma = reply->payload.find(',');
        if (comma == std::string::npos) {
            engine::Debug::LogWarning("Native call ignored, no argument separator: " + reply->payload);
            return;
        }
        std::string name = reply->payload.substr(0, comma);
        if (!IsNativeCallable(name)) {
            engine::Debug::LogWarning("Native call of '" + name +
                                      "' refused: not an operation the native side may call");
            return;
        }
        Broadcast(name, reply->payload.substr(comma + 1));
        return;
    }
    // The delegate sees only replies reported as unhandled, and it is not told the action number.
    if (!HandleActionCallback(reply->tag, reply->payload, reply->action) && last_callback_delegate)
        last_callback_delegate(reply->tag, reply->payload);
}

// Changes the listener's volume only, not the player's saved switch. Calls do not nest: one Unmute
// ends any number of them.
void ZRNative::Mute() {
    engine::AudioListener::SetVolume(0.0f);
}

void ZRNative::Unmute() {
    // The player's own mute switch outranks the advert's end.
    engine::AudioListener::SetVolume(VQSound2D::Mute() ? 0.0f : 1.0f);
}

// True means the reply is finished with; false offers it to last_callback_delegate. A known action
// whose handler is unset still returns true, so it does not fall through to the delegate.
bool ZRNative::HandleActionCallback(int tag, const std::string& value, int action) {
    switch (action) {
        case IAP_PURCHASED:
            // The payload names a preference key: only the store's own products may be written.
            if (!IsStoreProduct(value)) {
                engine::Debug::LogError("Native purchase of unknown product '" + value + "' ignored");
                // Reported as handled so that the delegate cannot take the refused id for a
                // purchase.
                return true;
            }
            // Saved before anyone is told, so the purchase is already on record when a handler
            // runs.
            engine::PlayerPrefs::SetInt(value, 1);
            engine::PlayerPrefs::Save();
            if (s_removeAdsByPurchaseAnything) {
                SetAdsRemoved(true);
                RemoveBanner();
            }
            // A set delegate gets the purchase through the false result. The retry handler serves
            // purchases that arrive while no delegate is set.
            if (last_callback_delegate) return false;
            if (OnInAppPurchaseRetrySuccess) {
                OnInAppPurchaseRetrySuccess(value);
                return true;
            }
            return false;
        case USER_CONFIRM_QUIT:
            // The handler runs before the quit request, while the game is still up.
            CallIfSet(OnUserConfirmQuit);
            engine::Application::Quit();
            return true;
        case REWARDED_VIDEO_REWARD:
            // The unlock is filed under the last video's key, not under anything in the reply, so
            // that key must stay unchanged until the reward arrives. It is set first so that the
            // handler can already query IsRewardItemUnlocked.
            s_rewardItemUnlockedMap[s_lastRewardedVideoKey] = true;
            CallIfSet(OnRewardedVideoReward, s_lastRewardedVideoKey, tag, value);
            return true;
        case REWARDED_VIDEO_START:
            Mute();
            OnRewardedVideoStart.Invoke(s_lastRewardedVideoKey, tag, value);
            return true;
        case REWARDED_VIDEO_CLOSE:
            Unmute();
            OnRewardedVideoClose.Invoke(s_lastRewardedVideoKey, tag, value);
            return true;
        case MORE_GAME_SHOW:
        case MORE_GAME_CLOSE:
        case MORE_GAME_SELECTED:
            // The handler gets the offset from MORE_GAME_SHOW, 0 for the show itself, so
            // renumbering these constants changes what it receives.
            CallIfSet(rootMoreGameEvent, action - MORE_GAME_SHOW);
            return true;
        case NOTHING:
            return true;
        case MUTE:
            Mute();
            return true;
        case UNMUTE:
            Unmute();
            return true;
        case GIFT_CODE_SUCCESS:
            CallIfSet(OnHuaWeiGiftCodeSuccessed);
            return true;
        case INTERSTITIAL_START:
            Mute();
            OnInterstitialStart.Invoke(value);
            return true;
        case INTERSTITIAL_CLOSE:
            Unmute();
            OnInterstitialClose.Invoke(value);
            return true;
        case INTERSTITIAL_FAIL:
            // An advert that fails after its start may send no close, and the listener would then
            // stay silent.
            Unmute();
            CallIfSet(OnInterstitialFail);
            return true;
        case ADS_CLICK: {
            if (OnAdsClick.Empty()) return true;
            int kind = 0;
            std::string network;
            // The first character is the kind, the second is skipped and the rest names the
            // network: "2:abc" gives kind 2 and "abc", while "2" gives kind 2 and no network.
            bool ok = value.size() > 1 ? engine::NumberText::TryParseInt(value.substr(0, 1), kind)
                                       : engine::NumberText::TryParseInt(value, kind);
            if (!ok) {
                engine::Debug::LogWarning("Native advert click ignored, bad kind: " + value);
                return true;
            }
            if (value.size() > 2) network = value.substr(2);
            OnAdsClick.Invoke(kind, network);
            return true;
        }
        case SUBSCRIPTION:
            CallIfSet(OnSubscription, value);
            return true;
        case IAP_FAIL:
            CallIfSet(OnIapFail, value);
            return true;
        case SHOW_GDPR_DIALOG:
            CallIfSet(OnShowGDPRDialog);
            return true;
        case FEED_LIST_SHOWN:
            CallIfSet(OnFeedListShow);
            return true;
        case FEED_LIST_HIDDEN:
            CallIfSet(OnFeedListHide);
            return true;
        case BANNER_SHOWN:
            CallIfSet(OnBannerShow, value);
            return true;
        case BANNER_HIDDEN:
            CallIfSet(OnBannerHide, value);
            return true;
        case BANNER_LOADED:
            CallIfSet(OnBannerLoaded, value);
            return true;
        case BANNER_LOAD_FAIL:
            CallIfSet(OnBannerLoadFail, value);
            return true;
        case INTERSTITIAL_LOADED:
            CallIfSet(OnInterstitialLoaded, value);
            return true;
        case INTERSTITIAL_LOAD_FAIL:
            CallIfSet(OnInterstitialLoadFail, value);
            return true;
        case REWARDED_VIDEO_LOADED:
            CallIfSet(OnRewardedVideoLoaded, value);
            return true;
        case REWARDED_VIDEO_LOAD_FAIL:
            CallIfSet(OnRewardedVideoLoadFail, value);
            return true;
        case FEED_LIST_LOADED:
            CallIfSet(OnFeedListLoaded, value);
            return true;
        case FEED_LIST_LOAD_FAIL:
            CallIfSet(OnFeedListLoadFail, value);
            return true;
        case REAL_NAME_SUCCESS:
            CallIfSet(OnRealNameAuthenticationSuceess);
            return true;
        case REAL_NAME_UI_CLOSE:
            CallIfSet(OnRealNameAuthenticationUIClose);
            return true;
        default:
            return false;
    }
}

// Writes the same key as a purchase reply but touches nothing else: no advert removal and no
// callbacks.
void ZRNative::SetInAppPurchased(const std::string& iapId, bool purchased) {
    engine::PlayerPrefs::SetInt(iapId, purchased ? 1 : 0);
    engine::PlayerPrefs::Save();
}

bool ZRNative::CreatePath(const std::string& path, bool useDefault) {
    if (!IsPathExist(path)) {
        std::string full = path;
        const std::string& root = engine::Application::PersistentDataPath();
        // A path that already contains the root is used as it stands; "saves" becomes root/saves.
        if (full.find(root) == std::string::npos) full = root + "/" + full;
        std::error_code ec;
        // Creates missing parents too, and the error_code form reports failure without throwing.
        fs::create_directories(full, ec);
        if (ec) engine::Debug::LogError("Could not create the folder " + full + ": " + ec.message());
    }
    return true;
}

std::string ZRNative::GetCachesFolderPath(const std::string& folder) {
    return GetWritableFolderPath(folder, false);
}

// The result ends in a slash, so a file name can be appended directly. An empty folder name means
// the root itself, and the path is returned even if creating the folder failed.
std::string ZRNative::GetWritableFolderPath(const std::string& folder, bool useDefault) {
    std::string path = engine::Application::PersistentDataPath() + "/";
    if (folder.empty()) return path;
    path += folder;
    std::error_code ec;
    if (!fs::is_directory(path, ec)) {
        fs::create_directories(path, ec);
        if (ec) engine::Debug::LogError("Could not create the folder " + path + ": " + ec.message());
    }
    // The caller's folder may already end in a slash.
    if (path.back() != '/') path += '/';
    return path;
}

void ZRNative::ShowMessageBox(const std::string& titleAndMessage) {}

// Unlike RemoveBanner, this also tells onCallHideBanner, before the native call goes out.
void ZRNative::HideBanner() {
    CallIfSet(onCallHideBanner);
    CallAction_Void(HIDE_BANNER, "");
}

void ZRNative::RemoveBanner() {
    CallAction_Void(REMOVE_BANNER, "");
}

// Only the exact answer "Y" counts as visible.
bool ZRNative::IsBannerVisible() {
    return CallAction_Retstr(IS_BANNER_VISIBLE, "") == "Y";
}

bool ZRNative::IsInterstitialReady() {
    return true;
}

bool ZRNative::IsPathExist(const std::string& path, bool useDefault) {
    std::string full = path;
    // Searching again from the start also shrinks longer runs: "a///b" becomes "a//b", then "a/b".
    // Each pass removes one character, so the loop ends.
    for (size_t pos; (pos = full.find("//")) != std::string::npos;) full.replace(pos, 2, "/");
    const std::string& root = engine::Application::PersistentDataPath();
    if (full.find(root) == std::string::npos) full = root + "/" + full;
    std::error_code ec;
    return fs::exists(full, ec);
}

// Title "T", message "M", address "U" and true give the payload "T,M,U,1".
void ZRNative::CallRating(bool prompt, const std::string& title, const std::string& msg,
                          const std::string& rateUrl, bool bnewVersionRateAgain) {
    CallAction_Void(prompt ? RATING_PROMPT : RATING_DIALOG,
                    title + "," + msg + "," + rateUrl + "," + (bnewVersionRateAgain ? "1" : "0"));
}

bool ZRNative::IsIPad() {
    return false;
}

bool ZRNative::IsAndroidNotchSupport() {
    int height = engine::Screen::Height();
    if (height <= 0) return false;
    // 0.5625 is 9/16, and the comparison is strict: 1080x1920 is exactly that and fails, while
    // 1080x2340, about 0.46, passes. A landscape screen is above 1 and fails.
    return static_cast<double>(engine::Screen::Width()) / height < 0.5625;
}

bool ZRNative::IsIphoneXSeries() {
    return false;
}

std::string ZRNative::GetVindralBIStyleDeviceType() {
    return {};
}

std::string ZRNative::GetDeviceUID() {
    return engine::NativePlatform::Device().DeviceUniqueIdentifier();
}

void ZRNative::RegisterNotification() {
    CallAction_Void(REGISTER_NOTIFICATION, "");
}

void ZRNative::ClearAllLocalNotifications() {
    CallAction_Void(CLEAR_LOCAL_NOTIFICATIONS, "");
}

// Returns seven waits in seconds from now, in an order AddCommonLocalNotifications matches by
// index. The day arithmetic finds local midnight only if now already includes the time zone
// offset.
std::vector<int64_t> ZRNative::CommonNotificationWaits(int64_t now) {
    // The % operator keeps the sign of a negative value; adding a day and reducing again gives 0
    // to 86399, so -1 becomes 86399.
    int64_t sinceMidnight = ((now % kDay) + kDay) % kDay;
    int64_t today = now - sinceMidnight;
    int64_t hour = sinceMidnight / kHour;
    // Before 06:00 still counts as the previous day, which moves the later reminders one calendar
    // day earlier.
    bool early = hour < 6;

    std::vector<int64_t> waits;
    // Keeps the first reminder between 06:00 and 23:00. At 01:00 it waits 75600 s, until 22:00
    // today; at 23:30 it waits 81000 s, until 22:00 tomorrow; at other hours it comes exactly a
    // day later.
    if (early)
        waits.push_back(today + 22 * kHour - now);
    else if (hour == 23)
        waits.push_back(today + kDay + 22 * kHour - now);
    else
        waits.push_back(kDay);
    // Noon on the second, fourth and sixth day ahead. From 15:00 the first of these is 162000 s
    // away; from 01:00 it is tomorrow's noon, 126000 s away.
    for (int64_t day : {2, 4, 6}) waits.push_back(today + (early ? day - 1 : day) * kDay + 12 * kHour - now);
    // The days between and after those, at 18:00.
    for (int64_t day : {3, 5, 7}) waits.push_back(today + (early ? day - 1 : day) * kDay + 18 * kHour - now);
    return waits;
}

void ZRNative::AddCommonLocalNotifications(const std::string& morrowMsg, const std::string& day357Msg,
                                           const std::string& day468Msg) {
    std::vector<int64_t> waits = CommonNotificationWaits(engine::Clock::LocalUnixSeconds());
    // Must stay parallel to the waits: the first, then three at noon, then three at 18:00.
    // Counting today as day 1, offsets 2, 4 and 6 are days 3, 5 and 7, and offsets 3, 5 and 7 are
    // days 4, 6 and 8.
    const std::string* messages[] = {&morrowMsg, &day357Msg, &day357Msg, &day357Msg,
                                     &day468Msg, &day468Msg, &day468Msg};
    // The text is drawn anew for each reminder, so one message with alternatives can differ
    // between days. The waits stay under eight days, which a float holds exactly in whole seconds.
    for (size_t i = 0; i < waits.size(); ++i)
        AddLocalNotification(getRandomString(*messages[i]), static_cast<float>(waits[i]), false,
                             "notifi.mp3");
}

bool ZRNative::IsRewardItemUnlocked(const std::string& rvLockKey) {
    // Using find keeps a query from adding an entry; an absent key reads as locked.
    auto it = s_rewardItemUnlockedMap.find(rvLockKey);
    return it != s_rewardItemUnlockedMap.end() && it->second;
}

void ZRNative::SetRewardItemUnlocked(const std::string& rvLockKey, bool value) {
    s_rewardItemUnlockedMap[rvLockKey] = value;
}

bool ZRNative::IsNetworkAvailable() {
    return engine::Network::InternetReachability() != engine::NetworkReachability::NotReachable;
}

// Narrower than IsNetworkAvailable: any other reachable state passes there but fails here.
bool ZRNative::IsWifiNetworkAvailable() {
    return engine::Network::InternetReachability() ==
           engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

void ZRNative::SetGDPRAdsConsent(bool consent) {}

GDPRConsentStatus ZRNative::GetGDPRAdsConsent() {
    return GDPRConsentStatus::HAS_USER_CONSENT;
}

void ZRNative::PlayUIImpactFeedback(int type) {}

bool ZRNative::IsAdsRemoved() {
    return engine::PlayerPrefs::GetInt("isRemovedAds", 0) == 1;
}

// Stores the flag only; the purchase branch calls RemoveBanner as well to take down the banner.
void ZRNative::SetAdsRemoved(bool value) {
    engine::PlayerPrefs::SetInt("isRemovedAds", value ? 1 : 0);
    engine::PlayerPrefs::Save();
}

std::string ZRNative::CachedChannelName() {
    // Empty means not cached yet, so an empty answer is asked for again on the next call.
    if (_mCachedChannelName.empty()) _mCachedChannelName = GetChannelName();
    return _mCachedChannelName;
}

// Picks one of the alternatives separated by "|||"; text without a separator comes back whole. The
// index relies on Range excluding its upper bound: three pieces need 0 to 2.
std::string ZRNative::getRandomString(const std::string& str) {
    std::vector<std::string> pieces = SplitKeepEmpty(str, {"|||"});
    return pieces[engine::Random::Range(0, static_cast<int>(pieces.size()))];
}

}  // namespace ARDEO
