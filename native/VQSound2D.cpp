/*
 * Plays sound effects, background music and positional sounds described by SoundBaseInfo. An
 * effect goes from variant choice and mutual-exclusion checks through clip loading to a voice: an
 * AudioSource on the manager's object, kept in m_allEffectDict under a fresh id. Static entry
 * points work through s_instance, set in Awake; without it effects and music do nothing. Statics
 * map sound keys to their latest ids and remember the current music. Fades are tweens targeted at
 * their source, so they can be killed before the source gets new work. Voices are reused when
 * idle, and a one-second sweep destroys surplus ones.
 */
#include "native/VQSound2D.h"

#include "base/SettingReader.h"
#include "base/SystemLanguage.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/data/Random.h"
#include "engine/data/TextSplit.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweens.h"

using ARDEO::SoundBaseInfo;
using engine::AudioClip;
using engine::AudioSource;
using engine::Debug;
using engine::Tweens;

namespace {

// Preference keys of the three switches, stored as 1 for on and 0 for off. Changing a key loses
// the setting players have already saved.
const char* const kMuteKey = "isSound2DMute";
const char* const kMuteEffectKey = "isSound2DMuteSoundEffect";
const char* const kMuteBackgroundKey = "isSound2DMuteBackground";
const char* const kNotFound = "VQSound2D: not found audio clip ";

float Now() {
    return static_cast<float>(engine::Time::RealtimeSinceStartup());
}

// Saves at once, so a switch is kept even if the app ends soon afterwards.
void StoreSwitch(const char* key, bool on) {
    engine::PlayerPrefs::SetInt(key, on ? 1 : 0);
    engine::PlayerPrefs::Save();
}

const char* LoadStateName(engine::AudioDataLoadState state) {
    switch (state) {
        case engine::AudioDataLoadState::Unloaded:
            return "Unloaded";
        case engine::AudioDataLoadState::Loading:
            return "Loading";
        case engine::AudioDataLoadState::Loaded:
            return "Loaded";
        case engine::AudioDataLoadState::Failed:
            return "Failed";
    }
    return "Unknown";
}

// Starts from whatever volume the source has when the tween reads it. The source is also the
// tween's target, which is how Tweens::Kill(source) finds the fade later.
engine::Tween FadeVolume(AudioSource* source, float to, float duration, engine::Ease ease) {
    return Tweens::To([source] { return source->volume; }, [source](float v) { source->volume = v; }, to,
                      duration)
        .SetEase(ease)
        .SetTarget(source);
}

}  // namespace

// Both loaders may be null; clips then come from the resources.
void VQSound2D::SetBundleClipLoaders(ClipLoader load, ClipLoader tryLoad) {
    s_bundleLoad = std::move(load);
    s_bundleTryLoad = std::move(tryLoad);
}

// ---- effects by description ----

int VQSound2D::PlaySoundEffect(const SoundBaseInfo& st, int index) {
    return PlaySoundEffect(st, false, index);
}

// Returns -1 even when the sound plays, because a one-shot has no voice and so no id. The -1
// passed on as index leaves the variant to the play mode.
int VQSound2D::PlaySoundEffectOneShot(const SoundBaseInfo& st) {
    return PlaySoundEffect(st, true, -1);
}

// Gives the new voice's id, or -1 when nothing was started or the sound is a one-shot.
int VQSound2D::PlaySoundEffect(const SoundBaseInfo& st, bool bOneShot, int index) {
    if (!s_instance) return -1;
    std::optional<std::string> name = PrepareSoundEffect(st, index);
    if (!name) return -1;
    return FinishSoundEffect(st, LoadClip(*name), *name, bOneShot);
}

// Takes the description by value because the routine can outlive the caller's object. The
// exclusion checks and stops happen before the wait, so sounds this one replaces fall silent
// before its clip is ready.
engine::Routine VQSound2D::PlaySoundEffectAsync(SoundBaseInfo st, int index) {
    if (!s_instance) co_return;
    std::optional<std::string> name = PrepareSoundEffect(st, index);
    if (!name) co_return;
    std::shared_ptr<AudioClip> clip;
    co_await LoadClip(*name, [&clip](std::shared_ptr<AudioClip> loaded) { clip = std::move(loaded); });
    FinishSoundEffect(st, std::move(clip), *name, false);
}

// Picks one of the names separated by colons in st.Name, then applies the exclusion rules. Gives
// the name to load, or nothing when the sound must not play. A valid index wins over the play mode
// and is not remembered, so it does not disturb the order of later plays.
std::optional<std::string> VQSound2D::PrepareSoundEffect(const SoundBaseInfo& st, int index) {
    std::vector<std::string> names = engine::Split(st.Name, ':');
    int n = static_cast<int>(names.size());
    int chosen = 0;
    if (n == 1) {
        chosen = 0;
    } else if (index >= 0 && index < n) {
        chosen = index;
    } else {
        auto last = s_soundOrderIds.find(st.Key);
        bool remembered = last != s_soundOrderIds.end();
        if (st.PlayMode == "NoRepetitionRandom") {
            if (remembered && last->second >= 0 && last->second < n) {
                // Draws from one fewer value and steps over the last variant, so each other one is
                // equally likely. With four names and 1 played last, the draw is 0, 1 or 2, which
                // becomes 0, 2 or 3.
                chosen = engine::Random::Range(0, n - 1);
                if (chosen >= last->second) ++chosen;
            } else {
                chosen = engine::Random::Range(0, n);
            }
            s_soundOrderIds[st.Key] = chosen;
        } else if (st.PlayMode == "NormalRandom") {
            chosen = engine::Random::Range(0, n);
        } else {
            // Plays in turn from a random first variant. With three names, 2 is followed by (2 +
            // 1) % 3 = 0; the remainder also brings a number remembered from a longer list back
            // into range.
            chosen = remembered ? (last->second + 1) % n : engine::Random::Range(0, n);
            s_soundOrderIds[st.Key] = chosen;
        }
    }
    const std::string& name = names[static_cast<size_t>(chosen)];
    if (name.empty()) {
        Debug::LogWarning("没有指定的音效资源-播放失败:" + st.Key);
        return std::nullopt;
    }
    // One listed sound still playing is enough to refuse this one.
    if (!st.MutexSoundID.empty()) {
        for (const std::string& key : engine::Split(st.MutexSoundID, ',')) {
            if (IsPlaySoundEffect(key)) {
                Debug::Log("播放声音失败[被互斥掉了!]: " + st.Key);
                return std::nullopt;
            }
        }
    }
    // Comes after the checks that can refuse the sound, so a refused sound stops nothing.
    if (!st.MutexAndStopSoundID.empty())
        for (const std::string& key : engine::Split(st.MutexAndStopSoundID, ',')) StopSoundEffect(key);
    return name;
}

int VQSound2D::FinishSoundEffect(const SoundBaseInfo& st, std::shared_ptr<AudioClip> clip,
                                 const std::string& name, bool bOneShot) {
    if (!clip) {
        Debug::LogWarning("未找到  Audio Clip :" + LocalizationAudioPath() + name + " 和 " + pathPrefix +
                          name);
        return -1;
    }
    // A one-shot is not entered in s_soundIds, so stopping, pausing and exclusion by key do not
    // see it.
    if (bOneShot) {
        PlayEffectOneShot(std::move(clip), st);
        return -1;
    }
    int id = PlayEffect(std::move(clip), st);
    if (id == -1) return -1;
    // Only the latest id of a key is kept. When the same sound overlaps itself, the calls by key
    // reach the newest voice, and older ones can be reached only by their ids.
    s_soundIds[st.Key] = id;
    return id;
}

// ---- by sound key ----

bool VQSound2D::IsPlaySoundEffect(const std::string& key) {
    // The stored id may be out of date. That does no harm, since a reused voice gets a new id and
    // the old one no longer matches any entry.
    auto it = s_soundIds.find(key);
    return it != s_soundIds.end() && IsPlaying(it->second);
}

void VQSound2D::StopSoundEffect(const std::string& key) {
    auto it = s_soundIds.find(key);
    if (it != s_soundIds.end()) StopEffect(it->second, true);
}

void VQSound2D::PauseEffect(const std::string& key) {
    auto it = s_soundIds.find(key);
    if (it != s_soundIds.end()) PauseEffect(it->second);
}

void VQSound2D::ResumeEffect(const std::string& key) {
    auto it = s_soundIds.find(key);
    if (it != s_soundIds.end()) ResumeEffect(it->second);
}

// Gives a copy, so changing it does not change the voice.
std::optional<PlayingEffectInfo> VQSound2D::GetAudioInfo(const std::string& key) {
    auto it = s_soundIds.find(key);
    if (it == s_soundIds.end()) return std::nullopt;
    return FindEffect(it->second);
}

// ---- effects by clip ----

int VQSound2D::PlayEffect(std::shared_ptr<AudioClip> clip, const SoundBaseInfo& st) {
    // The effect switch is tested when a sound starts: a muted effect takes no voice and gives -1.
    VQSound2D* self = s_instance.Get();
    if (!self || MuteSoundEffect()) return -1;
    if (!clip) {
        Debug::LogWarning("VQSound2D: no audio clip to play for " + st.Key);
        return -1;
    }
    return self->PlayNewEffect(std::move(clip), &st);
}

int VQSound2D::PlayEffect(std::shared_ptr<AudioClip> clip) {
    VQSound2D* self = s_instance.Get();
    if (!self || MuteSoundEffect() || !clip) return -1;
    return self->PlayNewEffect(std::move(clip), nullptr);
}

int VQSound2D::PlayEffect(const std::string& clipName, const SoundBaseInfo& st) {
    std::shared_ptr<AudioClip> clip = LoadClip(clipName);
    if (!clip) {
        Debug::LogWarning(kNotFound + clipName);
        return -1;
    }
    return PlayEffect(std::move(clip), st);
}

void VQSound2D::PlayEffectOneShot(std::shared_ptr<AudioClip> clip, const SoundBaseInfo& st) {
    VQSound2D* self = s_instance.Get();
    if (!self || MuteSoundEffect() || !clip) return;
    // One-shots play on the music's source on top of its clip, so they need no voice of their own.
    // ReleaseClip has to look through the one-shots of each source for this reason.
    if (AudioSource* bg = self->background.Get()) bg->PlayOneShot(std::move(clip), st.Volume);
}

void VQSound2D::PlayEffectOneShot(const std::string& clipName, const SoundBaseInfo& st) {
    if (!s_instance || MuteSoundEffect()) return;
    std::shared_ptr<AudioClip> clip = LoadClip(clipName);
    if (!clip) {
        Debug::LogWarning(kNotFound + clipName);
        return;
    }
    PlayEffectOneShot(std::move(clip), st);
}

// ---- voices ----

int VQSound2D::PlayNewEffect(std::shared_ptr<AudioClip> clip, const SoundBaseInfo* st) {
    SoundBaseInfo info;
    if (st) {
        info = *st;
    } else {
        // A clip played without a description gets full volume; the other fields keep their
        // defaults.
        info.Volume = 1;
    }
    float now = Now();
    std::optional<PlayingEffectInfo> voice;
    for (auto it = m_allEffectDict.begin(); it != m_allEffectDict.end();) {
        AudioSource* source = it->second.Source.Get();
        if (!source) {  // removed from outside the manager
            it = m_allEffectDict.erase(it);
            continue;
        }
        // Idle means silent, not paused and older than EFFECT_MIN_PLAY_TIME. The age test protects
        // a voice that was started moments ago and does not report playing yet.
        if (!source->IsPlaying() && !it->second.IsPause &&
            now - it->second.StartTime > EFFECT_MIN_PLAY_TIME) {
            // Taken out of the map before reuse, because it goes back in under a new id; the old
            // id then finds nothing.
            voice = std::move(it->second);
            m_allEffectDict.erase(it);
            break;
        }
        ++it;
    }
    if (!voice) {
        voice.emplace();
        AudioSource* made = gameObject()->AddComponent<AudioSource>();
        made->playOnAwake = false;
        voice->Source = made;
        voice->IsPause = false;
        // The size is read before this voice is added, so it is pooled while fewer than
        // EFFECT_SOURCE_POOL_SIZE voices exist. With a pool of 10, the tenth voice sees 9 and is
        // kept for reuse, while the eleventh sees 10 and is destroyed once it has finished.
        voice->IsInPool = m_allEffectDict.size() < static_cast<size_t>(EFFECT_SOURCE_POOL_SIZE);
    }
    voice->SoundInfo = info;
    voice->StartTime = now;
    voice->KeyEffectId = ++m_lastEffectId;

    AudioSource* source = voice->Source.Get();
    // A fade of the sound this voice played before must not reach the new one.
    Tweens::Kill(source);
    source->loop = info.IsLoop;
    // Must run before the new clip is assigned, since it reads the outgoing clip from the source.
    ReleaseClip(source, clip);
    source->clip = std::move(clip);
    source->volume = 0;
    source->PlayDelayed(info.Delay);
    // The fade waits for the same delay as the playback; otherwise it would use up its time during
    // the silence and the sound would enter at full volume.
    FadeVolume(source, info.Volume, info.FadeInTime, GetFadeInEaseCurve(info)).SetDelay(info.Delay);

    // Read before the voice is moved into the map.
    int id = voice->KeyEffectId;
    m_allEffectDict.emplace(id, std::move(*voice));
    return id;
}

// Stops at once, or fades out and then calls itself again to stop at once. An unknown id is
// ignored, so stopping twice is harmless.
void VQSound2D::DoStopEffect(int effectId, bool isImmediate) {
    auto it = m_allEffectDict.find(effectId);
    if (it == m_allEffectDict.end()) return;
    PlayingEffectInfo& voice = it->second;
    // A voice still marked as paused would never count as idle and could not be reused.
    voice.IsPause = false;
    AudioSource* source = voice.Source.Get();
    if (!source) {
        m_allEffectDict.erase(it);
        return;
    }
    // Ends a fade-in still under way, which would otherwise pull the volume up against the
    // fade-out or act on a stopped source.
    Tweens::Kill(source);
    if (isImmediate) {
        source->Stop();
        source->clip = nullptr;
        // A pooled voice stays in the map, silent and without a clip, until PlayNewEffect takes
        // it. A surplus one goes together with its source.
        if (!voice.IsInPool) {
            engine::Object::Destroy(source);
            m_allEffectDict.erase(it);
        }
        return;
    }
    // The fade may outlast the manager, so the callback holds a Ref and checks it. It also carries
    // the id instead of the source: if the voice has been reused meanwhile, the lookup fails and
    // the new sound plays on.
    engine::Ref<VQSound2D> self = this;
    FadeVolume(source, 0, voice.SoundInfo.FadeOutTime, GetFadeOutEaseCurve(voice.SoundInfo))
        .OnComplete([self, effectId] {
            if (VQSound2D* manager = self.Get()) manager->DoStopEffect(effectId, true);
        });
}

// Destroys surplus voices that have finished by themselves; pooled ones stay. With fewer than
// three voices the sweep is skipped.
void VQSound2D::CheckEffectSources() {
    if (m_allEffectDict.size() < 3) return;
    float now = Now();
    // Ids are collected first because erasing inside the loop would invalidate its iterator.
    std::vector<int> gone;
    for (auto& [id, voice] : m_allEffectDict) {
        if (voice.IsInPool) continue;
        AudioSource* source = voice.Source.Get();
        if (!source) {
            gone.push_back(id);
        } else if (!source->IsPlaying() && !voice.IsPause && now - voice.StartTime > EFFECT_MIN_PLAY_TIME) {
            engine::Object::Destroy(source);
            gone.push_back(id);
        }
    }
    for (int id : gone) m_allEffectDict.erase(id);
}

engine::Routine VQSound2D::SweepEverySecond() {
    for (;;) {
        co_await engine::WaitForSeconds{1.0f};
        CheckEffectSources();
    }
}

// Announces through OnReleaseAudioData that the holder's clip is no longer in use, just before
// another replaces it. Nothing is announced when there was no clip or the same one is about to
// play again.
void VQSound2D::ReleaseClip(AudioSource* holder, const std::shared_ptr<AudioClip>& incoming) {
    std::shared_ptr<AudioClip> old = holder->clip;
    if (!old || old == incoming) return;
    // Another voice (or a one-shot) may still be playing the same clip; its data must stay.
    for (AudioSource* source : AudioSource::All()) {
        // Paused sources count as users, because they will need the data when they resume. An idle
        // source that merely still holds the clip does not.
        if (source != holder && source->clip == old && (source->IsPlaying() || source->IsPaused())) return;
        for (const AudioSource::OneShot& shot : source->OneShots())
            if (shot.clip == old) return;
    }
    OnReleaseAudioData.Invoke(old);
}

void VQSound2D::StopEffect(int effectId, bool IsImmediate) {
    // Negative ids are what the play calls return when no voice was started, so callers can pass
    // such a result on unchecked.
    if (effectId < 0) return;
    if (VQSound2D* self = s_instance.Get()) self->DoStopEffect(effectId, IsImmediate);
}

void VQSound2D::StopSoundEffect(int soundId) {
    StopEffect(soundId, true);
}

void VQSound2D::StopAllEffect(bool isImmediate) {
    VQSound2D* self = s_instance.Get();
    if (!self) return;
    // Works on a copy of the ids, since DoStopEffect can erase entries from the map.
    std::vector<int> ids;
    for (const auto& entry : self->m_allEffectDict) ids.push_back(entry.first);
    for (int id : ids) self->DoStopEffect(id, isImmediate);
}

// An unknown id, a missing manager and a source that has been removed all count as not playing.
bool VQSound2D::IsPlaying(int effectId) {
    VQSound2D* self = s_instance.Get();
    if (!self) return false;
    auto it = self->m_allEffectDict.find(effectId);
    if (it == self->m_allEffectDict.end()) return false;
    AudioSource* source = it->second.Source.Get();
    return source && source->IsPlaying();
}

bool VQSound2D::IsPlaySoundEffect(int soundId) {
    return IsPlaying(soundId);
}

void VQSound2D::PauseEffect(int effectId) {
    VQSound2D* self = s_instance.Get();
    if (!self) return;
    auto it = self->m_allEffectDict.find(effectId);
    if (it == self->m_allEffectDict.end()) return;
    if (AudioSource* source = it->second.Source.Get()) source->Pause();
    // The mark tells a paused voice from a finished one; without it the reuse search or the sweep
    // would take the silent voice.
    it->second.IsPause = true;
}

void VQSound2D::ResumeEffect(int effectId) {
    VQSound2D* self = s_instance.Get();
    if (!self) return;
    auto it = self->m_allEffectDict.find(effectId);
    if (it == self->m_allEffectDict.end()) return;
    if (AudioSource* source = it->second.Source.Get()) source->UnPause();
    it->second.IsPause = false;
}

std::optional<PlayingEffectInfo> VQSound2D::FindEffect(int effectId) {
    VQSound2D* self = s_instance.Get();
    if (!self) return std::nullopt;
    auto it = self->m_allEffectDict.find(effectId);
    if (it == self->m_allEffectDict.end()) return std::nullopt;
    return it->second;
}

std::optional<PlayingEffectInfo> VQSound2D::QueryEffect(int effectId) {
    return FindEffect(effectId);
}

// Copies of all entries, including pooled voices that are idle at the moment.
std::vector<PlayingEffectInfo> VQSound2D::Voices() {
    std::vector<PlayingEffectInfo> out;
    if (VQSound2D* self = s_instance.Get())
        for (const auto& entry : self->m_allEffectDict) out.push_back(entry.second);
    return out;
}

// ---- background music ----

engine::AudioSource* VQSound2D::BackgroundSource() {
    VQSound2D* self = s_instance.Get();
    return self ? self->background.Get() : nullptr;
}

// Picks one of the names at random, each equally likely; the play mode is not consulted for music.
void VQSound2D::PlayBackground(const SoundBaseInfo& st) {
    std::vector<std::string> names = engine::Split(st.Name, ':');
    PlayBackgroundMusic(names[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(names.size())))],
                        st);
}

void VQSound2D::PlayBackgroundMusic(const std::string& name, const SoundBaseInfo& st) {
    // Asking for the music that is already set lets it run on instead of starting it again. The
    // name holds until StopBackgroundMusic or another piece replaces it.
    if (name == s_lastPlayingBgMusicName) return;
    std::shared_ptr<AudioClip> clip = LoadClip(name);
    Debug::Log("PlayBackgroundMusic " + pathPrefix + name);
    if (!clip) {
        Debug::Log(kNotFound + name);
        return;
    }
    // Remembered only once the clip is there, so a failed load leaves the running music and its
    // fade settings as they were.
    s_lastPlayingBgMusicName = name;
    s_lastPlayingBgInfo = st;
    PlayBackgroundMusic(std::move(clip), st);
}

void VQSound2D::PlayBackgroundMusic(std::shared_ptr<AudioClip> clip, const SoundBaseInfo& st) {
    if (VQSound2D* self = s_instance.Get()) self->DoPlayBackground(std::move(clip), st);
}

// Same steps as the direct call, with a wait for the clip's data. The description is a copy
// because it is needed again after that wait.
engine::Routine VQSound2D::PlayBackgroundAsync(SoundBaseInfo st) {
    std::vector<std::string> names = engine::Split(st.Name, ':');
    std::string name = names[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(names.size())))];
    if (name == s_lastPlayingBgMusicName) co_return;
    std::shared_ptr<AudioClip> clip;
    co_await LoadClip(name, [&clip](std::shared_ptr<AudioClip> loaded) { clip = std::move(loaded); });
    Debug::Log("PlayBackgroundMusic " + pathPrefix + name);
    if (!clip) {
        Debug::Log(kNotFound + name);
        co_return;
    }
    s_lastPlayingBgMusicName = name;
    s_lastPlayingBgInfo = st;
    PlayBackgroundMusic(std::move(clip), st);
}

void VQSound2D::DoPlayBackground(std::shared_ptr<AudioClip> clip, const SoundBaseInfo& st) {
    AudioSource* bg = background.Get();
    if (!bg) return;
    // A fade-out left by StopBackgroundMusic would otherwise lower the new music and stop it at
    // its end.
    KillBackgroundFades();
    ReleaseClip(bg, clip);
    bg->clip = std::move(clip);
    bg->PlayDelayed(st.Delay);
    bg->volume = 0;
    FadeVolume(bg, st.Volume, st.FadeInTime, GetFadeInEaseCurve(st)).SetDelay(st.Delay);
    if (MuteBackground()) bg->mute = true;
}

void VQSound2D::KillBackgroundFades() {
    if (AudioSource* bg = background.Get()) Tweens::Kill(bg);
}

// Starts the clip already set on the source, after ending fades that could still change or stop
// it.
void VQSound2D::PlayBackgroundMusic() {
    VQSound2D* self = s_instance.Get();
    if (!self || !self->background) return;
    self->KillBackgroundFades();
    self->background->Play();
}

void VQSound2D::StopBackgroundMusic() {
    VQSound2D* self = s_instance.Get();
    if (!self || !s_lastPlayingBgInfo) return;
    // Copied because the remembered description is cleared next and its fade-out settings are
    // still needed. Clearing the name now, not at the end of the fade, lets the same piece be
    // requested again while it fades.
    SoundBaseInfo info = *s_lastPlayingBgInfo;
    s_lastPlayingBgMusicName = "";
    s_lastPlayingBgInfo.reset();
    AudioSource* bg = self->background.Get();
    if (!bg) return;
    FadeVolume(bg, 0, info.FadeOutTime, GetFadeOutEaseCurve(info)).OnComplete([bg] { bg->Stop(); });
}

void VQSound2D::PauseBackgroundMusic() {
    if (AudioSource* bg = BackgroundSource()) bg->Pause();
}

void VQSound2D::ResumeBackgroundMusic() {
    if (AudioSource* bg = BackgroundSource()) bg->UnPause();
}

// Fades to silence, pauses and then puts the old volume back while nothing is heard, so that the
// resume can read it as its target. From 0.8 the volume falls to 0, the source pauses, and the
// volume is 0.8 again. A fadeTime of 0 means the time in the music's description.
void VQSound2D::FadePauseBackgroundMusic(float fadeTime) {
    AudioSource* bg = BackgroundSource();
    if (!bg || !s_lastPlayingBgInfo) return;
    float before = bg->volume;
    float time = fadeTime == 0 ? s_lastPlayingBgInfo->FadeOutTime : fadeTime;
    FadeVolume(bg, 0, time, GetFadeOutEaseCurve(*s_lastPlayingBgInfo)).OnComplete([bg, before] {
        bg->Pause();
        bg->volume = before;
    });
}

void VQSound2D::FadeResumeBackgroundMusic(float fadeTime) {
    AudioSource* bg = BackgroundSource();
    if (!bg || !s_lastPlayingBgInfo) return;
    // The level the pause left on the source. It is read before the volume is set to 0 for the
    // fade-in; the other order would fade from 0 to 0.
    float target = bg->volume;
    bg->volume = 0;
    bg->UnPause();
    float time = fadeTime == 0 ? s_lastPlayingBgInfo->FadeInTime : fadeTime;
    FadeVolume(bg, target, time, GetFadeInEaseCurve(*s_lastPlayingBgInfo)).OnComplete([bg] {
        bg->UnPause();
    });
}

void VQSound2D::SetBackgroundMusicVolume(float volume) {
    if (AudioSource* bg = BackgroundSource()) bg->volume = volume;
}

// Pushes the music into the background in one of two ways: a lower volume, set at once, or a
// low-pass filter whose cutoff glides to 800. RemoveBackgroundFade undoes both.
void VQSound2D::SetBackgroundFade(bool isUseVolume, float volume, float frequency) {
    VQSound2D* self = s_instance.Get();
    AudioSource* bg = self ? self->background.Get() : nullptr;
    if (!bg) {
        Debug::LogWarning("SetBackgroundFade instance is null");
        return;
    }
    if (isUseVolume) {
        // A second lowering keeps the level from before the first, so the removal restores that one.
        if (!self->hasVolumeFade) self->currentVolume = bg->volume;
        self->hasVolumeFade = true;
        bg->volume = volume;
        return;
    }
    engine::AudioLowPassFilter* filter = bg->GetComponent<engine::AudioLowPassFilter>();
    // An existing filter is used again, so repeated calls do not stack filters on the object.
    if (!filter) filter = bg->gameObject()->AddComponent<engine::AudioLowPassFilter>();
    Tweens::To([filter] { return filter->cutoffFrequency; },
               [filter](float f) { filter->cutoffFrequency = f; }, 800.0f, 0.4f)
        .SetTarget(filter);
}

void VQSound2D::RemoveBackgroundFade() {
    VQSound2D* self = s_instance.Get();
    AudioSource* bg = self ? self->background.Get() : nullptr;
    if (!bg) {
        Debug::LogWarning("RemoveBackgroundFade instance is null");
        return;
    }
    // Only a volume lowering is undone: after a low-pass alone there is no level to go back to.
    if (self->hasVolumeFade) bg->volume = self->currentVolume;
    self->hasVolumeFade = false;
    if (engine::AudioLowPassFilter* filter = bg->GetComponent<engine::AudioLowPassFilter>()) {
        // The tween works on the filter through a plain pointer, so it has to end before the
        // filter is destroyed.
        Tweens::Kill(filter);
        engine::Object::Destroy(filter);
    }
}

// ---- switches and listener ----

bool VQSound2D::Mute() {
    return engine::PlayerPrefs::GetInt(kMuteKey, 0) == 1;
}

// Works on the listener's volume, so sounds go on silently and are heard again at their current
// position. Subscribers are told last, when the new state is stored and in effect.
void VQSound2D::SetMute(bool mute) {
    StoreSwitch(kMuteKey, mute);
    engine::AudioListener::SetVolume(mute ? 0.0f : 1.0f);
    OnMuteCallback.Invoke(mute);
}

// Read from the preferences on first use and then kept in memory, as it is asked for at each
// effect. An empty value means not read yet.
bool VQSound2D::MuteSoundEffect() {
    if (!muteSoundEffect) muteSoundEffect = engine::PlayerPrefs::GetInt(kMuteEffectKey, 0) == 1;
    return *muteSoundEffect;
}

void VQSound2D::SetMuteSoundEffect(bool mute) {
    muteSoundEffect = mute;
    StoreSwitch(kMuteEffectKey, mute);
}

bool VQSound2D::MuteBackground() {
    if (!muteBackground) muteBackground = engine::PlayerPrefs::GetInt(kMuteBackgroundKey, 0) == 1;
    return *muteBackground;
}

void VQSound2D::SetMuteBackground(bool mute) {
    muteBackground = mute;
    StoreSwitch(kMuteBackgroundKey, mute);
    // Mutes the running source directly, so the music keeps its place, unlike with a stop or
    // pause.
    if (AudioSource* bg = BackgroundSource()) bg->mute = mute;
}

void VQSound2D::CreateListener() {
    if (VQSound2D* self = s_instance.Get()) self->InitListener();
}

void VQSound2D::RemoveListener() {
    if (VQSound2D* self = s_instance.Get()) self->DeleteListener();
}

// Adds a listener only when the manager has none, so repeated calls keep a single one.
void VQSound2D::InitListener() {
    if (listener) return;
    listener = gameObject()->AddComponent<engine::AudioListener>();
}

void VQSound2D::DeleteListener() {
    if (engine::AudioListener* ear = listener.Get()) engine::Object::Destroy(ear);
    // Cleared here without waiting for the destruction to take effect, so that InitListener can
    // add a new one right away.
    listener.Reset();
}

// ---- lifecycle ----

void VQSound2D::Awake() {
    // The first manager stays in charge. A later one returns before it adds a listener or a music
    // source, and Start gives it no sweep either.
    if (s_instance && s_instance.Get() != this) return;
    s_instance = this;
    engine::Object::DontDestroyOnLoad(gameObject());
    InitListener();
    // The saved master switch has to be applied at start-up, since the listener's volume is not
    // itself stored.
    engine::AudioListener::SetVolume(Mute() ? 0.0f : 1.0f);
    AudioSource* bg = gameObject()->AddComponent<AudioSource>();
    bg->loop = true;
    bg->playOnAwake = false;
    bg->mute = MuteBackground();
    background = bg;
}

void VQSound2D::Start() {
    if (s_instance.Get() == this) StartCoroutine(SweepEverySecond());
}

// Puts the shared state back to its beginning: subscribers, loaders, remembered keys and music,
// and the cached switches, which are then read from the preferences again. Voices belong to the
// instance and are not touched.
void VQSound2D::ResetStatics() {
    isLoadFromResources = false;
    OnMuteCallback.Clear();
    OnReleaseAudioData.Clear();
    s_localization_audio_path.reset();
    s_instance.Reset();
    s_soundIds.clear();
    s_soundOrderIds.clear();
    s_lastPlayingBgMusicName.clear();
    s_lastPlayingBgInfo.reset();
    muteSoundEffect.reset();
    muteBackground.reset();
    s_bundleLoad = nullptr;
    s_bundleTryLoad = nullptr;
}

// ---- clips ----

const std::string& VQSound2D::LocalizationAudioPath() {
    // Built from the language at the first call and kept, so a later change of language shows only
    // after the cached path has been reset.
    if (!s_localization_audio_path)
        s_localization_audio_path =
            pathPrefix + ARDEO::SystemLanguageName(ARDEO::SettingReader::Language()) + "/";
    return *s_localization_audio_path;
}

std::shared_ptr<AudioClip> VQSound2D::LoadAt(const std::string& path) {
    // Missing resources are logged by the loader; the language folder is often empty, so ask first.
    if (!engine::Resources::Exists(path)) return nullptr;
    return engine::Resources::Load<AudioClip>(path);
}

// Tries the language folder first and the common folder second, so a sound needs a localised file
// only where it differs. The name "click" is looked up as pathPrefix, language and "/click", then
// as pathPrefix and "click". Null when neither has it.
std::shared_ptr<AudioClip> VQSound2D::LoadClip(const std::string& name) {
    const std::string& local = LocalizationAudioPath();
    if (isLoadFromResources || !s_bundleLoad) {
        if (auto clip = LoadAt(local + name)) return clip;
        return LoadAt(pathPrefix + name);
    }
    if (auto clip = s_bundleLoad(local + name)) return clip;
    return s_bundleLoad(pathPrefix + name);
}

// Same order of folders as LoadClip, but the choice between bundles and resources depends on
// s_bundleTryLoad alone.
std::shared_ptr<AudioClip> VQSound2D::TryLoadClip(const std::string& name) {
    const std::string& local = LocalizationAudioPath();
    if (!s_bundleTryLoad) {
        if (auto clip = LoadAt(local + name)) return clip;
        return LoadAt(pathPrefix + name);
    }
    if (auto clip = s_bundleTryLoad(local + name)) return clip;
    return s_bundleTryLoad(pathPrefix + name);
}

// Waits, frame by frame, while the clip's data is loading and then hands the clip over. The
// callback also runs with null when no clip was found, so the receiver has to test it; a clip
// whose data failed to load is passed on as well.
engine::Routine VQSound2D::LoadClip(std::string name,
                                    std::function<void(std::shared_ptr<AudioClip>)> onLoaded) {
    std::shared_ptr<AudioClip> clip = LoadClip(name);
    if (clip && clip->LoadState() != engine::AudioDataLoadState::Loaded) {
        Debug::Log(std::string("Try Loading Data: ") + LoadStateName(clip->LoadState()) + "  name: " + name);
        while (clip->LoadState() == engine::AudioDataLoadState::Loading) co_await engine::NextFrame{};
    }
    if (onLoaded) onLoaded(clip);
}

// ---- positional sounds ----

void VQSound2D::PlaySoundEffect3D(engine::GameObject* go, const SoundBaseInfo& st, float minDistance,
                                  float maxDistance, int sourceIndex) {
    if (!go) return;
    std::vector<AudioSource*> sources = go->GetComponents<AudioSource>();
    AudioSource* source = nullptr;
    // A valid index plays on that existing source and replaces its clip; any other index adds a
    // new source to the object. These sources are not in the voice map, so they have no id and
    // StopAllEffect does not reach them.
    if (sourceIndex >= 0 && sourceIndex < static_cast<int>(sources.size())) {
        source = sources[static_cast<size_t>(sourceIndex)];
    } else {
        source = go->AddComponent<AudioSource>();
        source->playOnAwake = false;
    }
    std::vector<std::string> names = engine::Split(st.Name, ':');
    std::string name = names[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(names.size())))];
    std::shared_ptr<AudioClip> clip = LoadClip(name);
    if (!clip) {
        Debug::LogWarning(kNotFound + name);
        return;
    }
    ReleaseClip(source, clip);
    source->clip = std::move(clip);
    source->loop = st.IsLoop;
    source->volume = st.Volume;
    source->PlayDelayed(st.Delay);
}

// An index of -1 stops each audio source on the object, whoever added it; other indexes outside
// the list do nothing.
void VQSound2D::StopSoundEffect3D(engine::GameObject* go, int sourceIndex) {
    if (!go) return;
    std::vector<AudioSource*> sources = go->GetComponents<AudioSource>();
    if (sourceIndex == -1) {
        for (AudioSource* source : sources) source->Stop();
    } else if (sourceIndex >= 0 && sourceIndex < static_cast<int>(sources.size())) {
        sources[static_cast<size_t>(sourceIndex)]->Stop();
    }
}

// Turns a curve number from the sound data into an easing. Numbers without a case, such as 0, 1 or
// 8, give a linear fade, so unknown data still fades.
engine::Ease VQSound2D::GetEase(int curveId) {
    switch (curveId) {
        case 2:
            return engine::Ease::OutCubic;
        case 3:
            return engine::Ease::InCubic;
        case 4:
            return engine::Ease::OutQuint;
        case 5:
            return engine::Ease::InQuint;
        case 6:
            return engine::Ease::InOutQuad;
        case 7:
            return engine::Ease::InOutQuart;
        default:
            return engine::Ease::Linear;
    }
}
