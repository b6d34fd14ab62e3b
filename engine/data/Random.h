#pragma once
// The runtime's global random numbers: one shared generator, reseeded with InitState for repeatable
// runs (tests, replays). Safe to call from any thread.
#include <cstdint>

namespace engine {

class Random {
public:
    // A value in [min, maxExclusive); min when maxExclusive <= min.
    static int Range(int min, int maxExclusive);
    // A value in [min, maxInclusive], both ends reachable.
    static float Range(float min, float maxInclusive);
    // A value in [0, 1], both ends included.
    static float Value();
    static void InitState(std::uint32_t seed);

private:
    static std::uint32_t NextBits();
};

}  // namespace engine
