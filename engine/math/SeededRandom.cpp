/*
 * Produces integers and doubles from a generator held in each object, so instances do not disturb
 * one another. Only the default constructor touches the shared Random, drawing one seed from it.
 */
#include "engine/math/SeededRandom.h"

#include <limits>

#include "engine/math/Random.h"
#include "engine/math/RandomBits.h"

namespace sky {

// Negative seeds wrap to unsigned, so -1 seeds with 4294967295.
SeededRandom::SeededRandom(int seed) : gen_(static_cast<std::uint32_t>(seed)) {}

SeededRandom::SeededRandom() : SeededRandom(Random::Range(0, std::numeric_limits<int>::max())) {}

int SeededRandom::Next() {
    return static_cast<int>(detail::UniformBelow(gen_, static_cast<std::uint32_t>(std::numeric_limits<int>::max())));
}

int SeededRandom::Next(int maxExclusive) {
    if (maxExclusive <= 0) return 0;
    return static_cast<int>(detail::UniformBelow(gen_, static_cast<std::uint32_t>(maxExclusive)));
}

int SeededRandom::Next(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widening to 64 bits first keeps the span from overflowing int.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(detail::UniformBelow(gen_, span)));
}

// Uses two raw draws per call, so it advances the sequence further than one accepted integer draw.
double SeededRandom::NextDouble() { return detail::UnitHalfOpen(gen_); }

} // namespace sky
