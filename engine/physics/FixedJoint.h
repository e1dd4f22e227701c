#pragma once
// Fixed joint: keeps the two bodies in the relative pose they had when the joint was created.
#include "engine/physics/Joint.h"

namespace sky {

class FixedJoint : public Joint {
public:
    static void Describe(TypeBuilder<FixedJoint>& t);

protected:
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                        const btTransform& frameB) const override;
};

}  // namespace sky
