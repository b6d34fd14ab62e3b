#pragma once
// A sound as the engine knows it: its length and format. The samples stay with the backend that plays
// them; the headless engine only needs the length to keep each source's play position.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class AudioDataLoadState { Unloaded = 0, Loading = 1, Loaded = 2, Failed = 3 };

class AudioClip {
public:
    std::string name;
    float Length() const { return length_; }
    int Frequency() const { return frequency_; }
    int Channels() const { return channels_; }
    AudioDataLoadState LoadState() const { return state_; }
    // The encoded file (WAV or Ogg Vorbis), kept for a backend that decodes it.
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

    // Reads a WAV or Ogg Vorbis file's header; a clip that cannot be read comes back Failed, logged.
    static std::shared_ptr<AudioClip> FromBytes(const std::string& name, std::vector<uint8_t> bytes);
    // A silent clip of a given length (tests, generated sounds).
    static std::shared_ptr<AudioClip> Create(const std::string& name, float lengthSeconds,
                                             int frequency = 44100, int channels = 2);

private:
    float length_ = 0;
    int frequency_ = 0;
    int channels_ = 0;
    AudioDataLoadState state_ = AudioDataLoadState::Unloaded;
    std::vector<uint8_t> bytes_;
};

}  // namespace engine
