/*
 * Keeps each source's play position by arithmetic alone and tells the current backend of starts,
 * one-shots, stops and destruction. Awake registers a source and the destructor removes it. Play
 * sets the state, and Update hands the elapsed time to Advance, which moves the position on and
 * ends or loops the clip. A source can be paused only while playing, so wherever playing_ is
 * cleared paused_ is false too. The listener's volume and pause are shared by all sources.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
std::vector<AudioSource*> g_sources;
float g_listenerVolume = 1.0f;
bool g_listenerPause = false;
}  // namespace

float AudioListener::Volume() {
    return g_listenerVolume;
}
void AudioListener::SetVolume(float v) {
    g_listenerVolume = v < 0 ? 0 : (v > 1 ? 1 : v);
}
bool AudioListener::Pause() {
    return g_listenerPause;
}
void AudioListener::SetPause(bool p) {
    g_listenerPause = p;
}
void AudioListener::Reset() {
    g_listenerVolume = 1.0f;
    g_listenerPause = false;
}

AudioSource::~AudioSource() {
    std::erase(g_sources, this);
    AudioBackend::Current().OnSourceDestroyed(*this);
}

// A copy, so a loop over it survives sources registering or leaving; the pointers are not owned.
std::vector<AudioSource*> AudioSource::All() {
    return g_sources;
}

void AudioSource::Awake() {
    g_sources.push_back(this);
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    // A disabled source falls silent, as on the phone.
    playing_ = false;
    paused_ = false;
    delay_ = 0;
    oneShots_.clear();
    AudioBackend::Current().OnStop(*this);
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) return;
    playing_ = clip != nullptr && clip->LoadState() == AudioDataLoadState::Loaded;
    paused_ = false;
    delay_ = 0;
    time_ = 0;
    if (playing_) AudioBackend::Current().OnPlay(*this);
}

void AudioSource::PlayDelayed(float seconds) {
    Play();
    // Set after Play, which clears the delay.
    if (playing_) delay_ = seconds > 0 ? seconds : 0;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!IsActiveAndEnabled() || !oneShot || oneShot->LoadState() != AudioDataLoadState::Loaded) return;
    // Told before the move below empties oneShot.
    AudioBackend::Current().OnPlayOneShot(*this, oneShot, volumeScale);
    oneShots_.push_back({std::move(oneShot), volumeScale, 0});
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    delay_ = 0;
    time_ = 0;
    oneShots_.clear();
    AudioBackend::Current().OnStop(*this);
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

bool AudioSource::IsPlaying() const {
    return playing_ && !paused_;
}

void AudioSource::SetTime(float t) {
    float len = clip ? clip->Length() : 0;
    time_ = std::clamp(t, 0.0f, len);
}

float AudioSource::EffectiveVolume() const {
    if (mute) return 0;
    return volume * (ignoreListenerVolume ? 1.0f : AudioListener::Volume());
}

void AudioSource::Update() {
    // Unscaled time, so sound keeps its speed when game time is slowed or stopped.
    Advance(Time::UnscaledDeltaTime());
}

void AudioSource::Advance(float seconds) {
    if (AudioListener::Pause() && !ignoreListenerPause) return;
    float speed = pitch > 0 ? pitch : 0;
    // One-shots advance before the checks below, so they run on while the main clip is paused or
    // over.
    for (auto& s : oneShots_) s.time += seconds * speed;
    std::erase_if(oneShots_, [](const OneShot& s) { return s.time >= s.clip->Length(); });
    if (!playing_ || paused_) return;
    if (delay_ > 0) {
        // The delay ignores pitch, and what is left of the step is played: a delay of 0.3 in a
        // step of 0.5 leaves 0.2 seconds.
        float used = std::min(delay_, seconds);
        delay_ -= used;
        seconds -= used;
        if (seconds <= 0) return;
    }
    float len = clip ? clip->Length() : 0;
    time_ += seconds * speed;
    if (time_ < len) return;
    // Subtracting whole lengths keeps the overshoot: 4.5 in a clip of 2 seconds goes on at 0.5.
    // With a length of 0 the subtraction would never finish, so such a clip ends instead.
    if (loop && len > 0) {
        while (time_ >= len) time_ -= len;
    } else {
        playing_ = false;
        time_ = 0;
    }
}

void AudioSource::Fields(FieldVisitor& f) {
    f.Field("clip", clip);
    f.Field("volume", volume);
    f.Field("pitch", pitch);
    f.Field("loop", loop);
    f.Field("mute", mute);
    f.Field("playOnAwake", playOnAwake);
    f.Field("ignoreListenerPause", ignoreListenerPause);
    f.Field("ignoreListenerVolume", ignoreListenerVolume);
}

}  // namespace engine
