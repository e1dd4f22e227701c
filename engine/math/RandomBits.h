#pragma once
// Distributions shared by Random and SeededRandom, written out so the
// numbers are the same with every standard library (the std distributions
// are implementation-defined; std::mt19937 itself is fixed by the standard).
#include <cstdint>
#include <random>

namespace sky::detail {

// Uniform in [0, span) without modulo bias; span > 0.
inline std::uint32_t UniformBelow(std::mt19937& gen, std::uint32_t span) {
    const std::uint64_t range = std::uint64_t{1} << 32;
    const std::uint64_t limit = range - range % span;
    std::uint64_t u;
    do {
        u = gen();
    } while (u >= limit);
    return static_cast<std::uint32_t>(u % span);
}

// Uniform in [0, 1], both ends reachable.
inline double UnitClosed(std::mt19937& gen) { return static_cast<double>(gen()) / 4294967295.0; }

// Uniform in [0, 1) with 53 random bits.
inline double UnitHalfOpen(std::mt19937& gen) {
    const std::uint64_t hi = gen() >> 5;  // 27 bits
    const std::uint64_t lo = gen() >> 6;  // 26 bits
    return static_cast<double>((hi << 26) | lo) / 9007199254740992.0;
}

} // namespace sky::detail
