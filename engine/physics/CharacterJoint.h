#pragma once
// Character joint (ragdoll limbs): a ball joint with cone-twist limits, in
// degrees. `axis` is the twist axis and `swingAxis` the first swing axis, both
// in the object's local space; twist may turn between lowTwistLimit and
// highTwistLimit, swing up to swing1Limit about swingAxis and swing2Limit
// about the axis normal to both. The pose at creation is the rest pose.
#include "engine/physics/Joint.h"

namespace sky {

class CharacterJoint : public Joint {
public:
    Vector3 axis() const { return axis_; }
    void SetAxis(const Vector3& a);
    Vector3 swingAxis() const { return swingAxis_; }
    void SetSwingAxis(const Vector3& a);
    float lowTwistLimit() const { return lowTwist_; }
    void SetLowTwistLimit(float degrees);
    float highTwistLimit() const { return highTwist_; }
    void SetHighTwistLimit(float degrees);
    float swing1Limit() const { return swing1_; }
    void SetSwing1Limit(float degrees);
    float swing2Limit() const { return swing2_; }
    void SetSwing2Limit(float degrees);

    static void Describe(TypeBuilder<CharacterJoint>& t);

protected:
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                        const btTransform& frameB) const override;

private:
    Vector3 axis_ = Vector3::right();
    Vector3 swingAxis_ = Vector3::up();
    float lowTwist_ = -20.0f;
    float highTwist_ = 70.0f;
    float swing1_ = 40.0f;
    float swing2_ = 40.0f;
};

}  // namespace sky
