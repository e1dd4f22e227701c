/*
 * Keeps a body's settings in component fields and mirrors them into a Bullet rigid body while the
 * component is registered with its world's PhysicsSystem. Setters store the value first and then
 * touch Bullet if sim_ exists, so values set earlier wait in the fields. Damping, gravity, axis
 * locks and continuous collision go through ApplySettings; changes to the shape or the kinematic
 * flag are handed to the system instead. Forces act on the Bullet body at once and are dropped
 * when there is no simulation or the body is kinematic. MovePosition and MoveRotation leave a
 * target in sim_ and queue the body with the system.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/SimState.h"

namespace sky {

using detail::FromBt;
using detail::ToBt;

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (sim_ && system_) system_->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    system_ = &world().System<PhysicsSystem>();
    system_->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (sim_ && system_) {
        // The getters read the Bullet body while sim_ exists, so the velocities must be copied out
        // before RemoveBody. Afterwards the same getters can answer from these fields.
        velocity_ = velocity();
        angularVelocity_ = angularVelocity();
        system_->RemoveBody(*this);
    }
}

// Described fields are bound by member pointer, so loading bypasses the setters and the mass floor
// has to be applied again. A negative drag needs no clamp here because DampingFor treats it as 0.
void Rigidbody::OnAfterLoad() {
    mass_ = std::max(mass_, 1e-7f);
    if (sim_ && system_) {
        system_->BodyFlagsChanged(*this);
        system_->BodyShapeChanged(*this);
    }
}

void Rigidbody::SetMass(float mass) {
    mass_ = std::max(mass, 1e-7f);
    if (!sim_ || isKinematic_) return;
    // Takes effect at once, so forces added right after see the new mass.
    btRigidBody& b = *sim_->body;
    btVector3 inertia(1, 1, 1);
    // Bullet's empty shape cannot compute an inertia, so a body without colliders gets 0.1 * mass
    // per axis, that of a solid sphere of radius 0.5. Mass 2 gives 0.2.
    if (b.getCollisionShape() == sim_->empty.get()) inertia *= 0.1f * mass_;
    else b.getCollisionShape()->calculateLocalInertia(mass_, inertia);
    b.setMassProps(mass_, inertia);
    // setMassProps changes the local inverse inertia; this refreshes the world-space tensor that
    // torques use.
    b.updateInertiaTensor();
}

void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
    ApplySettings();
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
    ApplySettings();
}

void Rigidbody::SetUseGravity(bool value) {
    useGravity_ = value;
    ApplySettings();
    // Changing gravity does not wake a Bullet body, so a sleeping one would stay hanging in the
    // air.
    WakeUp();
}

void Rigidbody::SetIsKinematic(bool value) {
    if (isKinematic_ == value) return;
    isKinematic_ = value;
    if (sim_ && system_) system_->BodyFlagsChanged(*this);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    detection_ = mode;
    ApplySettings();
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    ApplySettings();
}

// Bullet damping multiplies velocity by (1 - d)^dt each step; choose d so the
// step factor is 1 / (1 + drag * dt).
static btScalar DampingFor(float drag, float dt) {
    // Also guards the division by dt below.
    if (drag <= 0 || dt <= 0) return 0;
    // With drag 1 and dt 0.02, d = 1 - 1.02^-50, about 0.63. Bullet then scales velocity by
    // 0.37^0.02, about 0.98, which is 1 / 1.02.
    return 1.0f - std::pow(1.0f + drag * dt, -1.0f / dt);
}

// The damping is right for steps of lastStep_ and the sweep sizes for the current shape, so this
// has to run again when either changes.
void Rigidbody::ApplySettings() {
    if (!sim_ || !system_) return;
    btRigidBody& b = *sim_->body;
    const float dt = system_->lastStep_;
    b.setDamping(DampingFor(drag_, dt), DampingFor(angularDrag_, dt));
    b.setGravity(useGravity_ && !isKinematic_ ? ToBt(system_->gravity()) : btVector3(0, 0, 0));
    // Bullet multiplies forces and impulses by these factors, so 0 locks an axis: FreezePositionY
    // alone gives the linear factor (1, 0, 1).
    auto free = [&](RigidbodyConstraints f) { return HasFlag(constraints_, f) ? 0.0f : 1.0f; };
    b.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
                                free(RigidbodyConstraints::FreezePositionZ)));
    b.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX), free(RigidbodyConstraints::FreezeRotationY),
                                 free(RigidbodyConstraints::FreezeRotationZ)));
    if (detection_ == CollisionDetectionMode::Discrete) {
        // A threshold of 0 turns Bullet's swept test off.
        b.setCcdMotionThreshold(0);
        b.setCcdSweptSphereRadius(0);
    } else {
        btVector3 lo, hi;
        b.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 half = (hi - lo) * 0.5f;
        // The thinnest half extent sets how far the body may move in a step before Bullet sweeps a
        // sphere along its path. Half extents (0.5, 0.1, 1) give a threshold of 0.1 and a sphere
        // of 0.08. The 0.01 floor keeps a flat shape from yielding 0, which would disable the
        // sweep.
        const float minHalf = std::max(0.01f, std::min({half.x(), half.y(), half.z()}));
        b.setCcdMotionThreshold(minHalf);
        b.setCcdSweptSphereRadius(minHalf * 0.8f);
    }
}

Vector3 Rigidbody::velocity() const { return sim_ ? FromBt(sim_->body->getLinearVelocity()) : velocity_; }

void Rigidbody::SetVelocity(const Vector3& v) {
    velocity_ = v;
    if (!sim_ || isKinematic_) return;
    sim_->body->setLinearVelocity(ToBt(v));
    // Setting a velocity does not wake a Bullet body by itself.
    sim_->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return sim_ ? FromBt(sim_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    angularVelocity_ = w;
    if (!sim_ || isKinematic_) return;
    sim_->body->setAngularVelocity(ToBt(w));
    sim_->body->activate(true);
}

Vector3 Rigidbody::centerOfMass() const {
    // An explicit centre wins; without one, an unsimulated body has no computed centre to offer
    // and returns the stored field.
    if (centerOfMassSet_ || !sim_) return centerOfMass_;
    return sim_->com;
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    centerOfMass_ = local;
    centerOfMassSet_ = true;
    if (sim_ && system_) system_->BodyShapeChanged(*this);
}

void Rigidbody::ResetCenterOfMass() {
    centerOfMassSet_ = false;
    centerOfMass_ = Vector3::zero();
    if (sim_ && system_) system_->BodyShapeChanged(*this);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    // Bullet places a body's origin at its centre of mass, so this can differ from position().
    if (sim_) return FromBt(sim_->body->getCenterOfMassPosition());
    return transform().position() + transform().rotation() * centerOfMass_;
}

Vector3 Rigidbody::position() const { return transform().position(); }
Quaternion Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::MovePosition(const Vector3& p) {
    if (!sim_) {
        transform().SetPosition(p);
        return;
    }
    // Position and rotation have separate flags, so either can be requested alone or both for the
    // same step.
    sim_->hasMovePosition = true;
    sim_->movePosition = p;
    if (system_) system_->QueueBody(*this);
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (!sim_) {
        transform().SetRotation(q);
        return;
    }
    sim_->hasMoveRotation = true;
    sim_->moveRotation = q.normalized();
    if (system_) system_->QueueBody(*this);
}

// Forces accumulate in Bullet until the step integrates them, while impulses change the velocity
// immediately. Bullet divides both by mass, so the two mass-independent modes multiply by it
// first: VelocityChange of 3 on mass 2 applies an impulse of 6 and adds 3.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!sim_ || isKinematic_) return;
    btRigidBody& b = *sim_->body;
    b.activate(true);
    switch (mode) {
        case ForceMode::Force: b.applyCentralForce(ToBt(force)); break;
        case ForceMode::Acceleration: b.applyCentralForce(ToBt(force * mass_)); break;
        case ForceMode::Impulse: b.applyCentralImpulse(ToBt(force)); break;
        case ForceMode::VelocityChange: b.applyCentralImpulse(ToBt(force * mass_)); break;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!sim_ || isKinematic_) return;
    btRigidBody& b = *sim_->body;
    b.activate(true);
    // World inertia times a vector: rotate into the principal frame, scale, rotate back.
    auto inertiaTimes = [&](const btVector3& v) {
        const btMatrix3x3& r = b.getWorldTransform().getBasis();
        btVector3 local = r.transpose() * v;
        const btVector3 inv = b.getInvInertiaDiagLocal();
        // The inverse inertia is 0 on an axis that cannot be turned; such an axis gets no torque
        // instead of a division by zero. An inverse of 0.5 turns 3 into 6.
        for (int i = 0; i < 3; ++i) local[i] = inv[i] != 0 ? local[i] / inv[i] : 0;
        return r * local;
    };
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force: b.applyTorque(t); break;
        case ForceMode::Acceleration: b.applyTorque(inertiaTimes(t)); break;
        case ForceMode::Impulse: b.applyTorqueImpulse(t); break;
        // No inertia is needed here, but setAngularVelocity ignores the angular factor, so it is
        // applied by hand to keep frozen axes still.
        case ForceMode::VelocityChange: b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor()); break;
    }
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (!sim_ || isKinematic_) return;
    btRigidBody& b = *sim_->body;
    b.activate(true);
    // Bullet expects the offset from the centre of mass, not a world point; the offset is what
    // produces the spin.
    const btVector3 rel = ToBt(position) - b.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: b.applyForce(ToBt(force), rel); break;
        case ForceMode::Acceleration: b.applyForce(ToBt(force * mass_), rel); break;
        case ForceMode::Impulse: b.applyImpulse(ToBt(force), rel); break;
        case ForceMode::VelocityChange: b.applyImpulse(ToBt(force * mass_), rel); break;
    }
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!sim_ || isKinematic_) return;
    const Vector3 origin(position.x, position.y - upwardsModifier, position.z);
    const Vector3 d = worldCenterOfMass() - origin;
    const float dist = d.magnitude();
    float falloff = 1.0f;
    if (radius > 0) {
        // The distance is measured from the lowered origin, so upwardsModifier also affects who is
        // in range. With radius 5, a distance of 2 leaves 0.6 of the force.
        if (dist >= radius) return;
        falloff = 1.0f - dist / radius;
    }
    // A body centred on the explosion point has no direction to flee, so it is pushed straight up.
    const Vector3 dir = dist > 1e-6f ? d / dist : Vector3::up();
    AddForce(dir * (force * falloff), mode);
}

bool Rigidbody::IsSleeping() const { return sim_ && sim_->body->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::WakeUp() {
    if (sim_ && !isKinematic_) sim_->body->activate(true);
}

void Rigidbody::Sleep() {
    if (!sim_ || isKinematic_) return;
    btRigidBody& b = *sim_->body;
    // Velocities are cleared so the body does not resume its old motion when woken.
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    b.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
    t.Base<Component>();
    t.Field("mass", &Rigidbody::mass_);
    t.Field("drag", &Rigidbody::drag_);
    t.Field("angularDrag", &Rigidbody::angularDrag_);
    t.Field("useGravity", &Rigidbody::useGravity_);
    t.Field("isKinematic", &Rigidbody::isKinematic_);
    t.Field("collisionDetectionMode", &Rigidbody::detection_);
    t.Field("constraints", &Rigidbody::constraints_);
}

}  // namespace sky
