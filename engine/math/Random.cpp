/*
 * Draws numbers, points and rotations from one generator that all the methods share. Scalar draws
 * map raw generator output to ranges through the detail helpers, and the geometric draws build on
 * those scalars. Adding or reordering draws therefore shifts the later results for a given seed.
 */
#include "engine/math/Random.h"

#include <cmath>
#include <random>

#include "engine/math/Mathf.h"
#include "engine/math/RandomBits.h"

namespace sky {

namespace {

// The static is created and seeded on the first call; later calls continue the same sequence.
std::mt19937& Engine() {
    static std::mt19937 gen{std::random_device{}()};
    return gen;
}

} // namespace

void Random::InitState(std::uint32_t seed) { Engine().seed(seed); }

std::uint32_t Random::PeekState() {
    // Drawing from a copy leaves the shared sequence where it was.
    auto copy = Engine();
    return static_cast<std::uint32_t>(copy());
}

float Random::Range(float a, float b) {
    const double t = detail::UnitClosed(Engine());
    const float r = static_cast<float>(static_cast<double>(a) + (static_cast<double>(b) - a) * t);
    // Rounding must not step outside the ends.
    return Mathf::Clamp(r, Mathf::Min(a, b), Mathf::Max(a, b));
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // Subtracting in 64 bits avoids int overflow: -2147483648 to 2147483647 gives 4294967295,
    // which still fits.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    return static_cast<int>(a + static_cast<std::int64_t>(detail::UniformBelow(Engine(), span)));
}

float Random::value() { return static_cast<float>(detail::UnitClosed(Engine())); }

Vector2 Random::insideUnitCircle() {
    for (;;) {
        const Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::insideUnitSphere() {
    // Rejects cube points outside the sphere, roughly half of them, which keeps the density even.
    for (;;) {
        const Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        const Vector3 p = insideUnitSphere();
        const float sq = p.sqrMagnitude();
        // Tiny vectors would lose the direction's uniformity when normalised.
        if (sq > 1e-4f) return p / std::sqrt(sq);
    }
}

// Shoemake's uniform rotation from three uniform numbers.
Quaternion Random::rotation() {
    const float u1 = value();
    const float a = value() * 2.0f * Mathf::PI;
    const float b = value() * 2.0f * Mathf::PI;
    // The squares of s1 and s2 sum to one, so the quaternion has nearly unit length before
    // normalising.
    const float s1 = std::sqrt(1.0f - u1);
    const float s2 = std::sqrt(u1);
    return Quaternion(s1 * std::sin(a), s1 * std::cos(a), s2 * std::sin(b), s2 * std::cos(b)).normalized();
}

} // namespace sky
