#pragma once
// Joint: ties the Rigidbody on its object to `connectedBody`, or to a fixed
// point of the world when there is none. Anchors are in the local space of
// each body's transform (the connected anchor is a world point without a
// connected body). With autoConfigureConnectedAnchor the connected anchor is
// set, when the joint is created, to where the anchor is at that moment.
// The two bodies of a joint do not collide unless enableCollision is set.
// Joints may be added and destroyed at run time.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/MathCodecs.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "engine/core/TypeBuilder.h"

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace sky {

class PhysicsSystem;
class Rigidbody;
namespace detail {
struct JointSim;
}

class Joint : public Component {
public:
    Joint();
    ~Joint() override;

    Rigidbody* connectedBody() const { return connectedBody_.Get(); }
    void SetConnectedBody(Rigidbody* body);
    Vector3 anchor() const { return anchor_; }
    void SetAnchor(const Vector3& a);
    Vector3 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(const Vector3& a);
    bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
    void SetAutoConfigureConnectedAnchor(bool value);
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool value);

    // The body on this object (null when the object has none: the joint then does nothing).
    Rigidbody* body() const;

    static void Describe(TypeBuilder<Joint>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnAfterLoad() override;

    // A Bullet constraint between body a and b (b is Bullet's fixed body for
    // a world anchor); frames are at the anchors in each body's centre-of-mass
    // frame, both with the orientation of a's frame.
    virtual std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                                const btTransform& frameB) const;
    // Called before every step while the joint is built (joints made of forces).
    virtual void ApplyForces(float dt);
    // A setting changed: the joint is rebuilt before the next step.
    void Changed();
    // World positions of the two anchors (the connected anchor as configured).
    Vector3 worldAnchor() const;
    Vector3 worldConnectedAnchor() const;
    // A connected body was set and has been destroyed since: the joint holds nothing.
    bool connectionLost() const;

private:
    friend class PhysicsSystem;

    Ref<Rigidbody> connectedBody_;
    Vector3 anchor_ = Vector3::zero();
    Vector3 connectedAnchor_ = Vector3::zero();
    bool autoConfigure_ = true;
    bool enableCollision_ = false;

    PhysicsSystem* system_ = nullptr;
    std::unique_ptr<detail::JointSim> sim_;
};

}  // namespace sky
