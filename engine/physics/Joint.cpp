/*
 * Keeps a joint's settings and tells the PhysicsSystem about them. OnEnable registers the joint,
 * each setter stores its value and then calls Changed, and OnDisable or the destructor takes the
 * joint out. Changes and removals are passed on only while sim_ is set, so setters may be called
 * before the joint is enabled.
 */
#include "engine/physics/Joint.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/SimState.h"

namespace sky {

Joint::Joint() = default;

Joint::~Joint() {
    if (sim_ && system_) system_->RemoveJoint(*this);
}

void Joint::OnEnable() {
    system_ = &world().System<PhysicsSystem>();
    system_->AddJoint(*this);
}

void Joint::OnDisable() {
    if (sim_ && system_) system_->RemoveJoint(*this);
}

// Loading fills the described fields directly, past the setters, so the change is announced here.
void Joint::OnAfterLoad() { Changed(); }

void Joint::Changed() {
    if (sim_ && system_) system_->JointChanged(*this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = Ref<Rigidbody>(body);
    Changed();
}

void Joint::SetAnchor(const Vector3& a) {
    anchor_ = a;
    Changed();
}

void Joint::SetConnectedAnchor(const Vector3& a) {
    connectedAnchor_ = a;
    Changed();
}

void Joint::SetAutoConfigureConnectedAnchor(bool value) {
    autoConfigure_ = value;
    Changed();
}

void Joint::SetEnableCollision(bool value) {
    enableCollision_ = value;
    Changed();
}

// A destroyed body leaves a slot that no longer resolves, while a body never set leaves the null
// slot, which means a world anchor.
bool Joint::connectionLost() const { return connectedBody_.Slot() != ObjectTable::kNullSlot && !connectedBody_; }

Rigidbody* Joint::body() const { return isAttached() ? GetComponent<Rigidbody>() : nullptr; }

Vector3 Joint::worldAnchor() const { return transform().TransformPoint(anchor_); }

Vector3 Joint::worldConnectedAnchor() const {
    if (Rigidbody* rb = connectedBody_.Get()) return rb->transform().TransformPoint(connectedAnchor_);
    return connectedAnchor_;
}

std::unique_ptr<btTypedConstraint> Joint::CreateConstraint(btRigidBody&, btRigidBody&, const btTransform&,
                                                           const btTransform&) const {
    // The base makes no constraint; a joint made of forces overrides ApplyForces instead.
    return nullptr;
}

void Joint::ApplyForces(float) {}

void Joint::Describe(TypeBuilder<Joint>& t) {
    t.Base<Component>();
    t.Field("connectedBody", &Joint::connectedBody_);
    t.Field("anchor", &Joint::anchor_);
    t.Field("connectedAnchor", &Joint::connectedAnchor_);
    t.Field("autoConfigureConnectedAnchor", &Joint::autoConfigure_);
    t.Field("enableCollision", &Joint::enableCollision_);
}

}  // namespace sky
