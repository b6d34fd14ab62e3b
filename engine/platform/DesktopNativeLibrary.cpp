/*
 * Plays the phone's side of a numbered message protocol. Actions come in through the two
 * CallAction forms and meet in Handle, which logs them, opens a link, flips the banner flag or
 * puts up a panel; results go back to the game as joined strings through NativeReplies.
 * CallActionReturnString instead answers at once, from the same state. Panels report through
 * callbacks that may outlive the library, so what they touch sits in a shared State that they hold
 * weakly, and each advert showing carries its own number.
 */
#include "engine/platform/DesktopNativeLibrary.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/platform/DesktopPanels.h"
#include "engine/platform/NativePlatform.h"
#include "engine/platform/NativeReplies.h"
#include "engine/platform/UrlOpener.h"

namespace engine {
namespace {
// The requests and replies of the phone's native library that the desktop acts on.
enum Code : int {
    // These numbers are the protocol itself, so they must match what the game sends and expects.
    // Some are requests, some are questions for CallActionReturnString and some are only sent as
    // replies; kBackKey is both a request and the reply to it.
    kOpenUrl = 1,
    kMessageBox = 7,
    kSharePhoto = 8,
    kRewardEarned = 53,
    kRewardedStarted = 54,
    kRewardedClosed = 55,
    kShowBanner = 12,
    kHideBanner = 13,
    kBackKey = 16,
    kRatingDialog = 22,
    kRatingPrompt = 23,
    kShowInterstitial = 31,
    kRemoveBanner = 35,
    kBannerVisible = 36,
    kClearReminders = 49,
    kAddReminder = 50,
    kShowRewardedVideo = 51,
    kRewardedVideoReady = 52,
    kDeviceId = 105,
    kOsFullName = 106,
    kDeviceType = 107,
    kDeviceIdSecond = 112,
    kInterstitialReady = 118,
    kInterstitialStarted = 119,
    kInterstitialClosed = 120,
    kInterstitialFailed = 121,
    kRegisterNotifications = 123,
    kChannelName = 126,
    kHaptic = 133,
    kBridgeVersion = 136,
    kDeliverPurchases = 137,
    kReviewConfig = 148,
    kBannerShown = 153,
    kBannerHidden = 154,
    kFeedListShow = 7000,
    kFeedListHide = 7001,
    kAdSdkReady = 7050,
};

// The title of an advert's panel.
const char* TitleOf(DesktopNativeLibrary::OverlayKind kind) {
    switch (kind) {
        case DesktopNativeLibrary::OverlayKind::Interstitial:
            return "Advert placeholder";
        case DesktopNativeLibrary::OverlayKind::RewardedVideo:
            return "Rewarded video placeholder";
        default:
            return "";
    }
}

const char* DeviceTypeText(DeviceType type) {
    switch (type) {
        case DeviceType::Handheld:
            return "Handheld";
        case DeviceType::Console:
            return "Console";
        case DeviceType::Desktop:
            return "Desktop";
        default:
            return "Unknown";
    }
}
}  // namespace

// Owned by the library through a shared_ptr, while panel callbacks keep only a weak_ptr. Once the
// library is gone their lock fails and they do nothing, rather than reach into a destroyed object.
struct DesktopNativeLibrary::State {
    OverlayKind kind = OverlayKind::None;
    Ref<GameObject> advert;  // the advert panel on screen
    Ref<GameObject> quit;    // the quit question on screen
    int overlayId = 0;       // which showing the panel's callbacks belong to
    bool bannerVisible = false;

    // Both parts are needed: if the panel's Ref has become empty while the kind is still set, no
    // advert counts as showing and a new one can start.
    bool AdvertShowing() const { return kind != OverlayKind::None && advert; }
    // Takes the advert panel away; false when the showing `id` is over already.
    bool EndAdvert(int id) {
        // Makes each showing end once. If showing 3 is over and 4 is on screen, a late callback
        // with id 3 fails the first test; a second callback for showing 4 itself fails the second,
        // because the kind is already None.
        if (overlayId != id || kind == OverlayKind::None) return false;
        // Cleared before the panel is closed, so a callback arriving during the close finds the
        // showing already over.
        kind = OverlayKind::None;
        DesktopPanels::Close(advert.Get());
        advert.Reset();
        return true;
    }
};

DesktopNativeLibrary::DesktopNativeLibrary() : DesktopNativeLibrary(Options{}) {}

DesktopNativeLibrary::DesktopNativeLibrary(Options options)
    : options_(std::move(options)), state_(std::make_shared<State>()) {}

// Closes the panels without sending any reply, so an advert cut off here reports neither a close
// nor a reward.
DesktopNativeLibrary::~DesktopNativeLibrary() {
    DesktopPanels::Close(state_->advert.Get());
    DesktopPanels::Close(state_->quit.Get());
}

void DesktopNativeLibrary::CallAction(int action, const std::string& param) {
    Handle(action, 0, param);
}

void DesktopNativeLibrary::CallActionWithTag(int action, int tag, const std::string& param) {
    Handle(action, tag, param);
}

// Answers questions directly and changes no state. The form of a yes depends on the action: the
// banner uses "Y" and "N", the advert questions "1" and "0". An unknown action is logged and gets
// an empty string.
std::string DesktopNativeLibrary::CallActionReturnString(int action, const std::string& param) {
    bool free = !state_->AdvertShowing();
    switch (action) {
        case kBannerVisible:
            return state_->bannerVisible ? "Y" : "N";
        case kRewardedVideoReady:
        case kInterstitialReady:
            // The same two conditions that Handle tests before showing an advert, so a "1" here
            // means a request made right away will be accepted. kAdSdkReady below leaves out the
            // second one and stays "1" while an advert is up.
            return AdvertsReady() && free ? "1" : "0";
        case kAdSdkReady:
            return AdvertsReady() ? "1" : "0";
        case kDeviceId:
        case kDeviceIdSecond:
            return NativePlatform::Device().DeviceUniqueIdentifier();
        case kOsFullName:
            return NativePlatform::Device().OperatingSystem();
        case kDeviceType:
            return DeviceTypeText(NativePlatform::Device().DeviceType());
        case kChannelName:
            return options_.channelName;
        case kBridgeVersion:
            return "Y";
        case kReviewConfig:
            return R"({"ifButtShow":false,"buttCloseCountdown":3})";
        default:
            Debug::Log("Desktop native: no answer for action " + std::to_string(action) + " (" + param + ")");
            return {};
    }
}

DesktopNativeLibrary::Overlay DesktopNativeLibrary::CurrentOverlay() const {
    // With no advert showing the result is a default Overlay: kind None, zero seconds and an empty
    // title.
    if (!state_->AdvertShowing()) return {};
    Overlay shown{state_->kind, 0, TitleOf(state_->kind)};
    // If the object has no DesktopPanel component, the seconds stay at the 0 set above.
    if (auto* panel = state_->advert->GetComponent<DesktopPanel>()) shown.secondsLeft = panel->secondsLeft;
    return shown;
}

bool DesktopNativeLibrary::IsQuitQuestionShown() const {
    return static_cast<bool>(state_->quit);
}

bool DesktopNativeLibrary::IsBannerVisible() const {
    return state_->bannerVisible;
}

bool DesktopNativeLibrary::AdvertsReady() const {
    // The limit is inclusive: with the default of 2.0, adverts are refused at 1.9 seconds and
    // allowed at 2.0.
    return Time::RealtimeSinceStartup() >= options_.advertsReadyAfter;
}

// Expects Handle to have checked that adverts are ready and none is showing; it would otherwise
// overwrite the Ref to the panel already up. The tag is kept by the callback so that the closing
// reply carries the same one as the start.
void DesktopNativeLibrary::ShowInterstitial(int tag) {
    // A copy, because the callback must not depend on this object's options still existing.
    const std::string network = options_.adNetwork;
    std::weak_ptr<State> weak = state_;
    // Raised before the callback is built, so the callback captures the number of this showing and
    // any older one stops matching.
    const int id = ++state_->overlayId;
    // One callback serves both the close button and the end of the countdown, since an
    // interstitial ends the same way in either case. EndAdvert runs before the reply, so the game
    // can ask for another advert as soon as it hears of the close.
    auto close = [weak, id, tag, network] {
        auto state = weak.lock();
        if (state && state->EndAdvert(id))
            NativeReplies::Send(NativeReplies::Join(tag, network, kInterstitialClosed));
    };
    DesktopPanels::Advert advert;
    advert.title = TitleOf(OverlayKind::Interstitial);
    advert.note = "A phone shows an advert here.";
    advert.countdownFormat = "Closes in {0} s";
    advert.seconds = options_.interstitialSeconds;
    advert.onClose = close;
    advert.onTimeUp = close;
    state_->kind = OverlayKind::Interstitial;
    state_->advert = DesktopPanels::ShowAdvert(advert);
    NativeReplies::Send(NativeReplies::Join(tag, network, kInterstitialStarted));
}

// Has the same precondition as ShowInterstitial, but needs two callbacks because the way it ends
// decides the reward. The request's tag is not used: the first field of the replies is 1 for a
// video watched to its end and 0 otherwise.
void DesktopNativeLibrary::ShowRewardedVideo(const std::string& lockKey) {
    const std::string network = options_.adNetwork;
    std::weak_ptr<State> weak = state_;
    const int id = ++state_->overlayId;
    DesktopPanels::Advert advert;
    advert.title = TitleOf(OverlayKind::RewardedVideo);
    // What the reward is for is the game's own word, not one to show a player; the log keeps it.
    Debug::Log("Desktop native: rewarded video for " + lockKey);
    advert.note = "Watch it to the end for the reward.";
    advert.countdownFormat = "Reward in {0} s";
    advert.seconds = options_.rewardedVideoSeconds;
    // Closed before its end: no reward.
    advert.onClose = [weak, id, network] {
        auto state = weak.lock();
        if (state && state->EndAdvert(id))
            NativeReplies::Send(NativeReplies::Join(0, network, kRewardedClosed));
    };
    // Watched to its end: the reward, then the close.
    advert.onTimeUp = [weak, id, network] {
        auto state = weak.lock();
        // Whichever callback comes first ends the showing, so a close and a time-up for the same
        // video can never both send replies.
        if (!state || !state->EndAdvert(id)) return;
        NativeReplies::Send(NativeReplies::Join(1, network, kRewardEarned), 1);
        NativeReplies::Send(NativeReplies::Join(1, network, kRewardedClosed), 2);
    };
    state_->kind = OverlayKind::RewardedVideo;
    state_->advert = DesktopPanels::ShowAdvert(advert);
    NativeReplies::Send(NativeReplies::Join(0, network, kRewardedStarted));
}

// Works as a toggle and sends nothing by itself. Only a yes produces a reply, with the tag of the
// press that opened the question.
void DesktopNativeLibrary::AskToQuit(int tag) {
    // An advert on screen keeps the key to itself, as a phone's advert does.
    if (state_->AdvertShowing()) return;
    // Pressed again while asked: the question goes, as a phone's dialog does.
    if (GameObject* open = state_->quit.Get()) {
        DesktopPanels::Close(open);
        state_->quit.Reset();
        return;
    }
    std::weak_ptr<State> weak = state_;
    // Returns true just for the call that actually took the question away, so a repeated yes
    // cannot send the reply twice.
    auto dismiss = [weak] {
        auto state = weak.lock();
        if (!state || !state->quit) return false;
        DesktopPanels::Close(state->quit.Get());
        state->quit.Reset();
        return true;
    };
    state_->quit = DesktopPanels::ShowQuitQuestion(
        [dismiss, tag] {
            // The network field is empty, as no advert is involved.
            if (dismiss()) NativeReplies::Send(NativeReplies::Join(tag, "", kBackKey));
        },
        [dismiss] { dismiss(); });
}

// Carries out actions from both entry points; those that came without a tag arrive with 0, and
// their replies carry that 0.
void DesktopNativeLibrary::Handle(int action, int tag, const std::string& param) {
    const std::string& network = options_.adNetwork;
    switch (action) {
        case kOpenUrl: {
            // "|||1" asks for an in-app browser; the desktop has only the system's.
            std::string url = param;
            // "page|||1" has 8 characters and is cut to "page". The length test comes first
            // because size() - 4 would wrap around on a shorter string.
            if (url.size() >= 4 && url.compare(url.size() - 4, 4, "|||1") == 0) url.resize(url.size() - 4);
            UrlOpener::Open(url);
            break;
        }
        case kMessageBox:
            Debug::Log("Desktop native: message box: " + param);
            break;
        case kSharePhoto:
            Debug::Log("Desktop native: share: " + param);
            break;
        case kRatingDialog:
        case kRatingPrompt:
            Debug::Log("Desktop native: rating dialog: " + param);
            break;
        case kShowBanner:
            // The banner is only a flag here, with nothing drawn. A reply goes out only when the
            // flag changes, so showing it twice reports once.
            if (!state_->bannerVisible) {
                state_->bannerVisible = true;
                NativeReplies::Send(NativeReplies::Join(tag, network, kBannerShown));
            }
            break;
        case kHideBanner:
        // Hiding and removing are the same on the desktop, and either is silent when no banner is
        // visible.
        case kRemoveBanner:
            if (state_->bannerVisible) {
                state_->bannerVisible = false;
                NativeReplies::Send(NativeReplies::Join(tag, network, kBannerHidden));
            }
            break;
        case kBackKey:
            // A phone asks the player first; the answer yes is the reply.
            AskToQuit(tag);
            break;
        case kShowInterstitial:
            // A request made too early or over another advert is answered at once with a failure,
            // and the advert on screen is left alone.
            if (!AdvertsReady() || state_->AdvertShowing()) {
                NativeReplies::Send(NativeReplies::Join(tag, network, kInterstitialFailed));
                break;
            }
            ShowInterstitial(tag);
            break;
        case kShowRewardedVideo:
            if (!AdvertsReady() || state_->AdvertShowing()) {
                // Closed at once without a reward, so the game is never left waiting.
                NativeReplies::Send(NativeReplies::Join(0, network, kRewardedClosed));
                break;
            }
            ShowRewardedVideo(param);
            break;
        case kClearReminders:
            Debug::Log("Desktop native: reminders cleared");
            break;
        case kAddReminder:
            Debug::Log("Desktop native: reminder scheduled: " + param);
            break;
        case kRegisterNotifications:
            Debug::Log("Desktop native: notifications allowed");
            break;
        case kHaptic:
            Debug::Log("Desktop native: haptic feedback " + param);
            break;
        case kDeliverPurchases:  // nothing was paid on the desktop
        case kFeedListShow:
        // Listed so that they stay out of the default branch and its log line.
        case kFeedListHide:
            break;
        // An unknown action leaves a log line but sends no reply.
        default:
            Debug::Log("Desktop native: action " + std::to_string(action) + " (" + param +
                       ") does nothing here");
            break;
    }
}

}  // namespace engine
