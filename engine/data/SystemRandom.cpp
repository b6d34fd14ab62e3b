/*
 * Seed fills slots 1 to 55 of seeds_, and each Sample subtracts one slot from another and writes
 * the result back, so the table and the two indices are the whole state. The other methods scale
 * what Sample returns. A seed repeats its results only if the same calls follow in the same order,
 * since a wide Next(min, maxExclusive) draws twice where a narrow one draws once.
 */
#include "engine/data/SystemRandom.h"

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>

#include "engine/core/Debug.h"

namespace engine {
namespace {
constexpr int kBig = std::numeric_limits<int>::max();
constexpr int kSeed = 161803398;

// The generator is defined with wrapping 32-bit arithmetic; large seeds do wrap.
int WrapSubtract(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
}  // namespace

SystemRandom::SystemRandom() {
    std::random_device device;
    Seed(static_cast<int>(device() & 0x7FFFFFFFu));
}

SystemRandom::SystemRandom(int seed) {
    Seed(seed);
}

// Knuth's subtractive generator.
void SystemRandom::Seed(int seed) {
    // abs of the smallest int would overflow, so kBig stands in for it. Only the magnitude counts:
    // seeds 5 and -5 give the same sequence.
    int subtraction = seed == std::numeric_limits<int>::min() ? kBig : std::abs(seed);
    int mj = WrapSubtract(kSeed, subtraction);
    seeds_[55] = mj;
    int mk = 1;
    for (int i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so ii reaches each slot from 1 to 54 once: 21, 42, 8 and so
        // on.
        int ii = (21 * i) % 55;
        seeds_[ii] = mk;
        mk = WrapSubtract(mj, mk);
        if (mk < 0) mk += kBig;
        mj = seeds_[ii];
    }
    for (int k = 1; k < 5; ++k) {
        for (int i = 1; i < 56; ++i) {
            seeds_[i] = WrapSubtract(seeds_[i], seeds_[1 + (i + 30) % 55]);
            if (seeds_[i] < 0) seeds_[i] += kBig;
        }
    }
    next_ = 0;
    nextPrime_ = 21;
}

int SystemRandom::Sample() {
    // Both indices wrap from 55 to 1; slot 0 is not used.
    if (++next_ >= 56) next_ = 1;
    if (++nextPrime_ >= 56) nextPrime_ = 1;
    int value = WrapSubtract(seeds_[next_], seeds_[nextPrime_]);
    if (value == kBig) --value;
    if (value < 0) value += kBig;
    seeds_[next_] = value;
    return value;
}

double SystemRandom::SampleForLargeRange() {
    int value = Sample();
    if (Sample() % 2 == 0) value = -value;
    double d = value;
    // Shifts a value between -(kBig - 1) and kBig - 1 to between 0 and 2 * kBig - 2; the divisor
    // is one more than that, so the result stays below 1.
    d += kBig - 1;
    d /= 2.0 * kBig - 1;
    return d;
}

int SystemRandom::Next() {
    return Sample();
}

int SystemRandom::Next(int maxExclusive) {
    if (maxExclusive < 0) {
        Debug::LogError("SystemRandom.Next: negative bound " + std::to_string(maxExclusive));
        return 0;
    }
    return static_cast<int>(NextDouble() * maxExclusive);
}

int SystemRandom::Next(int min, int maxExclusive) {
    if (min > maxExclusive) {
        Debug::LogError("SystemRandom.Next: min " + std::to_string(min) + " above max " +
                        std::to_string(maxExclusive));
        return min;
    }
    long long span = static_cast<long long>(maxExclusive) - min;
    if (span <= kBig) return static_cast<int>(NextDouble() * static_cast<double>(span)) + min;
    // A span above kBig holds more values than one Sample can tell apart, hence the signed draw.
    // The sum is made in long long because the offset alone may not fit an int.
    return static_cast<int>(static_cast<long long>(SampleForLargeRange() * static_cast<double>(span)) + min);
}

double SystemRandom::NextDouble() {
    return Sample() * (1.0 / kBig);
}

}  // namespace engine
