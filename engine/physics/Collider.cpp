/*
 * Ties a collider's lifetime to the physics system and answers geometric questions about it.
 * Enabling registers it, disabling removes it, and shape changes are passed on only while it holds
 * simulation state. The queries need no such state: they ask the subclass for LocalShape and place
 * the result in the world.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/SimState.h"

namespace sky {

// Defined here because sim_ points to a type that is only forward declared in the header.
Collider::Collider() = default;

// The simulation lets go of a collider in OnDisable; this only covers a
// collider destroyed without ever being disabled.
Collider::~Collider() {
    if (sim_ && system_) system_->RemoveCollider(*this);
}

void Collider::OnEnable() {
    system_ = &world().System<PhysicsSystem>();
    system_->AddCollider(*this);
}

void Collider::OnDisable() {
    if (sim_ && system_) system_->RemoveCollider(*this);
}

void Collider::OnAfterLoad() { ShapeChanged(); }

void Collider::SetIsTrigger(bool value) {
    // Setting the same value again causes no shape change.
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (sim_ && system_) system_->ColliderChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (!isAttached()) return nullptr;
    return gameObject().GetComponentInParent<Rigidbody>(true);
}

ColliderShape Collider::GetShapeAt(const Vector3& position, const Quaternion& rotation) const {
    // The pose is the caller's, but the scale is the transform's current one.
    ColliderShape s = LocalShape(transform().lossyScale());
    if (followsRotation()) {
        s.center = position + rotation * s.center;
        s.rotation = rotation * s.rotation;
    } else {
        // The offset is not turned either: at position (5, 0, 0) with offset (1, 0, 0) and a half
        // turn about Y, the centre is (6, 0, 0) instead of (4, 0, 0).
        s.center = position + s.center;
    }
    return s;
}

ColliderShape Collider::GetWorldShape() const {
    const Transform& t = transform();
    return GetShapeAt(t.position(), t.rotation());
}

Bounds Collider::bounds() const { return GetWorldShape().bounds(); }

Vector3 Collider::ClosestPoint(const Vector3& position) const { return GetWorldShape().ClosestPoint(position); }

void Collider::GetWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    GetWorldShape().AppendTriangles(vertices, indices);
}

void Collider::Describe(TypeBuilder<Collider>& t) {
    t.Base<Behaviour>();
    t.Field("isTrigger", &Collider::isTrigger_);
}

}  // namespace sky
