/*
 * Holds a sphere's centre and radius and turns them into a scaled shape on request; both setters
 * call ShapeChanged after storing.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace sky {

void SphereCollider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

ColliderShape SphereCollider::LocalShape(const Vector3& scale) const {
    ColliderShape s;
    s.type = ColliderShape::Type::Sphere;
    s.center = Vector3::Scale(scale, center_);
    // Absolute values keep mirrored scales from giving a negative radius: scale (1, -3, 2) with
    // radius 0.5 gives 1.5.
    const float k = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    s.radius = std::fabs(radius_) * k;
    return s;
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
    t.Base<Collider>();
    t.Field("center", &SphereCollider::center_);
    t.Field("radius", &SphereCollider::radius_);
}

}  // namespace sky
