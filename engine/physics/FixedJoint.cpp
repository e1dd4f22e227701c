/*
 * Makes the Bullet constraint that locks two bodies together at the given frames, and describes
 * the type with no fields beyond Joint's.
 */
#include "engine/physics/FixedJoint.h"

#include <btBulletDynamicsCommon.h>

namespace sky {

std::unique_ptr<btTypedConstraint> FixedJoint::CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                                const btTransform& frameB) const {
    return std::make_unique<btFixedConstraint>(a, b, frameA, frameB);
}

void FixedJoint::Describe(TypeBuilder<FixedJoint>& t) { t.Base<Joint>(); }

}  // namespace sky
