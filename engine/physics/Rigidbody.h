#pragma once
// Rigidbody: puts its object under the simulation. Its shape is made of the
// solid colliders on its object and descendants (down to the next body).
// Simulated poses are written to the transform after each step; moving the
// transform by code teleports the body (kinematic bodies follow it, with no
// velocity); MovePosition/MoveRotation move it through the next step (a
// kinematic body then pushes what it meets).
// Every force or velocity change wakes a sleeping body.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CollisionDetectionMode.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"

namespace sky {

class PhysicsSystem;
namespace detail {
struct BodySim;
}

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);  // at least 1e-7
    // Linear and angular drag: each step the velocity is divided by (1 + drag * dt).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool value);
    CollisionDetectionMode collisionDetectionMode() const { return detection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints c);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    // Radians per second, world axes.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);

    // Local to the body's transform (unscaled frame). Computed from the
    // colliders' volumes until set explicitly.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    // Pose of the body (its transform's world pose).
    Vector3 position() const;
    Quaternion rotation() const;
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    // A push away from `position`, scaled by 1 - d / radius with d the
    // distance from the explosion point to the centre of mass, nothing at or
    // beyond `radius` (radius 0: full force at any distance). The explosion
    // point is lowered by `upwardsModifier` for the direction and distance,
    // which lifts bodies. The force acts at the centre of mass.
    void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    static void Describe(TypeBuilder<Rigidbody>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnAfterLoad() override;

private:
    friend class PhysicsSystem;
    friend class Joint;

    void ApplySettings();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    Vector3 centerOfMass_ = Vector3::zero();
    bool centerOfMassSet_ = false;
    // Kept while the body is not simulated (inactive object).
    Vector3 velocity_ = Vector3::zero();
    Vector3 angularVelocity_ = Vector3::zero();

    PhysicsSystem* system_ = nullptr;
    std::unique_ptr<detail::BodySim> sim_;
};

}  // namespace sky
