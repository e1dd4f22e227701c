/*
 * Implements the planar vector operations that need square roots, trigonometry, formatting or
 * exceptions. Lengths and angles are built on sqrMagnitude and Dot, with guards where a tiny
 * length would make a division meaningless. SmoothDamp holds no spring maths of its own and goes
 * through Vector3.
 */
#include "engine/math/Vector2.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace sky {

Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

float& Vector2::operator[](int i) {
    switch (i) {
        case 0: return x;
        case 1: return y;
        default: throw std::out_of_range("Vector2 index must be 0 or 1");
    }
}

// Reuses the switch above; the cast is harmless because the reference is only read here.
float Vector2::operator[](int i) const { return const_cast<Vector2&>(*this)[i]; }

float Vector2::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector2 Vector2::normalized() const {
    const float m = magnitude();
    return m > 1e-5f ? *this / m : zero();
}

std::string Vector2::ToString() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", static_cast<double>(x), static_cast<double>(y));
    return buf;
}

float Vector2::Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }

float Vector2::Angle(const Vector2& from, const Vector2& to) {
    const float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine slightly past 1, for which acos would return NaN.
    const float d = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(d) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    // The 2D cross product supplies the sign: (1, 0) to (0, 1) gives 1 * 1 - 0 * 0 = 1, hence +90.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    const Vector2 to = target - current;
    const float sq = to.sqrMagnitude();
    // A zero distance must return here or the division below fails. The sign check matters because
    // squaring hides it: a delta of -1 at distance 0.5 would otherwise snap to the target instead
    // of moving away.
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + to / std::sqrt(sq) * maxDistanceDelta;
}

Vector2 Vector2::Reflect(const Vector2& inDirection, const Vector2& inNormal) {
    // Expects a unit normal. For (1, -1) against (0, 1) the dot is -1, so (0, 2) is added and the
    // result is (1, 1).
    return -2.0f * Dot(inNormal, inDirection) * inNormal + inDirection;
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
    return v.sqrMagnitude() > maxLength * maxLength ? v.normalized() * maxLength : v;
}

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    // The planar case of the 3D spring.
    Vector3 velocity(currentVelocity);
    // Every z input is zero, so z stays zero and dropping it afterwards loses nothing.
    const Vector3 out = Vector3::SmoothDamp(Vector3(current), Vector3(target), velocity, smoothTime, maxSpeed, deltaTime);
    currentVelocity = Vector2(velocity);
    return Vector2(out);
}

} // namespace sky
