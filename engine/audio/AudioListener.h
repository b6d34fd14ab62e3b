#pragma once
#include "engine/core/MonoBehaviour.h"

namespace engine {

// The one ear of the scene: a global volume and a global pause over every source.
class AudioListener : public MonoBehaviour {
public:
    const char* TypeName() const override { return "AudioListener"; }
    static float Volume();
    static void SetVolume(float volume);
    static bool Pause();
    static void SetPause(bool paused);
    static void Reset();
};

// Muffles the sound of the sources on its object above a cutoff frequency.
class AudioLowPassFilter : public Behaviour {
public:
    const char* TypeName() const override { return "AudioLowPassFilter"; }
    float cutoffFrequency = 5000.0f;
    float lowpassResonanceQ = 1.0f;
};

}  // namespace engine
