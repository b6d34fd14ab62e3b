// The sound members of Common: sound keys of the sound table turned into clips for the sound manager.
#include <memory>
#include <string>
#include <vector>

#include "base/SettingReader.h"
#include "base/SoundBaseInfo.h"
#include "base/SystemLanguage.h"
#include "data/Common.h"
#include "data/Voice.h"
#include "data/tables/SoundTemplate.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"
#include "engine/data/Random.h"
#include "engine/data/StringFormat.h"
#include "engine/data/TextSplit.h"
#include "engine/resources/Resources.h"
#include "native/VQSound2D.h"

using ARDEO::SoundBaseInfo;
using engine::AudioClip;
using engine::Debug;

namespace {

// One clip name of a ':'-separated list, each with the same chance.
std::string PickVariant(const std::string& names) {
    // "a:b:c" gives three parts and a range of 0 to 3, whose end must stay exclusive for the index
    // to be valid. The chosen part may be empty, which the caller has to check.
    std::vector<std::string> parts = engine::Split(names, ':');
    return parts[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(parts.size())))];
}

const SoundTemplate* FindRow(const std::string& soundKey) {
    const SoundTemplate* row = SoundTemplate::Dic().Find(soundKey);
    if (!row) Debug::LogWarning("not found SoundEffect key:" + soundKey);
    return row;
}

// The language folder is usually empty, so ask before loading: a failed load would log an error.
std::shared_ptr<AudioClip> LoadIfPresent(const std::string& path) {
    if (!engine::Resources::Exists(path)) return nullptr;
    return engine::Resources::Load<AudioClip>(path);
}

}  // namespace

int Common::PlaySoundEffect(const std::string& soundKey) {
    const SoundTemplate* row = FindRow(soundKey);
    if (!row) return -1;
    // Passing the row along spares the full overload a second lookup.
    return PlaySoundEffect(soundKey, row->Delay, row->IsLoop, row->Volume, false, row);
}

void Common::PlaySoundEffectOneShot(const std::string& soundKey) {
    const SoundTemplate* row = FindRow(soundKey);
    if (!row) return;
    PlaySoundEffect(soundKey, row->Delay, row->IsLoop, row->Volume, true, row);
}

// The checks run from cheap to costly: the effects switch, the row, the clip name, the exclusions,
// then the clip itself. Each failure returns -1 before anything is played.
int Common::PlaySoundEffect(const std::string& soundKey, float delay, bool isLoop, float volume,
                            bool bOneShot, const SoundTemplate* st) {
    if (!Voice::GetVoice()) return -1;
    if (!st) {
        st = FindRow(soundKey);
        if (!st) return -1;
    }
    std::string part = PickVariant(st->Name);
    if (part.empty()) {
        Debug::LogWarning("没有指定的音效资源-播放失败:" + soundKey);
        return -1;
    }
    if (!st->MutexSoundID.empty()) {
        // If the list is "a,b" and b is playing, this sound is refused. Only effects recorded in
        // s_soundIds are seen, so a one-shot never blocks another sound.
        for (const std::string& other : engine::Split(st->MutexSoundID, ',')) {
            if (IsPlaySoundEffect(other)) {
                Debug::Log("播放声音失败[被互斥掉了!]: " + soundKey);
                return -1;
            }
        }
    }
    // This comes after the exclusion test, so a refused sound does not silence others.
    if (!st->MutexAndStopSoundID.empty())
        for (const std::string& other : engine::Split(st->MutexAndStopSoundID, ',')) StopSoundEffect(other);

    // Kept for later plays, so a language change has no effect on the folder until
    // ResetSoundStatics() clears it.
    if (!s_localization_audio_path)
        s_localization_audio_path =
            s_default_audio_path + ARDEO::SystemLanguageName(ARDEO::SettingReader::Language()) + "/";
    const std::string localPath = *s_localization_audio_path + part;
    const std::string commonPath = s_default_audio_path + part;
    // A clip in the language folder wins over one of the same name in the common folder.
    std::shared_ptr<AudioClip> clip = LoadIfPresent(localPath);
    if (!clip) clip = LoadIfPresent(commonPath);
    if (!clip) {
        Debug::LogWarning(engine::Format("未找到  Audio Clip :{0} 和 {1}", localPath, commonPath));
        return -1;
    }

    SoundBaseInfo info;
    // The manager gets the clip name, not the sound key; s_soundIds is what links a sound key to a
    // playing effect.
    info.Key = part;
    info.Name = part;
    info.Volume = volume;
    // A one-shot takes only the volume; delay and loop are filled in below for effects that have
    // an id.
    if (bOneShot) {
        VQSound2D::PlayEffectOneShot(std::move(clip), info);
        return -1;
    }
    info.Delay = delay;
    info.IsLoop = isLoop;
    int id = VQSound2D::PlayEffect(std::move(clip), info);
    // A failed start leaves the key's earlier id in place.
    if (id == -1) return -1;
    // Two overlapping plays of one key leave only the later id here; the earlier one can then be
    // reached only through the id its caller was given.
    s_soundIds[soundKey] = id;
    return id;
}

void Common::StopSoundEffect(const std::string& soundKey) {
    auto it = s_soundIds.find(soundKey);
    // A key never played is ignored. The entry stays after the stop, so a found id may belong to
    // an effect that has already ended.
    if (it != s_soundIds.end()) StopSoundEffect(it->second);
}

void Common::StopSoundEffect(int soundId) {
    VQSound2D::StopEffect(soundId, true);
}

bool Common::IsPlaySoundEffect(const std::string& soundKey) {
    auto it = s_soundIds.find(soundKey);
    // The end test must come first, since it guards the dereference.
    return it != s_soundIds.end() && IsPlaySoundEffect(it->second);
}

bool Common::IsPlaySoundEffect(int soundId) {
    return VQSound2D::IsPlaying(soundId);
}

void Common::PauseEffect(const std::string& soundKey) {
    auto it = s_soundIds.find(soundKey);
    // As with stopping, only the latest effect under the key is paused.
    if (it != s_soundIds.end()) PauseEffect(it->second);
}

void Common::PauseEffect(int soundId) {
    VQSound2D::PauseEffect(soundId);
}

void Common::ResumeEffect(const std::string& soundKey) {
    auto it = s_soundIds.find(soundKey);
    // Looks up the same id that pausing by key used, unless the key was played again in between.
    if (it != s_soundIds.end()) ResumeEffect(it->second);
}

void Common::ResumeEffect(int soundId) {
    VQSound2D::ResumeEffect(soundId);
}

void Common::PlayBackground(const std::string& key) {
    // Music has its own switch, separate from the one for effects.
    if (!Voice::GetMusic()) return;
    const SoundTemplate* row = SoundTemplate::Tem(key);
    if (!row) {
        Debug::LogError("Common.PlayBackground: no sound row for key " + key);
        return;
    }
    SoundBaseInfo info;
    // Only a name is handed over and no clip is loaded here. The volume is fixed at 1, whatever
    // the row says.
    info.Key = PickVariant(row->Name);
    info.Name = info.Key;
    info.Volume = 1;
    VQSound2D::PlayBackground(info);
}

void Common::ResetSoundStatics() {
    // Ids from an earlier engine run must not be taken for effects of the new one.
    s_soundIds.clear();
    s_localization_audio_path.reset();
}
