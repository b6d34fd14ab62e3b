#pragma once
// Particle effects: bursts and steady emission of small sprites that fly, fall, spin, shrink and fade.
// Particles live in world space (a moving emitter leaves its particles behind); under a UI canvas the
// "world" is the canvas's own plane, so the same numbers read as canvas units there. Both renderers draw
// them in sorting order like sprites. Every play draws its randomness from `seed`, so runs repeat.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/world/Sprite.h"

namespace engine {

class ParticleSystem : public MonoBehaviour {
    ENGINE_COMPONENT(ParticleSystem)
public:
    // Timing and emission.
    float duration = 5.0f;  // emission stops after this unless it loops
    bool loop = true;
    bool playOnAwake = true;
    float rateOverTime = 10.0f;  // emission per second
    int burstCount = 0;          // emitted at once when a play starts (and at each loop's start)
    int maxParticles = 1000;
    float simulationSpeed = 1.0f;

    // Where and how they start. Lifetime and speed are random between the value and its Max (a Max
    // below the value means no range).
    float startLifetime = 1.0f;
    float startLifetimeMax = 0.0f;
    float startSpeed = 5.0f;
    float startSpeedMax = 0.0f;
    float shapeRadius = 0.0f;   // particles start at random inside this circle about the emitter
    float shapeAngle = 360.0f;  // spread of directions in degrees, centred on up; 360 = all round
    float gravity = 0.0f;       // units per second squared, downwards

    // Look over a life. Sizes are the drawn width in world units (times the emitter's scale);
    // endSize below 0 keeps startSize.
    float startSize = 1.0f;
    float endSize = -1.0f;
    float startSizeMax = 0.0f;  // random start size between startSize and this when above it
    Color startColor = Color::White();
    std::vector<Color> startColors;      // when given, each particle takes one of them instead of startColor
    Color endColor = Color(1, 1, 1, 0);  // multiplies a particle's colour by its end of life (from white)
    float startRotationMax = 0.0f;       // random start angle 0..this, degrees
    float spin = 0.0f;                   // random angular speed in -spin..spin, degrees per second
    std::vector<std::shared_ptr<Sprite>> sprites;  // each particle takes one; none draws a soft round dot

    // Drawing order, as a sprite renderer's.
    int sortingOrder = 0;
    std::string sortingLayerName = "Default";

    uint32_t seed = 1;

    void Fields(FieldVisitor& f);

    void Play();
    void Stop();  // stops emitting; live particles finish their lives
    void Pause();
    void Clear();  // removes the live particles
    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsStopped() const { return !playing_ && ParticleCount() == 0; }
    bool IsPaused() const { return paused_; }
    bool IsAlive() const { return playing_ || ParticleCount() > 0; }
    float Time() const { return time_; }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }

    void Awake() override;
    void Update() override;
    void Simulate(float seconds);

    struct Particle {
        Vector3 position;  // world
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;      // world units at birth, the emitter's scale included
        float rotation = 0;  // degrees
        float angularVelocity = 0;
        Color color = Color::White();
        int sprite = -1;         // index into sprites, -1 for the dot
        float gravityScale = 1;  // the emitter's scale at birth: a scaled effect falls to scale
    };
    const std::vector<Particle>& Particles() const { return particles_; }
    // What a particle looks like now.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

    // Every live particle system, for the renderers.
    static std::vector<ParticleSystem*> All();

    ParticleSystem();
    ~ParticleSystem() override;

private:
    void Emit(int count);
    float Random01();
    float Range(float lo, float hi);

    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
    float emitCarry_ = 0;
    bool burstPending_ = false;  // the burst waits for the first step, once the emitter is placed
    uint64_t rng_ = 0;
    std::vector<Particle> particles_;
};

}  // namespace engine
