#pragma once
// A seedable generator with the runtime's System random interface, for code that keeps its own
// sequence (a seeded shuffle that must repeat). Knuth's subtractive generator, the kind that interface
// has always used. Not shared between threads.
#include <array>
#include <cstdint>

namespace engine {

class SystemRandom {
public:
    SystemRandom();  // seeded from the system
    explicit SystemRandom(int seed);

    // A value in [0, 2147483647).
    int Next();
    // A value in [0, maxExclusive); a negative bound is logged and gives 0.
    int Next(int maxExclusive);
    // A value in [min, maxExclusive); min when they are equal; min > max is logged and gives min.
    int Next(int min, int maxExclusive);
    // A value in [0, 1).
    double NextDouble();

private:
    void Seed(int seed);
    int Sample();
    double SampleForLargeRange();

    std::array<int, 56> seeds_{};
    int next_ = 0;
    int nextPrime_ = 21;
};

}  // namespace engine
