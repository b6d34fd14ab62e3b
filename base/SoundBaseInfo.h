#pragma once
// How one sound is to be played; the sound helpers fill it from the sound table for the sound manager.
#include <cstdint>
#include <string>

namespace ARDEO {

struct SoundBaseInfo {
    std::string Key;  // table key; the sound manager remembers the last effect id and variant per key
    std::string Category;
    std::string Name;      // clip names separated by ':', one per variant
    std::string PlayMode;  // "NoRepetitionRandom", "NormalRandom", anything else: in turn
    float Duration = 0;
    float Delay = 0;  // seconds before it starts
    bool IsLoop = false;
    std::string MutexSoundID;         // keys separated by ','; while one plays this one is not started
    std::string MutexAndStopSoundID;  // keys separated by ','; stopped before this one starts
    float Volume = 0;                 // 0 to 1
    int32_t FadeInCurveId = 0;        // 2 to 7 pick an ease curve, anything else is linear
    int32_t FadeOutCurveId = 0;
    float FadeInTime = 0;
    float FadeOutTime = 0;
    float PitchMin = 0;
    float PitchMax = 0;
};

}  // namespace ARDEO
