/*
 * Emits particles and moves them through their lives. Update passes the frame time to Simulate,
 * which first ages, moves and removes the existing particles and then, while playing, emits new
 * ones from bursts and the steady rate. Play, Stop and Pause only set the flags and counters that
 * Simulate reads. Emit takes its random values from one generator, so the order of its draws
 * decides what a seed produces.
 */
#include "engine/world/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace engine {

namespace {
std::vector<ParticleSystem*> g_systems;
}

ParticleSystem::ParticleSystem() {
    g_systems.push_back(this);
}

ParticleSystem::~ParticleSystem() {
    std::erase(g_systems, this);
}

std::vector<ParticleSystem*> ParticleSystem::All() {
    return g_systems;
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    // Only a stopped system starts over. Calling this on a paused one resumes with its time and
    // carry intact.
    if (!playing_) {
        time_ = 0;
        emitCarry_ = 0;
        burstPending_ = true;
    }
    playing_ = true;
    paused_ = false;
}

// Drops a burst still waiting for its first step, and lifts a pause so that the live particles can
// finish.
void ParticleSystem::Stop() {
    playing_ = false;
    paused_ = false;
    burstPending_ = false;
}

void ParticleSystem::Pause() {
    // Simulate returns at once while paused, so the live particles freeze too.
    if (playing_) paused_ = true;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

float ParticleSystem::Random01() {
    // splitmix64: small, fast and the same on every platform, so a seed repeats everywhere.
    uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

float ParticleSystem::Range(float lo, float hi) {
    // Without a range no number is drawn, so giving a Max value also shifts the draws that follow.
    return hi > lo ? lo + (hi - lo) * Random01() : lo;
}

void ParticleSystem::Emit(int count) {
    // Never exceeds maxParticles; a negative count or a full system ends at the next line.
    count = std::min(count, maxParticles - ParticleCount());
    if (count <= 0) return;
    Transform* t = transform();
    Vector3 origin = t->Position();
    float scale = std::fabs(t->LossyScale().x);
    Quaternion rot = t->Rotation();
    float spread = std::clamp(shapeAngle, 0.0f, 360.0f);
    for (int i = 0; i < count; ++i) {
        Particle p;
        // 90 degrees is up in the emitter's own plane. A spread of 60 gives directions from 60 to
        // 120.
        float dirDeg = 90.0f + (Random01() - 0.5f) * spread;
        float dirRad = dirDeg * Mathf::Deg2Rad;
        Vector3 dir = rot * Vector3{std::cos(dirRad), std::sin(dirRad), 0};
        // The square root spreads the starts evenly over the disc; a plain random radius would
        // crowd them at the centre.
        float r = shapeRadius * std::sqrt(Random01()) * scale;
        float a = Random01() * 2.0f * Mathf::PI;
        p.position = origin + rot * Vector3{std::cos(a) * r, std::sin(a) * r, 0};
        p.velocity = dir * (Range(startSpeed, startSpeedMax) * scale);
        p.lifetime = std::max(1e-3f, Range(startLifetime, startLifetimeMax));
        p.size = Range(startSize, startSizeMax) * scale;
        p.rotation = startRotationMax > 0 ? Random01() * startRotationMax : 0.0f;
        p.angularVelocity = spin != 0 ? (Random01() * 2.0f - 1.0f) * spin : 0.0f;
        if (!startColors.empty()) {
            // The min keeps the index in range should the float product round up to the size.
            size_t k = std::min(startColors.size() - 1, static_cast<size_t>(Random01() * startColors.size()));
            p.color = startColors[k];
        } else {
            p.color = startColor;
        }
        if (!sprites.empty())
            p.sprite = static_cast<int>(
                std::min(sprites.size() - 1, static_cast<size_t>(Random01() * sprites.size())));
        p.gravityScale = scale;
        particles_.push_back(p);
    }
}

float ParticleSystem::SizeOf(const Particle& p) const {
    if (endSize < 0) return p.size;
    float t = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
    // The end size keeps the particle's own share of the emitter's scale and of its random start size.
    float start = std::max(startSize, 1e-6f);
    // With startSize 2, endSize 1 and a particle born at 3, the size runs from 3 to 3 * 1 / 2 =
    // 1.5.
    return Mathf::Lerp(p.size, p.size * endSize / start, t);
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    float t = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
    return p.color * Color::Lerp(Color::White(), endColor, t);
}

void ParticleSystem::Simulate(float seconds) {
    if (paused_ || seconds < 0) return;
    float dt = seconds * simulationSpeed;
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so this step's gravity already counts in the move.
        p.velocity.y -= gravity * p.gravityScale * dt;
        p.position = p.position + p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    // Checked after the particles have moved, so those left after Stop still live out their time.
    if (!playing_) return;
    if (burstPending_) {
        // Seeded at the first step, so a seed set after Awake (code, not a template) still counts.
        rng_ = seed;
        burstPending_ = false;
        Emit(burstCount);
    }
    float emitTime = dt;
    if (!loop && time_ + dt >= duration) {
        // The last step emits only for the time left: at 4.9 of 5 seconds, a step of 0.3 counts as
        // 0.1.
        emitTime = std::max(0.0f, duration - time_);
        playing_ = false;
    }
    time_ += dt;
    if (loop && duration > 0) {
        // A long step can finish several loops, and each one fires its burst.
        while (time_ >= duration) {
            time_ -= duration;
            Emit(burstCount);
        }
    }
    // Carries fractions between steps. At 10 per second and steps of 0.016, each adds 0.16, so the
    // seventh reaches 1.12, emits one particle and keeps 0.12.
    emitCarry_ += emitTime * rateOverTime;
    int whole = static_cast<int>(emitCarry_);
    if (whole > 0) {
        int room = maxParticles - ParticleCount();
        Emit(std::min(whole, std::max(room, 0)));
        // At the cap, the rest is not saved up.
        emitCarry_ = whole > room ? 0.0f : emitCarry_ - static_cast<float>(whole);
    }
}

void ParticleSystem::Fields(FieldVisitor& f) {
    f.Field("duration", duration);
    f.Field("loop", loop);
    f.Field("playOnAwake", playOnAwake);
    f.Field("rateOverTime", rateOverTime);
    f.Field("burstCount", burstCount);
    f.Field("maxParticles", maxParticles);
    f.Field("simulationSpeed", simulationSpeed);
    f.Field("startLifetime", startLifetime);
    f.Field("startLifetimeMax", startLifetimeMax);
    f.Field("startSpeed", startSpeed);
    f.Field("startSpeedMax", startSpeedMax);
    f.Field("shapeRadius", shapeRadius);
    f.Field("shapeAngle", shapeAngle);
    f.Field("gravity", gravity);
    f.Field("startSize", startSize);
    f.Field("startSizeMax", startSizeMax);
    f.Field("endSize", endSize);
    f.Field("startColor", startColor);
    f.Field("startColors", startColors);
    f.Field("endColor", endColor);
    f.Field("startRotationMax", startRotationMax);
    f.Field("spin", spin);
    f.Field("sprites", sprites);
    f.Field("sortingOrder", sortingOrder);
    f.Field("sortingLayerName", sortingLayerName);
    f.Field("seed", seed);
}

}  // namespace engine
