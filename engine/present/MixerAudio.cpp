/*
 * Turns the engine's play, one-shot and stop calls into SDL_mixer channels, mostly by noting the
 * wish in a per-source voice and acting on it in Update. Update first takes back channels that ran
 * out, then starts pending sounds, sets level, pause and filter on each held channel, and last
 * drops idle voices and chunks of dead clips. A channel number indexes both owned_ and filters_,
 * so the two lists must stay the same length as the mixer's channel count. The mixer's own thread
 * runs the filters, which is why they outlive the channels that use them.
 */
#include "engine/present/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {
constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 256;
// Sizes Filter::state; Open clamps the output channel count to it so that the filter's index stays
// within the array.
constexpr int kMaxOutChannels = 8;

// Levels outside 0..1 are clamped before scaling, so 0.5 gives 64 and 1.7 gives 128.
int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

// Gives the share of each new sample that passes into the output. At 44100 Hz a cutoff of 5000 Hz
// gives 1 - exp(-0.712), about 0.51. An alpha of 1 passes samples unchanged, which is the answer
// for a cutoff at or above half the sample rate.
float LowPassAlpha(float cutoffHz, int sampleRate) {
    if (sampleRate <= 0) return 1.0f;
    float nyquist = sampleRate * 0.5f;
    if (!(cutoffHz < nyquist)) return 1.0f;  // also NaN: no filtering rather than silence
    // The floor keeps alpha above zero, since at zero the output would never move again.
    float fc = std::max(cutoffHz, 10.0f);
    return 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * fc / static_cast<float>(sampleRate));
}

void LowPassInPlace(int16_t* samples, int frames, int channels, float alpha, float* state) {
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            int16_t& s = samples[i * channels + c];
            // The state stays in float between samples, so the rounding below affects only what is
            // written out and does not build up.
            state[c] += alpha * (static_cast<float>(s) - state[c]);
            s = static_cast<int16_t>(std::clamp(std::lround(state[c]), -32768L, 32767L));
        }
}

// Lives as long as the mixer; the audio thread reads alpha and keeps the running state.
struct MixerAudio::Filter {
    // Atomic because Update may change the cutoff while the audio thread is filtering.
    std::atomic<float> alpha{1.0f};
    // Atomic because Done can clear it from the audio thread when a chunk runs out by itself.
    std::atomic<bool> registered{false};
    float cutoffHz = 0;
    int channels = 2;
    float state[kMaxOutChannels] = {};

    static void Process(int, void* stream, int len, void* udata) {
        auto* f = static_cast<Filter*>(udata);
        // len counts bytes: 4096 bytes of 16-bit stereo are 1024 frames.
        int frames = len / static_cast<int>(sizeof(int16_t)) / f->channels;
        LowPassInPlace(static_cast<int16_t*>(stream), frames, f->channels, f->alpha.load(), f->state);
    }
    // The mixer drops a channel's effects when its chunk ends or is halted.
    static void Done(int, void* udata) { static_cast<Filter*>(udata)->registered = false; }
};

MixerAudio::MixerAudio() = default;

MixerAudio::~MixerAudio() {
    Close();
}

// Calling it while already open changes nothing and ignores the new rate. A failed device open
// undoes the subsystem start, so a later call can try again. Missing Ogg support only warns,
// because other formats can still play.
bool MixerAudio::Open(int sampleRate) {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogWarning(std::string("No sound: SDL audio did not start: ") + SDL_GetError());
        return false;
    }
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        Debug::LogWarning(std::string("Ogg Vorbis clips may not play: ") + Mix_GetError());
    if (Mix_OpenAudio(sampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        Debug::LogWarning(std::string("No sound: the audio device did not open: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Uint16 format = 0;
    // The device may settle on another rate, format or channel count than requested, and the
    // filter needs the real ones.
    Mix_QuerySpec(&rate_, &format, &outChannels_);
    sixteenBit_ = format == AUDIO_S16SYS;
    if (!sixteenBit_) Debug::LogWarning("The sound device is not 16-bit; the low-pass filter is off");
    outChannels_ = std::clamp(outChannels_, 1, kMaxOutChannels);
    int n = Mix_AllocateChannels(kFirstChannels);
    owned_.assign(static_cast<size_t>(n), false);
    filters_.clear();
    for (int i = 0; i < n; ++i) filters_.push_back(std::make_unique<Filter>());
    open_ = true;
    // Installed last, when channels and filters are ready for the engine's calls.
    AudioBackend::Install(this);
    return true;
}

void MixerAudio::Close() {
    // Removes only itself, so a backend installed later by someone else stays in place.
    if (&AudioBackend::Current() == this) AudioBackend::Install(nullptr);
    if (!open_) return;
    // Channels stop before their chunks are freed. Halting also calls Filter::Done, so filters_
    // must still exist here and is cleared only after the mixer has closed.
    Mix_HaltChannel(-1);
    for (auto& [key, cached] : chunks_)
        if (cached.chunk) Mix_FreeChunk(cached.chunk);
    chunks_.clear();
    voices_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    owned_.clear();
    filters_.clear();
    open_ = false;
}

// Loads each clip once and caches the result by address. The cache holds only a weak reference, so
// it does not keep a clip alive, and a null chunk is cached too.
Mix_Chunk* MixerAudio::ChunkFor(const std::shared_ptr<AudioClip>& clip) {
    if (!clip) return nullptr;
    auto it = chunks_.find(clip.get());
    if (it != chunks_.end()) {
        // The address alone proves nothing after a clip dies; the weak reference tells whether the
        // entry belongs to this very clip.
        if (it->second.clip.lock() == clip) return it->second.chunk;
        // Another clip now lives at that address.
        if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
        chunks_.erase(it);
    }
    Mix_Chunk* chunk = nullptr;
    const auto& bytes = clip->Bytes();
    if (!bytes.empty()) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // The 1 makes the mixer close rw, also when loading fails.
        chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk) Debug::LogWarning("Cannot play the clip " + clip->name + ": " + Mix_GetError());
    }
    // A clip without samples (a made-up length) stays silent; it is remembered so as not to retry.
    chunks_[clip.get()] = {clip, chunk};
    return chunk;
}

// Runs at the end of Update. If freeing a chunk halts a channel, the voice still holds that
// channel until ReleaseFinishedChannels takes it back in the next Update.
void MixerAudio::DropUnusedChunks() {
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        if (it->second.clip.expired()) {
            if (it->second.chunk) Mix_FreeChunk(it->second.chunk);  // halts a channel still on it
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
}

// Returns a channel now marked as owned, or -1 when nothing was started. The caller must store the
// channel in a voice, because only voices give channels back.
int MixerAudio::StartChannel(Mix_Chunk* chunk, bool loop) {
    if (!chunk) return -1;
    int channel = -1;
    // A channel must be both unowned and idle.
    for (size_t c = 0; c < owned_.size() && channel < 0; ++c)
        if (!owned_[c] && !Mix_Playing(static_cast<int>(c))) channel = static_cast<int>(c);
    if (channel < 0) {
        if (owned_.size() >= static_cast<size_t>(kMaxChannels)) {
            if (!warnedFull_) Debug::LogWarning("Too many sounds at once; the newest are not played");
            warnedFull_ = true;
            return -1;
        }
        int was = static_cast<int>(owned_.size());
        // Doubles the pool from 32 to 64, 128 and at most 256. The first new channel has the old
        // count as its index, so with 32 in use the sound goes to channel 32.
        int n = Mix_AllocateChannels(std::min(was * 2, kMaxChannels));
        owned_.resize(static_cast<size_t>(n), false);
        while (filters_.size() < owned_.size()) filters_.push_back(std::make_unique<Filter>());
        channel = was;
    }
    // Silent until the first Apply sets its level and pause.
    Mix_Volume(channel, 0);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Debug::LogWarning(std::string("A sound did not start: ") + Mix_GetError());
        return -1;
    }
    owned_[static_cast<size_t>(channel)] = true;
    return channel;
}

void MixerAudio::ReleaseFinishedChannels() {
    auto finished = [this](int c) {
        // The mixer still reports a paused channel as playing, so pausing does not lose it.
        if (c < 0 || Mix_Playing(c)) return false;
        owned_[static_cast<size_t>(c)] = false;
        return true;
    };
    for (auto& [source, voice] : voices_) {
        if (finished(voice.clipChannel)) voice.clipChannel = -1;
        // The test itself clears ownership as it removes the one-shot, so both happen together.
        std::erase_if(voice.oneShots, [&](const Voice::OneShot& s) { return finished(s.channel); });
    }
}

// Stops everything the voice has sounding or waiting, so a sound requested and stopped between two
// Updates is never heard. The voice record itself stays in the map.
void MixerAudio::HaltVoice(Voice& voice) {
    auto halt = [this](int c) {
        if (c < 0) return;
        Mix_HaltChannel(c);
        owned_[static_cast<size_t>(c)] = false;
    };
    halt(voice.clipChannel);
    voice.clipChannel = -1;
    for (auto& s : voice.oneShots) halt(s.channel);
    voice.oneShots.clear();
    voice.pendingOneShots.clear();
    voice.pendingStart = false;
}

// Restarts the clip: the old channel is given back at once, but the new one starts in the next
// Update, which can then honour a delay. One-shots already sounding go on.
void MixerAudio::OnPlay(AudioSource& source) {
    if (!open_) return;
    Voice& v = voices_[&source];
    if (v.clipChannel >= 0) {
        Mix_HaltChannel(v.clipChannel);
        owned_[static_cast<size_t>(v.clipChannel)] = false;
        v.clipChannel = -1;
    }
    v.pendingStart = true;
}

void MixerAudio::OnPlayOneShot(AudioSource& source, const std::shared_ptr<AudioClip>& clip,
                               float volumeScale) {
    if (!open_) return;
    // The waiting entry shares ownership of the clip, keeping it alive until Update starts it.
    voices_[&source].pendingOneShots.push_back({clip, volumeScale});
}

void MixerAudio::OnStop(AudioSource& source) {
    if (!open_) return;
    if (auto it = voices_.find(&source); it != voices_.end()) HaltVoice(it->second);
}

void MixerAudio::OnSourceDestroyed(AudioSource& source) {
    if (!open_) return;
    if (auto it = voices_.find(&source); it != voices_.end()) {
        HaltVoice(it->second);
        // Voices are keyed by raw address, so a record left here could be taken over by a new
        // source at the same place.
        voices_.erase(it);
    }
}

// Pausing comes before the level and resuming after it, so a channel started at volume zero is not
// heard at its new level while it should be paused, and does not resume at an old level.
void MixerAudio::ApplyChannel(int channel, int volume, bool paused, const AudioSource& source) {
    if (paused && !Mix_Paused(channel)) Mix_Pause(channel);
    Mix_Volume(channel, volume);
    if (!paused && Mix_Paused(channel)) Mix_Resume(channel);

    Filter& f = *filters_[static_cast<size_t>(channel)];
    auto* lowPass = source.gameObject() ? source.GetComponent<AudioLowPassFilter>() : nullptr;
    bool wanted = sixteenBit_ && lowPass && lowPass->Enabled();
    if (wanted) {
        f.cutoffHz = lowPass->cutoffFrequency;
        // Set before the effect is registered, so the first filtered block already uses this
        // cutoff; later changes reach a running filter without registering it again.
        f.alpha = LowPassAlpha(lowPass->cutoffFrequency, rate_);
        if (!f.registered) {
            // Not running on this channel, so the audio thread is not touching its state.
            std::fill(std::begin(f.state), std::end(f.state), 0.0f);
            f.channels = outChannels_;
            f.registered = Mix_RegisterEffect(channel, &Filter::Process, &Filter::Done, &f) != 0;
        }
    } else if (f.registered) {
        Mix_UnregisterEffect(channel, &Filter::Process);
        f.registered = false;
    }
}

void MixerAudio::SetSuspended(bool suspended) {
    suspended_ = suspended;
    // Only pausing happens here. Once suspended_ is false, ApplyChannel in the next Update resumes
    // each channel that should be heard.
    if (open_ && suspended) Mix_Pause(-1);
}

void MixerAudio::Update() {
    if (!open_ || suspended_) return;
    ReleaseFinishedChannels();
    bool listenerPaused = AudioListener::Pause();
    std::vector<const AudioSource*> quiet;
    for (AudioSource* src : AudioSource::All()) {
        // A paused source counts as live, so it keeps its channel and position.
        bool live = src->IsPlaying() || src->IsPaused();
        auto it = voices_.find(src);
        if (it == voices_.end()) {
            if (!live) continue;
            // Started before this output opened: join in from the start.
            it = voices_.emplace(src, Voice{}).first;
            it->second.pendingStart = true;
        }
        Voice& v = it->second;
        bool held = listenerPaused && !src->ignoreListenerPause;
        float level = src->EffectiveVolume();

        if (!live && v.clipChannel >= 0) {
            // The engine ended it (its clip ran out, or it was made silent by other means).
            Mix_HaltChannel(v.clipChannel);
            owned_[static_cast<size_t>(v.clipChannel)] = false;
            v.clipChannel = -1;
        }
        // A source that ended before its start was carried out must not begin late.
        if (!live) v.pendingStart = false;
        // Covers a loop switched on during playback: the channel was started to play once, so when
        // it runs out a new looping one takes over. It also retries a loop that got no channel.
        bool restartLoop = live && src->loop && v.clipChannel < 0;
        // While a delay remains, pendingStart stays set and is tested again in the next Update.
        if ((v.pendingStart || restartLoop) && src->DelayRemaining() <= 0) {
            v.clipChannel = StartChannel(ChunkFor(src->clip), src->loop);
            v.looping = src->loop;
            v.pendingStart = false;
        }
        if (v.clipChannel >= 0) ApplyChannel(v.clipChannel, MixVolume(level), src->IsPaused() || held, *src);

        for (auto& p : v.pendingOneShots) {
            int c = StartChannel(ChunkFor(p.clip), false);
            // A one-shot that got no channel is dropped, not retried.
            if (c >= 0) v.oneShots.push_back({c, p.volumeScale});
        }
        v.pendingOneShots.clear();
        // One-shots go on through the source's own pause, as the engine counts them.
        for (auto& s : v.oneShots) ApplyChannel(s.channel, MixVolume(level * s.volumeScale), held, *src);
        // A live source keeps its record even when its channel ran out early, so it is not started again.
        if (!live && v.clipChannel < 0 && v.oneShots.empty()) quiet.push_back(src);
    }
    // Sources gathered here are not live and hold no channel, so their records carry nothing worth
    // keeping.
    for (const AudioSource* src : quiet) voices_.erase(src);
    DropUnusedChunks();
}

MixerAudio::ChannelState MixerAudio::ReadChannel(int channel, bool looping) const {
    ChannelState s;
    s.channel = channel;
    s.playing = Mix_Playing(channel) != 0;
    s.paused = Mix_Paused(channel) != 0;
    // A volume of -1 asks for the level without changing it.
    s.volume = Mix_Volume(channel, -1);
    s.looping = looping;
    const Filter& f = *filters_[static_cast<size_t>(channel)];
    s.lowPass = f.registered;
    s.cutoffHz = f.registered ? f.cutoffHz : 0;
    return s;
}

std::optional<MixerAudio::ChannelState> MixerAudio::ClipChannel(const AudioSource& source) const {
    auto it = voices_.find(&source);
    if (it == voices_.end() || it->second.clipChannel < 0) return std::nullopt;
    return ReadChannel(it->second.clipChannel, it->second.looping);
}

std::vector<MixerAudio::ChannelState> MixerAudio::OneShotChannels(const AudioSource& source) const {
    std::vector<ChannelState> out;
    auto it = voices_.find(&source);
    if (it == voices_.end()) return out;
    for (const auto& s : it->second.oneShots) out.push_back(ReadChannel(s.channel, false));
    return out;
}

// Channels that ran out since the last Update still count, because ownership is cleared there.
int MixerAudio::ChannelsInUse() const {
    return static_cast<int>(std::count(owned_.begin(), owned_.end(), true));
}

}  // namespace engine
