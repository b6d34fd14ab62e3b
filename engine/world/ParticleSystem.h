#pragma once
// Particle effects as state: whether they play, how long, how many particles live. The window draws them.
#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

class ParticleSystem : public MonoBehaviour {
    ENGINE_COMPONENT(ParticleSystem)
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 1.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::White();
    float rateOverTime = 10.0f;  // emission per second
    int maxParticles = 1000;
    float simulationSpeed = 1.0f;
    void Fields(FieldVisitor& f);

    void Play();
    void Stop();
    void Pause();
    void Clear();
    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsStopped() const { return !playing_ && ParticleCount() == 0; }
    bool IsPaused() const { return paused_; }
    bool IsAlive() const { return playing_ || ParticleCount() > 0; }
    float Time() const { return time_; }
    int ParticleCount() const;

    void Awake() override;
    void Update() override;
    void Simulate(float seconds);

private:
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
    float emitCarry_ = 0;
    std::vector<float> ages_;
};

}  // namespace engine
