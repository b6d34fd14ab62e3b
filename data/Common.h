#pragma once
// Shared services of the game: texts in the build's language, a few shortcuts to the native bridge, two
// scene operations, and the edition and channel switches the screens consult.
#include <string>

namespace engine {
class MeshRenderer;
}
class StringsTemplate;

class Common {
public:
    Common() = delete;

    enum class AdsPosition { Top = 0, Bottom = 1 };

    // The banner position last asked for.
    static inline AdsPosition s_lastAdPos = AdsPosition::Bottom;

    // Texts. A key without a row gives ""; an empty translation gives the English text.
    static std::string GetString(const std::string& key);
    // The same for a given language code (Define::Nationa's form: "english", "chinesetraditional").
    static std::string GetString(const std::string& key, const std::string& nationa);
    // The text column a language code reads; every code without its own column reads text_en.
    using TextColumn = std::string StringsTemplate::*;
    static TextColumn LanguageColumn(const std::string& nationa);

    // Native shortcuts.
    static bool IsMaxSDKInitialized();
    static void ShowInterstitial();
    static void ShowBanner(AdsPosition adPos);
    static AdsPosition GetAdsLastPos() { return s_lastAdPos; }
    static void PlayUIImpactFeedback(int type);
    // Each asks the native side once per install; true when it asked now.
    static bool ShowFirstTimeRate();
    static bool ShowNotification();

    // Scene operations.
    static bool IsPointerOverUiElement();
    static void SetMeshLayer(engine::MeshRenderer* renderer, int layer);
    // The image the share buttons send.
    static std::string GetShareIconPath();
    // The app's page in the phone's store, for the rating dialog and shared posts.
    static std::string AppStoreLink();

    // Edition switches, fixed for this build.
    static constexpr bool IsAuditPackage() { return false; }
    static constexpr bool IsIapDisabled() { return true; }
    static constexpr bool IsDomesticAdPackage() { return true; }
    static constexpr bool IsAppStore_CN() { return false; }
    static constexpr bool IsAdsRemoved() { return false; }
    // Channel switches: the native side is asked for the channel name at every call.
    static bool IsVarrowVersion();
    static bool IsFeyrinVersion();
    static bool IsVarrowChannel(const std::string& channelName);
    static bool IsFeyrinChannel(const std::string& channelName);
};
