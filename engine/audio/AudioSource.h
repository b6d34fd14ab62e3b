#pragma once
// A playing sound. The headless engine keeps each source's play position in real time (sound does not
// slow with the time scale), so tests and the window's mixer see what plays and where.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

class AudioSource : public MonoBehaviour {
    ENGINE_COMPONENT(AudioSource)
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    bool ignoreListenerPause = false;
    bool ignoreListenerVolume = false;
    void Fields(FieldVisitor& f);

    void Play();
    void PlayDelayed(float seconds);
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const;
    bool IsPaused() const { return paused_; }
    // Seconds into the clip.
    float Time() const { return time_; }
    void SetTime(float t);
    float DelayRemaining() const { return delay_; }

    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float volumeScale;
        float time;
    };
    const std::vector<OneShot>& OneShots() const { return oneShots_; }
    // The volume it is heard at: its own, muted, and the listener's.
    float EffectiveVolume() const;

    // Every live source, for the mixer.
    static std::vector<AudioSource*> All();

    void Awake() override;
    void OnDisable() override;
    void Update() override;
    // Moves the play position on by real seconds (called each frame by Update).
    void Advance(float seconds);

private:
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
    float delay_ = 0;
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
