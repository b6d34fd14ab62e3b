#pragma once
// The window's sound: every AudioSource played through SDL2_mixer. Each source gets one channel for its
// clip and one for each one-shot; Update (once a frame) applies the source's volume, mute and pause and
// the listener's volume and pause, ends what the engine ended, and runs a one-pole low-pass on the
// channels of a source whose object carries an enabled AudioLowPassFilter. Pitch and seeking are not
// played: the game uses neither.
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

// One pole: y += alpha * (x - y), with alpha from the cutoff at the output rate.
float LowPassAlpha(float cutoffHz, int sampleRate);
// Filters interleaved 16-bit frames in place; state holds the last output of each channel.
void LowPassInPlace(int16_t* samples, int frames, int channels, float alpha, float* state);

class MixerAudio : public AudioBackend {
public:
    MixerAudio();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // Opens the audio device and installs this as the engine's backend; false (logged) when there is no
    // sound device, and the engine keeps its silent backend.
    bool Open(int sampleRate = 44100);
    void Close();
    bool IsOpen() const { return open_; }
    // While suspended (the window minimised) every channel is held; the next Update after it puts back
    // what should play.
    void SetSuspended(bool suspended);

    void OnPlay(AudioSource& source) override;
    void OnPlayOneShot(AudioSource& source, const std::shared_ptr<AudioClip>& clip,
                       float volumeScale) override;
    void OnStop(AudioSource& source) override;
    void OnSourceDestroyed(AudioSource& source) override;
    void Update() override;

    // What a channel is doing, read back from the mixer.
    struct ChannelState {
        int channel = -1;
        bool playing = false;
        bool paused = false;
        int volume = 0;  // 0..128
        bool looping = false;
        bool lowPass = false;
        float cutoffHz = 0;
    };
    // The channel of the source's clip, if it has one.
    std::optional<ChannelState> ClipChannel(const AudioSource& source) const;
    std::vector<ChannelState> OneShotChannels(const AudioSource& source) const;
    // Channels held for sources right now (a leak shows here).
    int ChannelsInUse() const;

private:
    struct Filter;
    struct Voice {
        int clipChannel = -1;
        bool pendingStart = false;
        bool looping = false;
        struct OneShot {
            int channel;
            float volumeScale;
        };
        std::vector<OneShot> oneShots;
        struct Pending {
            std::shared_ptr<AudioClip> clip;
            float volumeScale;
        };
        std::vector<Pending> pendingOneShots;
    };
    struct CachedChunk {
        std::weak_ptr<AudioClip> clip;
        Mix_Chunk* chunk = nullptr;  // null: the clip has no playable samples
    };

    Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip);
    int StartChannel(Mix_Chunk* chunk, bool loop);
    void ReleaseFinishedChannels();
    void HaltVoice(Voice& voice);
    void ApplyChannel(int channel, int volume, bool paused, const AudioSource& source);
    ChannelState ReadChannel(int channel, bool looping) const;
    void DropUnusedChunks();

    bool open_ = false;
    int rate_ = 44100;
    int outChannels_ = 2;
    bool sixteenBit_ = true;
    bool warnedFull_ = false;
    bool suspended_ = false;
    std::unordered_map<const AudioSource*, Voice> voices_;
    std::unordered_map<const AudioClip*, CachedChunk> chunks_;
    std::vector<bool> owned_;                       // channels a voice holds
    std::vector<std::unique_ptr<Filter>> filters_;  // per channel; the mixer's thread reads them
};

}  // namespace engine
