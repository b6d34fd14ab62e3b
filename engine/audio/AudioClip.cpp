/*
 * Reads just enough of a sound file's headers to learn its length, rate and channel count, without
 * decoding samples. FromBytes tries the WAV reader and then the Ogg one, and each checks its
 * signature before reading on. The clip takes their results only after a success; a failure still
 * yields a clip, marked Failed and without bytes.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>

#include "engine/core/Debug.h"

namespace engine {
namespace {

// Assembled byte by byte, so neither the host's byte order nor alignment matters. The top byte is
// cast first because shifting it as an int could reach the sign bit.
uint32_t Le32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint64_t Le64(const uint8_t* p) {
    return Le32(p) | (static_cast<uint64_t>(Le32(p + 4)) << 32);
}

bool ReadWav(const std::vector<uint8_t>& b, float& length, int& freq, int& channels) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return false;
    size_t pos = 12;
    uint32_t byteRate = 0;
    bool haveFmt = false;
    while (pos + 8 <= b.size()) {
        const uint8_t* chunk = b.data() + pos;
        uint32_t size = Le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && pos + 8 + 16 <= b.size()) {
            channels = Le16(chunk + 10);
            freq = static_cast<int>(Le32(chunk + 12));
            byteRate = Le32(chunk + 16);
            haveFmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // A format with no channels or no rate describes no sound at all.
            if (!haveFmt || byteRate == 0 || channels == 0 || freq <= 0) return false;
            // A size field larger than the rest of the file is cut to the bytes present. 88200
            // bytes at 176400 bytes a second give 0.5 seconds.
            uint64_t available = b.size() - (pos + 8);
            uint64_t dataSize = size < available ? size : available;
            length = static_cast<float>(static_cast<double>(dataSize) / byteRate);
            return true;
        }
        // In size_t: in 32 bits a chunk of nearly 4 GiB wraps the step to 0 and the walk never ends.
        pos += 8 + static_cast<size_t>(size) + (size & 1);
    }
    return false;
}

bool ReadOgg(const std::vector<uint8_t>& b, float& length, int& freq, int& channels) {
    // The identification header gives the rate; the last page's granule position gives the samples.
    if (b.size() < 58 || std::memcmp(b.data(), "OggS", 4) != 0) return false;
    size_t segments = b[26];
    // A page header is 27 bytes plus one length byte per segment; the first packet starts behind
    // them.
    size_t packet = 27 + segments;
    if (packet + 16 > b.size() || b[packet] != 1 || std::memcmp(b.data() + packet + 1, "vorbis", 6) != 0)
        return false;
    channels = b[packet + 11];
    freq = static_cast<int>(Le32(b.data() + packet + 12));
    if (freq <= 0 || channels == 0) return false;
    uint64_t granule = 0;
    // Searched backwards from the last place a 27-byte page header fits, so the first hit is taken
    // as the last page. The signature already found at offset 0 guarantees a hit. 88200 samples at
    // 44100 Hz give 2 seconds.
    for (size_t i = b.size() >= 27 ? b.size() - 27 : 0;; --i) {
        if (std::memcmp(b.data() + i, "OggS", 4) == 0 && i + 14 <= b.size()) {
            granule = Le64(b.data() + i + 6);
            break;
        }
        if (i == 0) break;
    }
    length = static_cast<float>(static_cast<double>(granule) / freq);
    return true;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromBytes(const std::string& name, std::vector<uint8_t> bytes) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    float length = 0;
    int freq = 0, channels = 0;
    if (ReadWav(bytes, length, freq, channels) || ReadOgg(bytes, length, freq, channels)) {
        clip->length_ = length;
        clip->frequency_ = freq;
        clip->channels_ = channels;
        clip->state_ = AudioDataLoadState::Loaded;
        // Moved only now, as both readers need the bytes.
        clip->bytes_ = std::move(bytes);
    } else {
        Debug::LogError("Audio clip " + name + " is neither a WAV nor an Ogg Vorbis file");
        clip->state_ = AudioDataLoadState::Failed;
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, float lengthSeconds, int frequency,
                                             int channels) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->length_ = lengthSeconds < 0 ? 0 : lengthSeconds;
    clip->frequency_ = frequency;
    clip->channels_ = channels;
    // Loaded although it has no bytes, since AudioSource refuses to play a clip in any other
    // state.
    clip->state_ = AudioDataLoadState::Loaded;
    return clip;
}

}  // namespace engine
