/*
 * Turns a box's stored centre and size into a scaled ColliderShape; the setters report each change
 * through ShapeChanged.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace sky {

void BoxCollider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& s) {
    size_ = s;
    ShapeChanged();
}

ColliderShape BoxCollider::LocalShape(const Vector3& scale) const {
    ColliderShape s;
    s.type = ColliderShape::Type::Box;
    s.center = Vector3::Scale(scale, center_);
    const Vector3 size = Vector3::Scale(scale, size_);
    // fabs keeps the extents non-negative under mirroring: size x 2 at scale x -3 gives -6, then
    // half extent 3.
    s.halfExtents = Vector3(std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)) * 0.5f;
    return s;
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
    t.Base<Collider>();
    t.Field("center", &BoxCollider::center_);
    t.Field("size", &BoxCollider::size_);
}

}  // namespace sky
