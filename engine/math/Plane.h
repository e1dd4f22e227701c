#pragma once
// Infinite plane: points p with Dot(normal, p) + distance == 0. The normal
// is unit length and points to the positive side.
#include <string>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace sky {

struct Plane {
    Vector3 normal = Vector3::up();
    float distance = 0.0f;

    constexpr Plane() = default;
    // Through inPoint, facing inNormal (normalised).
    Plane(const Vector3& inNormal, const Vector3& inPoint);
    // Facing inNormal (normalised), at signed offset d along it from the origin.
    Plane(const Vector3& inNormal, float d);
    // Through three points; facing Cross(b - a, c - a).
    Plane(const Vector3& a, const Vector3& b, const Vector3& c);

    // Signed: positive on the side the normal points to.
    float GetDistanceToPoint(const Vector3& point) const;
    // True on the positive side.
    bool GetSide(const Vector3& point) const;
    bool SameSide(const Vector3& a, const Vector3& b) const;
    Vector3 ClosestPointOnPlane(const Vector3& point) const;
    // Distance along the ray to the plane in enter. False when the ray is
    // parallel (enter = 0) or the plane lies behind the origin (enter <= 0,
    // the negative distance to the crossing behind).
    bool Raycast(const Ray& ray, float& enter) const;
    // Same plane seen from the other side.
    Plane flipped() const;
    std::string ToString() const;
};

} // namespace sky
