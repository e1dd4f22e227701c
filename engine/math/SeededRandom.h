#pragma once
// An independent random sequence owned by its user (level generation,
// loot tables): the same seed always gives the same numbers, on every
// platform, whatever else draws from the engine's Random.
#include <cstdint>
#include <random>

namespace sky {

class SeededRandom {
public:
    explicit SeededRandom(int seed);
    // Seeded from the engine's Random, so Random::InitState fixes it too.
    SeededRandom();

    // Whole number in [0, 2147483647).
    int Next();
    // Whole number in [0, maxExclusive); 0 when maxExclusive <= 0.
    int Next(int maxExclusive);
    // Whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Next(int minInclusive, int maxExclusive);
    // Real number in [0, 1).
    double NextDouble();

private:
    std::mt19937 gen_;
};

} // namespace sky
