/*
 * Tests world points and spheres against a box by first taking them into the object's local space
 * with LocalPoint, where the box is axis-aligned however the object is turned. The top and bottom
 * tests build on ContainsWorldPoint. The random point methods pick in local coordinates and at
 * most add the object's position.
 */
#include "framework/SpatialBounds.h"

#include <cmath>

#include "engine/core/MathCodecs.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

namespace sky {

void SpatialBounds::Describe(TypeBuilder<SpatialBounds>& t) {
    t.Base<MonoBehaviour>();
    t.Field("size", &SpatialBounds::size);
    t.Field("center", &SpatialBounds::center);
}

Quaternion SpatialBounds::Rotation() const { return transform().rotation(); }

Matrix4x4 SpatialBounds::LocalToWorldMatrix() const { return transform().localToWorldMatrix(); }

Vector3 SpatialBounds::LocalPoint(const Vector3& world) const { return transform().InverseTransformPoint(world); }

bool SpatialBounds::ContainsWorldPoint(const Vector3& value) const {
    const Vector3 p = LocalPoint(value);
    const Vector3 half = size * 0.5f;
    // The absolute half size makes a negative size act like a positive one. With center.x 1 and
    // size.x 4, local x from -1 to 3 is inside.
    return std::fabs(p.x - center.x) <= std::fabs(half.x) && std::fabs(p.y - center.y) <= std::fabs(half.y) &&
           std::fabs(p.z - center.z) <= std::fabs(half.z);
}

bool SpatialBounds::PointOnTopOfBound(const Vector3& value) const {
    // The comparison is strict here and in the bottom test, so a point exactly at the centre's
    // height is in neither half.
    return ContainsWorldPoint(value) && LocalPoint(value).y > center.y;
}

bool SpatialBounds::PointOnBottomOfBound(const Vector3& value) const {
    return ContainsWorldPoint(value) && LocalPoint(value).y < center.y;
}

bool SpatialBounds::IsIntersection(const Sphere& sphere) const {
    const Vector3 c = LocalPoint(sphere.Center());
    const Bounds box = Value();
    const Vector3 lo = box.min();
    const Vector3 hi = box.max();
    // Clamping each axis gives the box point nearest to the sphere's centre. A centre inside the
    // box clamps to itself, so the distance is 0 and any positive radius intersects.
    const Vector3 clamped(std::fmin(std::fmax(c.x, lo.x), hi.x), std::fmin(std::fmax(c.y, lo.y), hi.y),
                          std::fmin(std::fmax(c.z, lo.z), hi.z));
    return Vector3::Distance(c, clamped) < sphere.Radius();
}

Vector3 SpatialBounds::GetPosition() const { return transform().position(); }

Vector3 SpatialBounds::GetRandomPoint(bool hasPosition) const {
    // Halving comes after the draw: size.x 4 draws from -4 to 4 and offsets by -2 to 2.
    const float x = center.x + Random::Range(-size.x, size.x) / 2.0f;
    const float y = center.y + Random::Range(-size.y, size.y) / 2.0f;
    const float z = center.z + Random::Range(-size.z, size.z) / 2.0f;
    Vector3 p(x, y, z);
    if (hasPosition) p += transform().position();
    return p;
}

// Unlike the other overload, this one has no option to add the object's position.
Vector3 SpatialBounds::GetRandomPoint(bool randomX, bool randomY, bool randomZ) const {
    Vector3 p = center;
    if (randomX) p.x += Random::Range(-size.x, size.x) / 2.0f;
    if (randomY) p.y += Random::Range(-size.y, size.y) / 2.0f;
    if (randomZ) p.z += Random::Range(-size.z, size.z) / 2.0f;
    return p;
}

}  // namespace sky
