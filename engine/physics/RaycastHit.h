#pragma once
// One hit of a ray or shape cast. Keeps a handle to the collider, so a hit
// stored in a buffer reads as empty once its collider is gone.
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace sky {

class Collider;
class Rigidbody;
class Transform;

class RaycastHit {
public:
    Vector3 point;       // world point of impact
    Vector3 normal;      // surface normal at the impact, facing the cast
    float distance = 0;  // along the cast direction from its origin

    Collider* collider() const { return collider_.Get(); }
    // The body the collider belongs to, null for a static collider.
    Rigidbody* rigidbody() const;
    // The body's transform when there is a body, else the collider's.
    Transform* transform() const;

private:
    friend class PhysicsSystem;
    Ref<Collider> collider_;
};

}  // namespace sky
