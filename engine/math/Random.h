#pragma once
// The engine's shared random generator (Mersenne Twister with our own
// distributions, so a seed gives the same numbers on every platform).
// InitState fixes it for a run (the app's --seed, tests); until then it is
// seeded from the system. Main thread only.
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace sky {

class Random final {
public:
    Random() = delete;

    static void InitState(std::uint32_t seed);
    // The next raw number the generator would give, without drawing it: a
    // fingerprint of its state for comparing runs.
    static std::uint32_t PeekState();

    // Real number in [a, b] with both ends included (order of a, b free).
    static float Range(float a, float b);
    // Whole number in [a, b), upper end excluded; a when b <= a.
    static int Range(int a, int b);
    // Real number in [0, 1], both ends included.
    static float value();
    // Uniform point inside (or on) the unit circle / sphere.
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    // Uniform unit direction.
    static Vector3 onUnitSphere();
    // Uniformly distributed rotation.
    static Quaternion rotation();
};

} // namespace sky
