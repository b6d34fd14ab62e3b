#pragma once
// Shared services of the game: texts in the build's language, sound effects and music by sound key, a few
// shortcuts to the native bridge, two scene operations, and the edition and channel switches the screens
// consult.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace engine {
class MeshRenderer;
}
class SoundTemplate;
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

    // Sound effects by sound key ("SFX:right"), played from the sound table's row. Each play picks one of
    // the row's clip names at random and loads it from the language folder, else the common folder.
    // -1 when nothing plays (effects switched off, unknown key, excluded, no clip) and for one-shots.
    static int PlaySoundEffect(const std::string& soundKey);
    // The row's own delay, loop and volume are replaced by the arguments; a null row is looked up.
    static int PlaySoundEffect(const std::string& soundKey, float delay, bool isLoop, float volume,
                               bool bOneShot, const SoundTemplate* st);
    // Mixed over the music: no id, so it cannot be stopped.
    static void PlaySoundEffectOneShot(const std::string& soundKey);
    // By key: the effect last started under it, if any.
    static void StopSoundEffect(const std::string& soundKey);
    static void StopSoundEffect(int soundId);
    static bool IsPlaySoundEffect(const std::string& soundKey);
    static bool IsPlaySoundEffect(int soundId);
    static void PauseEffect(const std::string& soundKey);
    static void PauseEffect(int soundId);
    static void ResumeEffect(const std::string& soundKey);
    static void ResumeEffect(int soundId);
    // A table key's row as background music, when music is switched on.
    static void PlayBackground(const std::string& key);

    // The effect last started under each sound key; replaced, never removed.
    static inline std::map<std::string, int32_t> s_soundIds;
    static inline const std::string s_default_audio_path = "Audio/";
    // "Audio/<language name>/", worked out on the first effect played.
    static inline std::optional<std::string> s_localization_audio_path;
    // A new engine run in the same process (tests) starts with no effect ids and no language folder.
    static void ResetSoundStatics();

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
