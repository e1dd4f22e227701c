/*
 * Rotation maths on quaternions: conversion to and from Euler angles, angle-axis form and look
 * directions, plus interpolation. Slerp and RotateTowards share SlerpUnclamped, and LookRotation
 * builds an orthonormal basis for FromBasis or falls back to FromToRotation. Because q and -q are
 * the same rotation, the blends and Angle look at the sign of the dot product to take the shorter
 * way. Degenerate input such as a zero quaternion or zero axis gives the identity instead of a
 * division by zero.
 */
#include "engine/math/Quaternion.h"

#include <cmath>
#include <cstdio>

#include "engine/math/Mathf.h"

namespace sky {

namespace {

// Wraps degrees into [0, 360), also for results that round up to 360.
float WrapDegrees(float a) {
    // fmod keeps the sign of a, so -90 stays -90 and becomes 270 below. A tiny negative such as
    // -1e-6 plus 360 rounds to 360, which the last test turns into 0.
    float r = std::fmod(a, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

Quaternion SlerpUnclamped(const Quaternion& a, Quaternion b, float t) {
    float cosTheta = Quaternion::Dot(a, b);
    // A negative dot product means b lies on the far side; negating it keeps the rotation but
    // takes the shorter arc.
    if (cosTheta < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    float wa;
    float wb;
    if (cosTheta > 0.9995f) {
        // Nearly the same rotation: linear blend avoids dividing by sin(~0).
        wa = 1.0f - t;
        wb = t;
    } else {
        const float theta = std::acos(cosTheta);
        const float s = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    // Normalising repairs the length lost by the linear blend and any drift in the inputs.
    return Quaternion(wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w).normalized();
}

// Quaternion from an orthonormal basis (columns x, y, z).
Quaternion FromBasis(const Vector3& c0, const Vector3& c1, const Vector3& c2) {
    const float m00 = c0.x, m10 = c0.y, m20 = c0.z;
    const float m01 = c1.x, m11 = c1.y, m21 = c1.z;
    const float m02 = c2.x, m12 = c2.y, m22 = c2.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch solves first for a component that is large enough, since s is four times that
    // component and the others are divided by it. The identity has trace 3, so s = 4 and w = 1. A
    // half turn about y has trace -1, where this branch would divide by 0; the m11 branch gives s
    // = 4 and y = 1.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

} // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    const float hx = xDeg * Mathf::Deg2Rad * 0.5f;
    const float hy = yDeg * Mathf::Deg2Rad * 0.5f;
    const float hz = zDeg * Mathf::Deg2Rad * 0.5f;
    const Quaternion qx(std::sin(hx), 0.0f, 0.0f, std::cos(hx));
    const Quaternion qy(0.0f, std::sin(hy), 0.0f, std::cos(hy));
    const Quaternion qz(0.0f, 0.0f, std::sin(hz), std::cos(hz));
    // Turns about z first, then x, then y. eulerAngles takes apart this same order, so the two
    // must change together.
    return qy * qx * qz;
}

Quaternion Quaternion::Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }

Vector3 Quaternion::eulerAngles() const {
    // R = Ry * Rx * Rz: m12 = -sin x, m02 / m22 = tan y, m10 / m11 = tan z.
    const Quaternion q = normalized();
    const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    // Rounding can push the sine slightly past 1, for which asin would return NaN.
    const float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ex;
    float ey;
    float ez;
    if (std::fabs(sx) < 0.999999f) {
        // asin covers only -90..90 degrees, so angles may come back in another equivalent form:
        // Euler(100, 0, 0) reads back as about (80, 180, 180).
        ex = std::asin(sx);
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    } else {
        // Gimbal lock: only y + z (or y - z) is defined; put it all in y.
        ex = sx > 0.0f ? Mathf::PI * 0.5f : -Mathf::PI * 0.5f;
        // With z set to 0, the first matrix column depends on y alone. Euler(90, 30, 10) comes
        // back as about (90, 20, 0).
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        ez = 0.0f;
    }
    return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg), WrapDegrees(ez * Mathf::Rad2Deg)};
}

// The axis may have any nonzero length. The quaternion stores half the angle: 90 degrees about y
// gives (0, 0.7071, 0, 0.7071).
Quaternion Quaternion::AngleAxis(float angleDeg, const Vector3& axis) {
    const Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) return identity();
    const float h = angleDeg * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
    const Quaternion q = normalized();
    const float w = Mathf::Clamp(q.w, -1.0f, 1.0f);
    const float s = std::sqrt(1.0f - w * w);
    // s is the sine of half the angle. Near 0 the axis is undefined, so a fixed one is reported
    // with angle 0; this also covers w near -1, a full turn.
    if (s < 1e-6f) {
        angleDeg = 0.0f;
        axis = Vector3::right();
        return;
    }
    // A negative w gives an angle above 180: w = -0.5 yields 240.
    angleDeg = WrapDegrees(2.0f * std::acos(w) * Mathf::Rad2Deg);
    axis = Vector3(q.x / s, q.y / s, q.z / s);
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    const Vector3 r = Vector3::Cross(up, f);
    // up is parallel to forward or zero, so it cannot fix the roll; use the shortest turn from the
    // forward axis instead.
    if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward(), f);
    const Vector3 right = r.normalized();
    // Recomputed so that the basis is orthonormal even when up is not perpendicular to forward. It
    // needs no normalising, being the cross product of two perpendicular unit vectors.
    const Vector3 u = Vector3::Cross(f, right);
    return FromBasis(right, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    const float d = Vector3::Dot(a, b);
    if (d < -0.999999f) {
        // Opposite: half a turn about any perpendicular axis.
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        // The first cross product vanishes when a lies along the right axis; up then serves.
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin(angle) and w is 1 + cos(angle), whose ratio is the tangent
    // of half the angle. This avoids trigonometric calls, but both terms vanish for opposite
    // vectors, hence the branch above.
    return Quaternion(c.x, c.y, c.z, 1.0f + d).normalized();
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float sq = Dot(q, q);
    if (sq < Mathf::Epsilon) return identity();
    // Dividing the conjugate by the squared length makes this correct for non-unit quaternions
    // too.
    return {-q.x / sq, -q.y / sq, -q.z / sq, q.w / sq};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    const float d = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    // Rotations less than about 0.16 degrees apart give exactly 0, a value RotateTowards tests
    // for.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    // Returns b itself, with its sign and length unchanged, rather than a normalised blend.
    if (t >= 1.0f) return b;
    return SlerpUnclamped(a, b, Mathf::Max(t, 0.0f));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    // Flips b's weight for the shorter way. At t = 1 the result can therefore be -b, the same
    // rotation with opposite signs.
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float wa = 1.0f - t;
    const float wb = t * sign;
    return Quaternion(wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w).normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Also keeps the division below away from a zero angle. With 90 degrees to go and a limit of
    // 30, the blend factor is 1/3; a negative limit turns away from the target.
    if (angle == 0.0f || maxDegreesDelta >= angle) return to;
    return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

Quaternion Quaternion::normalized() const {
    const float m = std::sqrt(Dot(*this, *this));
    if (m < 1e-20f) return identity();
    return {x / m, y / m, z / m, w / m};
}

std::string Quaternion::ToString() const {
    char buf[128];
    std::snprintf(buf, sizeof buf, "(%.5f, %.5f, %.5f, %.5f)", static_cast<double>(x), static_cast<double>(y),
                  static_cast<double>(z), static_cast<double>(w));
    return buf;
}

} // namespace sky
