#pragma once
// A silent 16-bit PCM WAV file of a given length, for tests that need sound files.
#include <cstdint>
#include <string>

namespace enginetest {

inline std::string SilentWav(float seconds, uint32_t rate = 8000, uint16_t channels = 1) {
    auto le = [](std::string& s, uint32_t x, int bytes) {
        for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>(x >> (8 * i)));
    };
    uint32_t frameBytes = 2u * channels;
    uint32_t data = static_cast<uint32_t>(seconds * rate) * frameBytes;
    std::string s = "RIFF";
    le(s, 36 + data, 4);
    s += "WAVEfmt ";
    le(s, 16, 4);
    le(s, 1, 2);
    le(s, channels, 2);
    le(s, rate, 4);
    le(s, rate * frameBytes, 4);
    le(s, frameBytes, 2);
    le(s, 16, 2);
    s += "data";
    le(s, data, 4);
    s.append(data, '\0');
    return s;
}

}  // namespace enginetest
