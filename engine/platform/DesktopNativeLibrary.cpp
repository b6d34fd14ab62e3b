#include "engine/platform/DesktopNativeLibrary.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/platform/NativePlatform.h"
#include "engine/platform/NativeReplies.h"
#include "engine/platform/UrlOpener.h"

namespace engine {
namespace {
// The requests and replies of the phone's native library that the desktop acts on.
enum Code : int {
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

struct DesktopNativeLibrary::State {
    Overlay overlay;  // secondsLeft holds the length it was shown with
    double overlayStart = 0;
    int overlayId = 0;  // which showing the running timer belongs to
    bool bannerVisible = false;
};

DesktopNativeLibrary::DesktopNativeLibrary() : DesktopNativeLibrary(Options{}) {}

DesktopNativeLibrary::DesktopNativeLibrary(Options options)
    : options_(std::move(options)), state_(std::make_shared<State>()) {}

void DesktopNativeLibrary::CallAction(int action, const std::string& param) {
    Handle(action, 0, param);
}

void DesktopNativeLibrary::CallActionWithTag(int action, int tag, const std::string& param) {
    Handle(action, tag, param);
}

std::string DesktopNativeLibrary::CallActionReturnString(int action, const std::string& param) {
    bool free = state_->overlay.kind == OverlayKind::None;
    switch (action) {
        case kBannerVisible:
            return state_->bannerVisible ? "Y" : "N";
        case kRewardedVideoReady:
        case kInterstitialReady:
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
    Overlay shown = state_->overlay;
    if (shown.kind != OverlayKind::None) {
        double left = shown.secondsLeft - (Time::RealtimeSinceStartup() - state_->overlayStart);
        shown.secondsLeft = left > 0 ? static_cast<float>(left) : 0.0f;
    }
    return shown;
}

bool DesktopNativeLibrary::IsBannerVisible() const {
    return state_->bannerVisible;
}

bool DesktopNativeLibrary::AdvertsReady() const {
    return Time::RealtimeSinceStartup() >= options_.advertsReadyAfter;
}

void DesktopNativeLibrary::ShowOverlay(OverlayKind kind, float seconds, const std::string& title) {
    state_->overlay = {kind, seconds, title};
    state_->overlayStart = Time::RealtimeSinceStartup();
    ++state_->overlayId;
}

void DesktopNativeLibrary::Handle(int action, int tag, const std::string& param) {
    std::weak_ptr<State> weak = state_;
    const std::string& network = options_.adNetwork;
    switch (action) {
        case kOpenUrl: {
            // "|||1" asks for an in-app browser; the desktop has only the system's.
            std::string url = param;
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
            if (!state_->bannerVisible) {
                state_->bannerVisible = true;
                NativeReplies::Send(NativeReplies::Join(tag, network, kBannerShown));
            }
            break;
        case kHideBanner:
        case kRemoveBanner:
            if (state_->bannerVisible) {
                state_->bannerVisible = false;
                NativeReplies::Send(NativeReplies::Join(tag, network, kBannerHidden));
            }
            break;
        case kBackKey:
            // A phone asks the player first; the desktop has no dialog and takes the key as confirmed.
            NativeReplies::Send(NativeReplies::Join(tag, "", kBackKey));
            break;
        case kShowInterstitial: {
            if (!AdvertsReady() || state_->overlay.kind != OverlayKind::None) {
                NativeReplies::Send(NativeReplies::Join(tag, network, kInterstitialFailed));
                break;
            }
            ShowOverlay(OverlayKind::Interstitial, options_.interstitialSeconds, "Advert");
            int id = state_->overlayId;
            NativeReplies::Send(NativeReplies::Join(tag, network, kInterstitialStarted));
            NativeReplies::AfterRealSeconds(options_.interstitialSeconds, [weak, id, tag, network] {
                auto state = weak.lock();
                if (!state || state->overlayId != id) return;
                state->overlay = {};
                NativeReplies::Send(NativeReplies::Join(tag, network, kInterstitialClosed));
            });
            break;
        }
        case kShowRewardedVideo: {
            if (!AdvertsReady() || state_->overlay.kind != OverlayKind::None) {
                // Closed at once without a reward, so the game is never left waiting.
                NativeReplies::Send(NativeReplies::Join(0, network, kRewardedClosed));
                break;
            }
            ShowOverlay(OverlayKind::RewardedVideo, options_.rewardedVideoSeconds,
                        "Rewarded video: " + param);
            int id = state_->overlayId;
            NativeReplies::Send(NativeReplies::Join(0, network, kRewardedStarted));
            NativeReplies::AfterRealSeconds(options_.rewardedVideoSeconds, [weak, id, network] {
                auto state = weak.lock();
                if (!state || state->overlayId != id) return;
                state->overlay = {};
                NativeReplies::Send(NativeReplies::Join(1, network, kRewardEarned), 1);
                NativeReplies::Send(NativeReplies::Join(1, network, kRewardedClosed), 2);
            });
            break;
        }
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
        case kFeedListHide:
            break;
        default:
            Debug::Log("Desktop native: action " + std::to_string(action) + " (" + param +
                       ") does nothing here");
            break;
    }
}

}  // namespace engine
