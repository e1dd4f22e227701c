/*
 * Translates twist and swing limits in degrees into a Bullet cone twist constraint. Each setter
 * stores its value and calls Changed; CreateConstraint then reads all the fields together,
 * building an orthonormal joint basis from the two axes and applying it to both body frames.
 */
#include "engine/physics/CharacterJoint.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/physics/detail/BulletMath.h"

namespace sky {

using detail::ToBt;

void CharacterJoint::SetAxis(const Vector3& a) {
    axis_ = a;
    Changed();
}
void CharacterJoint::SetSwingAxis(const Vector3& a) {
    swingAxis_ = a;
    Changed();
}
void CharacterJoint::SetLowTwistLimit(float degrees) {
    lowTwist_ = degrees;
    Changed();
}
void CharacterJoint::SetHighTwistLimit(float degrees) {
    highTwist_ = degrees;
    Changed();
}
void CharacterJoint::SetSwing1Limit(float degrees) {
    swing1_ = degrees;
    Changed();
}
void CharacterJoint::SetSwing2Limit(float degrees) {
    swing2_ = degrees;
    Changed();
}

// Bullet's cone twist turns about the frame's X axis and swings about its Y
// (second span) and Z (first span). The frame's X is `axis`, its Y the swing
// axis; an uneven twist range is centred by turning both frames about X.
std::unique_ptr<btTypedConstraint> CharacterJoint::CreateConstraint(btRigidBody& a, btRigidBody& b,
                                                                    const btTransform& frameA,
                                                                    const btTransform& frameB) const {
    Vector3 x = axis_.normalized();
    // A zero axis has no direction, so X stands in for it.
    if (x == Vector3::zero()) x = Vector3::right();
    // Strips the part of the swing axis that lies along x, leaving y at right angles to it.
    Vector3 y = swingAxis_ - x * Vector3::Dot(swingAxis_, x);
    // The two axes were parallel or the swing axis was zero. World up less its part along x
    // replaces it, or forward when x is itself close to vertical and up would nearly vanish too.
    if (y.sqrMagnitude() < 1e-8f) y = std::fabs(x.y) < 0.9f ? Vector3::up() - x * x.y : Vector3::forward() - x * x.z;
    y = y.normalized();
    const Vector3 z = Vector3::Cross(x, y);
    // Limits given in reverse order are swapped, which also keeps twistSpan from going negative.
    // The defaults -20 and 70 give a mid of 25 degrees and a half span of 45.
    const float low = std::min(lowTwist_, highTwist_), high = std::max(lowTwist_, highTwist_);
    const float mid = (low + high) * 0.5f * Mathf::Deg2Rad;
    // btMatrix3x3 takes its values row by row, so x, y and z end up as the columns.
    btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    basis = basis * btMatrix3x3(btQuaternion(btVector3(1, 0, 0), mid));
    btTransform fa = frameA, fb = frameB;
    fa.setBasis(frameA.getBasis() * basis);
    fb.setBasis(frameB.getBasis() * basis);
    auto joint = std::make_unique<btConeTwistConstraint>(a, b, fa, fb);
    const float twistSpan = (high - low) * 0.5f * Mathf::Deg2Rad;
    // swing2_ goes first because Bullet's first span turns about Z, the axis normal to both.
    // Negative swing limits count as 0.
    joint->setLimit(std::max(0.0f, swing2_) * Mathf::Deg2Rad, std::max(0.0f, swing1_) * Mathf::Deg2Rad, twistSpan);
    return joint;
}

void CharacterJoint::Describe(TypeBuilder<CharacterJoint>& t) {
    t.Base<Joint>();
    t.Field("axis", &CharacterJoint::axis_);
    t.Field("swingAxis", &CharacterJoint::swingAxis_);
    t.Field("lowTwistLimit", &CharacterJoint::lowTwist_);
    t.Field("highTwistLimit", &CharacterJoint::highTwist_);
    t.Field("swing1Limit", &CharacterJoint::swing1_);
    t.Field("swing2Limit", &CharacterJoint::swing2_);
}

}  // namespace sky
