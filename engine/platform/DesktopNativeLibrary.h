#pragma once
// The native library on the desktop: it behaves like a phone that is online. Adverts are ready a moment
// after start; an interstitial or a rewarded video is a full-screen placeholder panel of our own with a
// countdown and a close button (DesktopPanels.h), and the back key asks whether to quit; each answers with
// the replies a phone sends. Device facts come from NativePlatform::Device(); reminders, haptics, sharing
// and rating are written to the log; links go to the desktop's opener.
#include <memory>
#include <string>

#include "engine/platform/NativeLibrary.h"

namespace engine {

class DesktopNativeLibrary : public NativeLibrary {
public:
    struct Options {
        float advertsReadyAfter = 2.0f;  // real seconds since start-up
        float interstitialSeconds = 3.0f;
        float rewardedVideoSeconds = 5.0f;
        std::string channelName = "GOOGLE_PLAY";
        std::string adNetwork = "desktop";
    };

    enum class OverlayKind { None = 0, Interstitial = 1, RewardedVideo = 2 };
    struct Overlay {
        OverlayKind kind = OverlayKind::None;
        float secondsLeft = 0;
        std::string title;  // the panel's title
    };

    DesktopNativeLibrary();
    explicit DesktopNativeLibrary(Options options);
    // Takes its panels off the screen.
    ~DesktopNativeLibrary() override;
    DesktopNativeLibrary(const DesktopNativeLibrary&) = delete;
    DesktopNativeLibrary& operator=(const DesktopNativeLibrary&) = delete;

    void CallAction(int action, const std::string& param) override;
    void CallActionWithTag(int action, int tag, const std::string& param) override;
    std::string CallActionReturnString(int action, const std::string& param) override;

    // The advert on screen, with the seconds its countdown has left.
    Overlay CurrentOverlay() const;
    bool IsQuitQuestionShown() const;
    bool IsBannerVisible() const;

private:
    struct State;
    void Handle(int action, int tag, const std::string& param);
    bool AdvertsReady() const;
    void ShowInterstitial(int tag);
    void ShowRewardedVideo(const std::string& lockKey);
    void AskToQuit(int tag);

    Options options_;
    std::shared_ptr<State> state_;
};

}  // namespace engine
