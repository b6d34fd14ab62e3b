#include "engine/world/ParticleSystem.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    if (!playing_) {
        time_ = 0;
        emitCarry_ = 0;
    }
    playing_ = true;
    paused_ = false;
}

void ParticleSystem::Stop() {
    playing_ = false;
    paused_ = false;
}

void ParticleSystem::Pause() {
    if (playing_) paused_ = true;
}

void ParticleSystem::Clear() {
    ages_.clear();
}

int ParticleSystem::ParticleCount() const {
    return static_cast<int>(ages_.size());
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

void ParticleSystem::Simulate(float seconds) {
    if (paused_) return;
    seconds *= simulationSpeed;
    for (float& a : ages_) a += seconds;
    std::erase_if(ages_, [this](float a) { return a >= startLifetime; });
    if (!playing_) return;
    float emitTime = seconds;
    if (!loop && time_ + seconds >= duration) {
        emitTime = std::max(0.0f, duration - time_);
        playing_ = false;
    }
    time_ += seconds;
    if (loop && duration > 0)
        while (time_ >= duration) time_ -= duration;
    emitCarry_ += emitTime * rateOverTime;
    while (emitCarry_ >= 1.0f && ParticleCount() < maxParticles) {
        ages_.push_back(0);
        emitCarry_ -= 1.0f;
    }
    if (emitCarry_ >= 1.0f) emitCarry_ = 0;  // at the cap, the rest is not saved up
}

void ParticleSystem::Fields(FieldVisitor& f) {
    f.Field("duration", duration);
    f.Field("loop", loop);
    f.Field("playOnAwake", playOnAwake);
    f.Field("startLifetime", startLifetime);
    f.Field("startSpeed", startSpeed);
    f.Field("startSize", startSize);
    f.Field("startColor", startColor);
    f.Field("rateOverTime", rateOverTime);
    f.Field("maxParticles", maxParticles);
    f.Field("simulationSpeed", simulationSpeed);
}

}  // namespace engine
