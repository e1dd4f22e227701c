#pragma once
// A collision as one side sees it (OnCollisionEnter/Stay/Exit): the other
// collider and its body, the contact points, and the velocities at impact.
// An exit carries no contacts and zero velocity and impulse.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ContactPoint.h"

namespace sky {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

class Collision {
public:
    // The other collider and the body it belongs to (null for a static one).
    Collider* collider() const { return collider_.Get(); }
    Rigidbody* rigidbody() const { return rigidbody_.Get(); }
    // The other body's object when it has a body, else the other collider's object.
    GameObject* gameObject() const;
    Transform* transform() const;

    const std::vector<ContactPoint>& contacts() const { return contacts_; }
    int contactCount() const { return static_cast<int>(contacts_.size()); }
    const ContactPoint& GetContact(int index) const { return contacts_.at(static_cast<std::size_t>(index)); }

    // Velocity of the other side relative to this one at the contact, taken
    // before the step resolved the contact (so an impact shows its speed).
    Vector3 relativeVelocity() const { return relativeVelocity_; }
    // Impulse the step applied to this side to resolve the contact.
    Vector3 impulse() const { return impulse_; }

private:
    friend class PhysicsSystem;
    Ref<Collider> collider_;
    Ref<Rigidbody> rigidbody_;
    std::vector<ContactPoint> contacts_;
    Vector3 relativeVelocity_;
    Vector3 impulse_;
};

}  // namespace sky
