/*
 * Keeps one xorshift128 state for the whole process and turns its 32-bit outputs into integers and
 * floats. NextBits and InitState take the same mutex, so a reseed never lands in the middle of a
 * step; the range methods draw through NextBits and hold no lock themselves.
 */
#include "engine/data/Random.h"

#include <cmath>
#include <mutex>
#include <random>

namespace engine {
namespace {

// xorshift128: small, fast, and plenty for gameplay rolls.
struct State {
    std::uint32_t x, y, z, w;
};

State Seeded(std::uint32_t seed) {
    State s;
    s.x = seed;
    // Adding 1 keeps the state from being all zero, which xorshift could never leave: seed 0 gives
    // y = 1.
    s.y = s.x * 1812433253u + 1u;
    s.z = s.y * 1812433253u + 1u;
    s.w = s.z * 1812433253u + 1u;
    return s;
}

std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
}

State& Current() {
    // Unseeded runs differ from each other, as on the phone.
    static State state = Seeded(std::random_device{}());
    return state;
}

}  // namespace

std::uint32_t Random::NextBits() {
    std::lock_guard lock(Mutex());
    State& s = Current();
    std::uint32_t t = s.x ^ (s.x << 11);
    s.x = s.y;
    s.y = s.z;
    s.z = s.w;
    s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
    return s.w;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Takes the high half of a 64-bit product: span 10 and bits 0x80000000 give offset 5. The span
    // is below 2^32, so the product cannot overflow.
    std::uint64_t offset = (static_cast<std::uint64_t>(NextBits()) * span) >> 32;
    return static_cast<int>(min + static_cast<std::int64_t>(offset));
}

float Random::Range(float min, float maxInclusive) {
    return std::lerp(min, maxInclusive, Value());
}

float Random::Value() {
    // 23 bits over 2^23 - 1 steps, so 0 and 1 are both possible.
    return static_cast<float>(NextBits() & 0x7FFFFFu) / static_cast<float>(0x7FFFFF);
}

void Random::InitState(std::uint32_t seed) {
    std::lock_guard lock(Mutex());
    Current() = Seeded(seed);
}

}  // namespace engine
