/*
 * Builds a scaled capsule shape from a centre, radius, height and axis, with the setters reporting
 * changes through ShapeChanged. The axis index is clamped again wherever the shape is built.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace sky {

void CapsuleCollider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    direction_ = std::clamp(axis, 0, 2);
    ShapeChanged();
}

void CapsuleCollider::OnAfterLoad() {
    // Loading can fill direction_ through the field in Describe, past SetDirection's clamp, so it
    // is clamped before the base class announces the shape.
    direction_ = std::clamp(direction_, 0, 2);
    Collider::OnAfterLoad();
}

ColliderShape CapsuleCollider::LocalShape(const Vector3& scale) const {
    ColliderShape s;
    s.type = ColliderShape::Type::Capsule;
    s.axis = std::clamp(direction_, 0, 2);
    s.center = Vector3::Scale(scale, center_);
    const float sx = std::fabs(scale.x), sy = std::fabs(scale.y), sz = std::fabs(scale.z);
    const float along = s.axis == 0 ? sx : (s.axis == 1 ? sy : sz);
    const float across = s.axis == 0 ? std::max(sy, sz) : (s.axis == 1 ? std::max(sx, sz) : std::max(sx, sy));
    // With axis Y and scale (1, 3, 2), the default radius 0.5 becomes 1 and the default height 2
    // becomes 6.
    s.radius = std::fabs(radius_) * across;
    s.height = std::max(std::fabs(height_) * along, 2.0f * s.radius);
    return s;
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
    t.Base<Collider>();
    t.Field("center", &CapsuleCollider::center_);
    t.Field("radius", &CapsuleCollider::radius_);
    t.Field("height", &CapsuleCollider::height_);
    t.Field("direction", &CapsuleCollider::direction_);
}

}  // namespace sky
