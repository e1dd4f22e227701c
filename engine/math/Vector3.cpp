/*
 * Implements the 3D vector operations that need square roots, trigonometry or branching.
 * RotateTowards and Slerp share one scheme: split each vector into length and unit direction, turn
 * the direction with TurnTowards, change the length separately, then recombine them. Vectors too
 * short to have a direction fall back to straight-line movement. SmoothDamp is the one operation
 * with state between calls, and that state lives in the caller's velocity argument.
 */
#include "engine/math/Vector3.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/math/Mathf.h"
#include "engine/math/Vector4.h"

namespace sky {

Vector3::Vector3(const Vector4& v) : x(v.x), y(v.y), z(v.z) {}

float& Vector3::operator[](int i) {
    switch (i) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        default: throw std::out_of_range("Vector3 index must be 0, 1 or 2");
    }
}

float Vector3::operator[](int i) const { return const_cast<Vector3&>(*this)[i]; }

float Vector3::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector3 Vector3::normalized() const {
    const float m = magnitude();
    return m > 1e-5f ? *this / m : zero();
}

std::string Vector3::ToString() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(x), static_cast<double>(y),
                  static_cast<double>(z));
    return buf;
}

float Vector3::Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    const float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Keeps rounding error from taking the cosine outside the domain of acos.
    const float d = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(d) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // The cross product's side of axis decides the sign: right to up about forward has cross (0,
    // 0, 1), so the angle is +90.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 to = target - current;
    const float sq = to.sqrMagnitude();
    // Returning target itself avoids dividing by zero and stops rounding from leaving a small gap.
    // A negative delta skips the distance test and moves away.
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + to / std::sqrt(sq) * maxDistanceDelta;
}

namespace {

// Some unit vector perpendicular to the unit vector n.
Vector3 AnyPerpendicular(const Vector3& n) {
    // Crossing nearly parallel vectors gives almost zero, so an n close to the X axis is crossed
    // with up instead: (1, 0, 0) gives (0, 0, 1).
    const Vector3 c = Vector3::Cross(n, std::fabs(n.x) < 0.9f ? Vector3::right() : Vector3::up());
    return c.normalized();
}

// Unit direction a turned towards unit direction b by angle radians (may pass b).
Vector3 TurnTowards(const Vector3& a, const Vector3& b, float angle) {
    Vector3 axis = Vector3::Cross(a, b);
    // For unit inputs this is the squared sine, tiny when they are parallel or opposite. Parallel
    // needs no turn; opposite has no unique turning plane, so an arbitrary perpendicular axis is
    // used.
    if (axis.sqrMagnitude() < 1e-12f) {
        if (Vector3::Dot(a, b) > 0.0f) return b;
        axis = AnyPerpendicular(a);
    } else {
        axis = axis.normalized();
    }
    // Rodrigues' rotation of a about axis (a is perpendicular to axis).
    const Vector3 ortho = Vector3::Cross(axis, a);
    // Normalising again removes the small length drift from the trigonometry, so callers can scale
    // the result directly.
    return (a * std::cos(angle) + ortho * std::sin(angle)).normalized();
}

} // namespace

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    const float lenCurrent = current.magnitude();
    const float lenTarget = target.magnitude();
    if (lenCurrent <= 1e-5f || lenTarget <= 1e-5f) return MoveTowards(current, target, maxMagnitudeDelta);
    const Vector3 a = current / lenCurrent;
    const Vector3 b = target / lenTarget;
    const float angle = std::acos(Mathf::Clamp(Dot(a, b), -1.0f, 1.0f));
    // A negative delta turns away from target, and the lower bound stops it at the opposite
    // direction: at 60 degrees apart the step cannot go below -120.
    const float step = Mathf::Clamp(maxRadiansDelta, angle - Mathf::PI, angle);
    // A full step uses b directly, so the direction arrives without trigonometric error.
    const Vector3 dir = step >= angle ? b : TurnTowards(a, b, step);
    return dir * Mathf::MoveTowards(lenCurrent, lenTarget, maxMagnitudeDelta);
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    t = Mathf::Clamp01(t);
    const float lenA = a.magnitude();
    const float lenB = b.magnitude();
    if (lenA <= 1e-5f || lenB <= 1e-5f) return LerpUnclamped(a, b, t);
    const Vector3 da = a / lenA;
    const Vector3 db = b / lenB;
    const float angle = std::acos(Mathf::Clamp(Dot(da, db), -1.0f, 1.0f));
    const Vector3 dir = t >= 1.0f ? db : TurnTowards(da, db, angle * t);
    // Length is blended independently of direction: lengths 2 and 4 at t = 0.5 give 3.
    return dir * Mathf::LerpUnclamped(lenA, lenB, t);
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    const float sq = onNormal.sqrMagnitude();
    if (sq < Mathf::Epsilon) return zero();
    // Dividing by the squared length means onNormal need not be unit: (3, 4, 0) onto (2, 0, 0)
    // scales by 6 / 4 = 1.5, giving (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    // With a zero normal the projection is zero, so v comes back unchanged.
    return v - Project(v, planeNormal);
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    return v.sqrMagnitude() > maxLength * maxLength ? v.normalized() * maxLength : v;
}

// Closed-form critically damped spring (Game Programming Gems 4, 1.10),
// with the change clamped to maxSpeed * smoothTime.
Vector3 Vector3::SmoothDamp(const Vector3& current, Vector3 const& targetIn, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) with a polynomial. A zero deltaTime makes x 0 and decay 1, so the
    // position stays put.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 change = ClampMagnitude(current - targetIn, maxSpeed * smoothTime);
    // Rebuilds the target from the clamped change, so the spring chases a nearer point when the
    // real one is too far away.
    const Vector3 target = current - change;
    const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    // Must run before the velocity is used again, but after temp, which needs the old value.
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vector3 output = target + (change + temp) * decay;
    // Never overshoot the original target.
    if (Dot(targetIn - current, output - targetIn) > 0.0f) {
        output = targetIn;
        // Clearing the velocity stops leftover speed from carrying the next call past the target.
        currentVelocity = zero();
    }
    return output;
}

} // namespace sky
