#pragma once
// Unit quaternion rotation in the engine's left-handed space. Angles are in
// degrees. Euler angles are applied Z first, then X, then Y
// (Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward)),
// so a positive X tilts forward down and a positive Y turns forward right.
#include <string>

#include "engine/math/Vector3.h"

namespace sky {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    // Default is the identity rotation.
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(const Vector3& eulerDeg);
    // Each component in [0, 360). At the X = +-90 singularity z is reported as 0.
    Vector3 eulerAngles() const;

    // Zero axis gives the identity.
    static Quaternion AngleAxis(float angleDeg, const Vector3& axis);
    // Angle in [0, 360) degrees and unit axis; the identity gives 0 about +X.
    void ToAngleAxis(float& angleDeg, Vector3& axis) const;
    // Rotation whose +Z looks along forward with +Y as close to up as possible.
    // Zero forward gives the identity; up parallel to forward falls back to the
    // shortest rotation from +Z to forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    // Shortest rotation taking from's direction onto to's; identity for a zero vector.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

    static Quaternion Inverse(const Quaternion& q);
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b);
    // Shortest-path interpolations; t clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    // Turns from towards to by at most maxDegreesDelta.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

    // Unit length; an (almost) zero quaternion gives the identity.
    Quaternion normalized() const;
    void Normalize() { *this = normalized(); }
    std::string ToString() const;
};

// a * b rotates by b first, then by a.
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v by q.
constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
    // v + 2w(u x v) + 2u x (u x v), with u the vector part.
    const Vector3 u(q.x, q.y, q.z);
    const Vector3 t = 2.0f * Vector3::Cross(u, v);
    return v + q.w * t + Vector3::Cross(u, t);
}

// Same rotation within a tiny tolerance (q and -q compare unequal).
constexpr bool operator==(const Quaternion& a, const Quaternion& b) { return Quaternion::Dot(a, b) > 1.0f - 1e-6f; }

} // namespace sky
