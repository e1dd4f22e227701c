/*
 * Acts as a damped spring between two anchors by adding forces to the bodies instead of creating a
 * Bullet constraint. ApplyForces measures the anchor distance, finds how far it lies outside the
 * allowed range, and pushes both ends with equal and opposite forces.
 */
#include "engine/physics/SpringJoint.h"

#include <algorithm>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"

namespace sky {

using detail::FromBt;
using detail::ToBt;

std::unique_ptr<btTypedConstraint> SpringJoint::CreateConstraint(btRigidBody&, btRigidBody&, const btTransform&,
                                                                 const btTransform&) const {
    return nullptr;  // a spring of forces, applied each step
}

float SpringJoint::currentDistance() const { return Vector3::Distance(worldAnchor(), worldConnectedAnchor()); }

void SpringJoint::ApplyForces(float dt) {
    Rigidbody* self = body();
    if (!self || dt <= 0 || connectionLost()) return;
    Rigidbody* other = connectedBody();
    const Vector3 pa = worldAnchor();
    const Vector3 pb = worldConnectedAnchor();
    const Vector3 d = pb - pa;
    const float dist = d.magnitude();
    // Signed: positive pulls, negative pushes. With a range of 1 to 2, distance 2.5 gives 0.5 and
    // distance 0.4 gives -0.6.
    float excess = 0;
    if (dist > maxDistance_) excess = dist - maxDistance_;
    else if (dist < minDistance_) excess = dist - minDistance_;
    if (excess == 0) return;

    // Coincident anchors have no direction, so up is used to separate them.
    const Vector3 n = dist > 1e-6f ? d / dist : Vector3::up();
    const bool aMoves = !self->isKinematic();
    const bool bMoves = other && !other->isKinematic();
    // A kinematic body or the world counts as infinitely heavy and adds nothing; if neither end
    // can move, there is nothing to do.
    const float invMass = (aMoves ? 1.0f / self->mass() : 0.0f) + (bMoves ? 1.0f / other->mass() : 0.0f);
    if (invMass <= 0) return;
    auto pointVelocity = [](const Rigidbody* rb, const Vector3& p) {
        if (!rb) return Vector3::zero();
        return rb->velocity() + Vector3::Cross(rb->angularVelocity(), p - rb->worldCenterOfMass());
    };
    // Positive when the anchors move apart, so the damper term then adds to the pull.
    const float closing = Vector3::Dot(pointVelocity(other, pb) - pointVelocity(self, pa), n);
    // The damper is capped at the value that stops the relative motion in one
    // step, so stiff dampers on light bodies stay stable.
    const float damper = std::min(damper_, 1.0f / (invMass * dt));
    const float f = spring_ * excess + damper * closing;
    if (f == 0) return;
    if (aMoves) self->AddForceAtPosition(n * f, pa);
    if (bMoves) other->AddForceAtPosition(n * -f, pb);
}

void SpringJoint::Describe(TypeBuilder<SpringJoint>& t) {
    t.Base<Joint>();
    t.Field("spring", &SpringJoint::spring_);
    t.Field("damper", &SpringJoint::damper_);
    t.Field("minDistance", &SpringJoint::minDistance_);
    t.Field("maxDistance", &SpringJoint::maxDistance_);
}

}  // namespace sky
