#pragma once
// Spring joint: pulls the anchors together when they are farther apart than
// maxDistance and pushes them apart when closer than minDistance, with a
// force spring * (excess distance) plus damper * (relative speed along the
// spring). Inside [minDistance, maxDistance] it applies no force at all.
#include "engine/physics/Joint.h"

namespace sky {

class SpringJoint : public Joint {
public:
    float spring() const { return spring_; }
    void SetSpring(float v) { spring_ = v; }
    float damper() const { return damper_; }
    void SetDamper(float v) { damper_ = v; }
    float minDistance() const { return minDistance_; }
    void SetMinDistance(float v) { minDistance_ = v; }
    float maxDistance() const { return maxDistance_; }
    void SetMaxDistance(float v) { maxDistance_ = v; }
    // Current distance between the two anchors.
    float currentDistance() const;

    static void Describe(TypeBuilder<SpringJoint>& t);

protected:
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                        const btTransform& frameB) const override;
    void ApplyForces(float dt) override;

private:
    float spring_ = 10.0f;
    float damper_ = 0.2f;
    float minDistance_ = 0.0f;
    float maxDistance_ = 0.0f;
};

}  // namespace sky
