#pragma once
#include "engine/core/MonoBehaviour.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

// The one ear of the scene: a global volume and a global pause over every source.
class AudioListener : public MonoBehaviour {
    ENGINE_COMPONENT(AudioListener)
    // The listener's state is global; it saves no fields.
    static float Volume();
    static void SetVolume(float volume);
    static bool Pause();
    static void SetPause(bool paused);
    static void Reset();
};

// Muffles the sound of the sources on its object above a cutoff frequency.
class AudioLowPassFilter : public Behaviour {
    ENGINE_COMPONENT(AudioLowPassFilter)
    float cutoffFrequency = 5000.0f;
    float lowpassResonanceQ = 1.0f;
    void Fields(FieldVisitor& f) {
        f.Field("cutoffFrequency", cutoffFrequency);
        f.Field("lowpassResonanceQ", lowpassResonanceQ);
    }
};

}  // namespace engine
