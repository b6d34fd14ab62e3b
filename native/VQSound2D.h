#pragma once
// The game's sound manager: background music on one looping source, and effects on voices (sources on
// the manager's own object), two of which are kept for reuse while further ones are made on demand and
// swept once silent. It also owns the application's listener and three persistent mute switches. The
// interface is static and acts on the one registered manager, a component of the application root.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/SoundBaseInfo.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Ease.h"

// One voice: a source of the manager and the sound it plays now.
struct PlayingEffectInfo {
    engine::Ref<engine::AudioSource> Source;
    float StartTime = 0;  // real seconds since start-up when the current sound started on it
    bool IsInPool = false;
    int KeyEffectId = 0;
    bool IsPause = false;
    ARDEO::SoundBaseInfo SoundInfo;
};

class VQSound2D : public engine::MonoBehaviour {
    ENGINE_COMPONENT(VQSound2D)

    static constexpr int EFFECT_SOURCE_POOL_SIZE = 2;
    static constexpr float EFFECT_MIN_PLAY_TIME = 0.1f;

    // Clips come from built-in resources when set, else through the asset-bundle library.
    static inline bool isLoadFromResources = false;
    static inline engine::Event<bool> OnMuteCallback;
    // Raised when a clip's audio data may be freed: no source of the run still plays it. The engine's
    // clips keep no separate sample data yet, so a backend that decodes them listens here.
    static inline engine::Event<std::shared_ptr<engine::AudioClip>> OnReleaseAudioData;

    // The asset-bundle library's clip loads by path (its blocking load and its non-blocking one). Until
    // it installs them, clips come from built-in resources, as that library answers while bundles are off.
    using ClipLoader = std::function<std::shared_ptr<engine::AudioClip>(const std::string& path)>;
    static void SetBundleClipLoaders(ClipLoader load, ClipLoader tryLoad);

    // Effects by description: variants, exclusion, stop list and the key table. -1 when nothing plays
    // or it was a one-shot. An index within the variants picks one; -1 lets the play mode choose.
    static int PlaySoundEffect(const ARDEO::SoundBaseInfo& st, int index = -1);
    static int PlaySoundEffect(const ARDEO::SoundBaseInfo& st, bool bOneShot, int index);
    // A bool would quietly become a variant index.
    static int PlaySoundEffect(const ARDEO::SoundBaseInfo& st, bool bOneShot) = delete;
    static int PlaySoundEffectOneShot(const ARDEO::SoundBaseInfo& st);
    // The same rules, loading the clip over frames; start it on a component.
    static engine::Routine PlaySoundEffectAsync(ARDEO::SoundBaseInfo st, int index = -1);

    // By sound key, through the key table.
    static bool IsPlaySoundEffect(const std::string& key);
    static void StopSoundEffect(const std::string& key);
    static void PauseEffect(const std::string& key);
    static void ResumeEffect(const std::string& key);
    static std::optional<PlayingEffectInfo> GetAudioInfo(const std::string& key);

    // Effects by clip: no variants, no exclusion, no key table.
    static int PlayEffect(std::shared_ptr<engine::AudioClip> clip, const ARDEO::SoundBaseInfo& st);
    // Without a description: full volume, no delay, no fade, no loop.
    static int PlayEffect(std::shared_ptr<engine::AudioClip> clip);
    static int PlayEffect(const std::string& clipName, const ARDEO::SoundBaseInfo& st);
    // Mixed over the background source: no id, scaled by the music's volume and mute, never stopped.
    static void PlayEffectOneShot(std::shared_ptr<engine::AudioClip> clip, const ARDEO::SoundBaseInfo& st);
    static void PlayEffectOneShot(const std::string& clipName, const ARDEO::SoundBaseInfo& st);

    // Effects by id.
    static void StopEffect(int effectId, bool IsImmediate);
    static void StopSoundEffect(int soundId);
    static void StopAllEffect(bool isImmediate);
    static bool IsPlaying(int effectId);
    static bool IsPlaySoundEffect(int soundId);
    static void PauseEffect(int effectId);
    static void ResumeEffect(int effectId);
    static std::optional<PlayingEffectInfo> FindEffect(int effectId);
    static std::optional<PlayingEffectInfo> QueryEffect(int effectId);

    // Background music.
    static void PlayBackground(const ARDEO::SoundBaseInfo& st);
    static void PlayBackgroundMusic(const std::string& name, const ARDEO::SoundBaseInfo& st);
    static void PlayBackgroundMusic(std::shared_ptr<engine::AudioClip> clip, const ARDEO::SoundBaseInfo& st);
    static engine::Routine PlayBackgroundAsync(ARDEO::SoundBaseInfo st);
    // From the beginning of the clip it holds.
    static void PlayBackgroundMusic();
    static void StopBackgroundMusic();
    static void PauseBackgroundMusic();
    static void ResumeBackgroundMusic();
    static void FadePauseBackgroundMusic(float fadeTime);
    static void FadeResumeBackgroundMusic(float fadeTime);
    static void SetBackgroundMusicVolume(float volume);
    // A lower volume, or a low-pass muffling of the music; RemoveBackgroundFade undoes it.
    static void SetBackgroundFade(bool isUseVolume, float volume, float frequency);
    static void RemoveBackgroundFade();

    // Persistent switches in the preference store.
    static bool Mute();
    static void SetMute(bool mute);
    static bool MuteSoundEffect();
    static void SetMuteSoundEffect(bool mute);
    static bool MuteBackground();
    static void SetMuteBackground(bool mute);

    static void CreateListener();
    static void RemoveListener();

    // Language folder first, then the common folder.
    static std::shared_ptr<engine::AudioClip> LoadClip(const std::string& name);
    static std::shared_ptr<engine::AudioClip> TryLoadClip(const std::string& name);
    static engine::Routine LoadClip(std::string name,
                                    std::function<void(std::shared_ptr<engine::AudioClip>)> onLoaded);

    // Positional sounds on any object; no switch and no voice record apply.
    static void PlaySoundEffect3D(engine::GameObject* go, const ARDEO::SoundBaseInfo& st, float minDistance,
                                  float maxDistance, int sourceIndex);
    static void StopSoundEffect3D(engine::GameObject* go, int sourceIndex);

    static engine::Ease GetEase(int curveId);
    static engine::Ease GetFadeInEaseCurve(const ARDEO::SoundBaseInfo& st) {
        return GetEase(st.FadeInCurveId);
    }
    static engine::Ease GetFadeOutEaseCurve(const ARDEO::SoundBaseInfo& st) {
        return GetEase(st.FadeOutCurveId);
    }

    // The registered manager, or null.
    static VQSound2D* Instance() { return s_instance.Get(); }
    // The music source of the registered manager, or null.
    static engine::AudioSource* BackgroundSource();
    // The voices of the registered manager, in table order.
    static std::vector<PlayingEffectInfo> Voices();

    // A new engine run in the same process (tests) starts without manager and with empty class state.
    static void ResetStatics();

    void Awake() override;
    void Start() override;

    // Instance steps behind the static calls.
    void InitListener();
    void DeleteListener();
    int PlayNewEffect(std::shared_ptr<engine::AudioClip> clip, const ARDEO::SoundBaseInfo* st);
    void DoStopEffect(int effectId, bool isImmediate);
    void CheckEffectSources();

private:
    engine::Routine SweepEverySecond();
    void DoPlayBackground(std::shared_ptr<engine::AudioClip> clip, const ARDEO::SoundBaseInfo& st);
    // Drops the music's running fades, so that a stop or pause still fading cannot act on what plays next.
    void KillBackgroundFades();
    // Lets the old clip of a source go; its data is released only when no source still plays it.
    static void ReleaseClip(engine::AudioSource* holder, const std::shared_ptr<engine::AudioClip>& incoming);
    static std::shared_ptr<engine::AudioClip> LoadAt(const std::string& path);
    static const std::string& LocalizationAudioPath();
    // The variant chosen for a description, or nullopt (logged) when it may not start; runs the stop list.
    static std::optional<std::string> PrepareSoundEffect(const ARDEO::SoundBaseInfo& st, int index);
    static int FinishSoundEffect(const ARDEO::SoundBaseInfo& st, std::shared_ptr<engine::AudioClip> clip,
                                 const std::string& name, bool bOneShot);

    engine::Ref<engine::AudioListener> listener;
    engine::Ref<engine::AudioSource> background;
    engine::Ref<engine::AudioLowPassFilter> lowPass;
    int m_lastEffectId = 1024;
    std::map<int, PlayingEffectInfo> m_allEffectDict;
    float currentVolume = 0;
    // Set while the volume form of SetBackgroundFade is in force, so a removal restores only that.
    bool hasVolumeFade = false;

    static inline const std::string pathPrefix = "Audio/";
    static inline std::optional<std::string> s_localization_audio_path;
    static inline engine::Ref<VQSound2D> s_instance;
    static inline std::map<std::string, int> s_soundIds;
    static inline std::map<std::string, int> s_soundOrderIds;
    static inline std::string s_lastPlayingBgMusicName;
    static inline std::optional<ARDEO::SoundBaseInfo> s_lastPlayingBgInfo;
    static inline std::optional<bool> muteSoundEffect;
    static inline std::optional<bool> muteBackground;
    static inline ClipLoader s_bundleLoad;
    static inline ClipLoader s_bundleTryLoad;
};
