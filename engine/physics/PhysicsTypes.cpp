/*
 * Makes the physics components known to a TypeRegistry by pairing each C++ type with a name
 * string. It keeps no state of its own and only adds entries to the registry passed in.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/SpringJoint.h"

namespace sky {

// Collider and Joint have entries beside the concrete kinds, so a new component needs its own line
// here.
void RegisterPhysicsTypes(TypeRegistry& r) {
    r.Register<Rigidbody>("Rigidbody");
    r.Register<Collider>("Collider");
    r.Register<BoxCollider>("BoxCollider");
    r.Register<SphereCollider>("SphereCollider");
    r.Register<CapsuleCollider>("CapsuleCollider");
    r.Register<MeshCollider>("MeshCollider");
    r.Register<CharacterController>("CharacterController");
    r.Register<Joint>("Joint");
    r.Register<SpringJoint>("SpringJoint");
    r.Register<FixedJoint>("FixedJoint");
    r.Register<CharacterJoint>("CharacterJoint");
}

}  // namespace sky
