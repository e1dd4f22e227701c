/*
 * Plane construction and queries built on one signed distance, Dot(normal, point) + distance. Side
 * tests and projection onto the plane all go through GetDistanceToPoint, which measures true
 * length only while normal has unit length.
 */
#include "engine/math/Plane.h"

#include <cstdio>

#include "engine/math/Mathf.h"

namespace sky {

// distance reads the already normalised normal, so normal must stay declared before it. Normal (0,
// 2, 0) through (0, 5, 0) stores (0, 1, 0) and -5.
Plane::Plane(const Vector3& inNormal, const Vector3& inPoint)
    : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, inPoint)) {}

Plane::Plane(const Vector3& inNormal, float d) : normal(inNormal.normalized()), distance(d) {}

Plane::Plane(const Vector3& a, const Vector3& b, const Vector3& c)
    : normal(Vector3::Cross(b - a, c - a).normalized()), distance(-Vector3::Dot(normal, a)) {}

float Plane::GetDistanceToPoint(const Vector3& point) const { return Vector3::Dot(normal, point) + distance; }

// A point exactly on the plane counts as not on the positive side, so SameSide groups it with the
// negative side.
bool Plane::GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }

bool Plane::SameSide(const Vector3& a, const Vector3& b) const { return GetSide(a) == GetSide(b); }

Vector3 Plane::ClosestPointOnPlane(const Vector3& point) const {
    return point - normal * GetDistanceToPoint(point);
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float along = Vector3::Dot(ray.direction, normal);
    const float toPlane = -Vector3::Dot(ray.origin, normal) - distance;
    if (Mathf::Approximately(along, 0.0f)) {
        enter = 0.0f;
        return false;
    }
    // Measured in multiples of ray.direction. For the plane y = 0, origin y = 10 and direction (0,
    // -1, 0), this is -10 / -1 = 10.
    enter = toPlane / along;
    return enter > 0.0f;
}

Plane Plane::flipped() const {
    Plane p;
    p.normal = -normal;
    p.distance = -distance;
    return p;
}

std::string Plane::ToString() const {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(distance));
    return "(normal:" + normal.ToString() + ", distance:" + buf + ")";
}

} // namespace sky
