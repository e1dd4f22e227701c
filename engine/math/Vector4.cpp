/*
 * Holds the non-inline part of a four-float vector: index access, length, text output and stepping
 * towards a target. Lengths and distances all come from sqrMagnitude, so a change there reaches
 * every one of them.
 */
#include "engine/math/Vector4.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/math/Mathf.h"

namespace sky {

float& Vector4::operator[](int i) {
    switch (i) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        case 3: return w;
        default: throw std::out_of_range("Vector4 index must be 0..3");
    }
}

// The const_cast only lets both overloads share one switch and its range check; the result is a
// copy, so nothing is written through it.
float Vector4::operator[](int i) const { return const_cast<Vector4&>(*this)[i]; }

float Vector4::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector4 Vector4::normalized() const {
    const float m = magnitude();
    return m > 1e-5f ? *this / m : zero();
}

std::string Vector4::ToString() const {
    char buf[128];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f, %.2f)", static_cast<double>(x), static_cast<double>(y),
                  static_cast<double>(z), static_cast<double>(w));
    return buf;
}

float Vector4::Distance(const Vector4& a, const Vector4& b) { return (a - b).magnitude(); }

Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
    const Vector4 to = target - current;
    const float sq = to.sqrMagnitude();
    // The sq test also keeps the division below from dividing by zero. A negative delta skips the
    // snap and moves away from the target.
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + to / std::sqrt(sq) * maxDistanceDelta;
}

} // namespace sky
