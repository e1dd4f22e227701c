/*
 * Handles the physics of a fallen body through its hips, with the other bones following by their
 * own bodies. Awake records the bones and their rest pose, and resets and gravity changes work on
 * that list, so they do nothing before it has run. A hold begins with Grab, may add a spring
 * through JoinToDragBody that FixedUpdate tightens, and ends with Release. Explosions and pushes
 * release the body first, so a blow also breaks a hold.
 */
#include "bots/RagDoll.h"

#include <algorithm>

#include "bots/ActiveRagdoll.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"

namespace sky {

void RagDoll::Describe(TypeBuilder<RagDoll>& t) {
    t.Base<MonoBehaviour>();
    // The hips are the one field declared as required, yet the methods still test them, as the
    // body may be gone later.
    t.Field("hips", &RagDoll::hips).NotEmpty();
    t.Field("visual", &RagDoll::visual);
    t.Field("activeRagdoll", &RagDoll::activeRagdoll);
}

void RagDoll::Awake() {
    Rigidbody* root = hips.Get();
    if (!root) return;
    std::vector<Rigidbody*> bodies;
    root->GetComponentsInChildren(bodies, true);  // the hips first, inactive bones too
    // The pose is stored relative to each parent, so it can be restored wherever the body has
    // ended up.
    for (Rigidbody* body : bodies)
        initBonesStates.push_back({Ref<Rigidbody>(body), BoneState{body->transform().localPosition(),
                                                                   body->transform().localRotation()}});
}

Transform* RagDoll::HipsTransform() const {
    Rigidbody* root = hips.Get();
    return root ? &root->transform() : nullptr;
}

Transform* RagDoll::TransformRagdoll() const { return HipsTransform(); }

void RagDoll::ResetBones(bool onlyVelocities) {
    for (auto& [bone, rest] : initBonesStates) {
        Rigidbody* body = bone.Get();
        if (!body) continue;
        body->SetVelocity(Vector3::zero());
        body->SetAngularVelocity(Vector3::zero());
        // With true the pose stays and only the motion stops, which suits a body about to be
        // struck. With false the bones also return to their rest pose.
        if (onlyVelocities) continue;
        body->transform().SetLocalPosition(rest.position);
        body->transform().SetLocalRotation(rest.rotation);
    }
}

void RagDoll::SetGravityState(bool enabled) {
    for (auto& [bone, rest] : initBonesStates)
        if (Rigidbody* body = bone.Get()) body->SetUseGravity(enabled);
}

void RagDoll::SetLevitating(bool levitating) {
    // Only the hips change here, while SetGravityState switches every recorded bone; whichever is
    // called later decides for the hips.
    if (Rigidbody* root = hips.Get()) root->SetUseGravity(!levitating);
}

void RagDoll::Grab() {
    SetGravityState(false);
    Rigidbody* root = hips.Get();
    if (!root) return;
    root->SetVelocity(Vector3::zero());
    root->SetAngularVelocity(Vector3::zero());
    // The changed angular drag lasts until Release restores the default.
    root->SetAngularDrag(ForcedMovementAngularDrag);
}

void RagDoll::Release() {
    SetGravityState(true);
    if (Rigidbody* root = hips.Get()) root->SetAngularDrag(DefaultAngularDrag);
    if (SpringJoint* joint = hipsJoint.Get()) {
        // The joint is made powerless before it is destroyed, so it can't pull even if its removal
        // takes effect later. Forgetting it stops FixedUpdate and lets the next hold create a new
        // one. Without a joint, Release just restores gravity and drag.
        joint->SetConnectedBody(nullptr);
        joint->SetSpring(0.0f);
        joint->SetDamper(0.0f);
        Destroy(joint);
    }
    hipsJoint = {};
}

void RagDoll::ForcedMoveTo(const Vector3& pos) {
    if (Rigidbody* root = hips.Get()) root->MovePosition(pos);
}

void RagDoll::JoinToDragBody(Rigidbody* dragBody) {
    Rigidbody* root = hips.Get();
    if (!root || !dragBody) return;
    SpringJoint* joint = hipsJoint.Get();
    if (!joint) {
        joint = &root->gameObject().AddComponent<SpringJoint>();
        hipsJoint = Ref<SpringJoint>(joint);
        // The starting distance is taken only when the joint is created; changing the drag body on
        // an existing joint keeps the old value.
        initDistToDragger = Vector3::Distance(dragBody->position(), root->position());
        // Automatic placing is turned off first, so that the anchor set next stays as given.
        joint->SetAutoConfigureConnectedAnchor(false);
        joint->SetConnectedAnchor(Vector3::zero());
        joint->SetDamper(50.0f);
    }
    // Joining the same body again changes nothing, so the call can be repeated during a hold.
    if (joint->connectedBody() == dragBody) return;
    // The drag body's centre of mass in its own local space, as the anchor.
    joint->SetAnchor(dragBody->centerOfMass());
    joint->SetConnectedBody(dragBody);
    joint->SetSpring(HipsJointForce);
}

void RagDoll::FixedUpdate() {
    SpringJoint* joint = hipsJoint.Get();
    if (!joint) return;
    // Past 1 m the target goes negative: the spring then always pulls.
    const float t = Mathf::Clamp01(10.0f * Time::deltaTime());
    const float target = 1.0f - initDistToDragger;
    // Each step covers the share t of what is left. With a step of 0.02 s, t is 0.2; a starting
    // distance of 4 m gives the target -3, so a length of 0 goes to -0.6 and then to -1.08.
    joint->SetMaxDistance(joint->maxDistance() + (target - joint->maxDistance()) * t);
}

void RagDoll::AddForce(const Vector3& force) {
    if (Rigidbody* root = hips.Get()) root->AddForce(force, ForceMode::Force);
}

void RagDoll::AddExplosionForce(float force, const Vector3& position, float explosionRadius, float) {
    Release();
    // Old speed is removed so that the impulse alone decides the flight.
    ResetBones(true);
    Rigidbody* root = hips.Get();
    // A radius of 0 or less would divide by zero and poison the simulation.
    if (!root || !(explosionRadius > 0)) return;
    const Vector3 rootPosition = transform().position();
    Vector3 v = rootPosition - position;
    v.y = 0.0f;
    // The level part keeps its length while the upward part is 1, so a near blast throws the body
    // steeply and a distant one flatter. At 1 m the angle is 45 degrees, and straight above the
    // blast it goes straight up.
    const Vector3 direction = (v + Vector3::up()).normalized();
    // The force falls off evenly to 0 at the edge: radius 10, distance 4 and force 500 give 6 / 10
    // * 500 = 300. Height counts in this distance, though not in the direction.
    const float magnitude =
        std::max(explosionRadius - Vector3::Distance(position, rootPosition), 0.0f) / explosionRadius * force;
    if (magnitude > 0) root->AddForce(direction * magnitude, ForceMode::Impulse);
}

void RagDoll::Push(const Vector3& direction, float power) {
    Release();
    ResetBones(true);
    Rigidbody* root = hips.Get();
    // Without a direction there is no impulse, but the body has already been released and stopped.
    if (!root || direction.magnitude() < 1e-5f) return;
    root->AddForce(direction.normalized() * power, ForceMode::Impulse);
}

float RagDoll::GetVelocity() const {
    const Rigidbody* root = hips.Get();
    return root ? root->velocity().magnitude() : 0.0f;
}

bool RagDoll::IsHaveSpaceForStandUp() {
    const Transform* h = HipsTransform();
    // Without hips the answer is no, which keeps GetUpStep waiting.
    if (!h) return false;
    // A box is swept upwards from just above the hips, turned as they are. The results go into a
    // fixed buffer, so no more hits are examined than it holds.
    const int count = Physics::BoxCastNonAlloc(h->position() + Vector3(0, 0.2f, 0), BoxCastSize, Vector3::up(),
                                               castResults, h->rotation(), static_cast<float>(BoxCastLength),
                                               Physics::AllLayers, QueryTriggerInteraction::Ignore);
    for (int i = 0; i < count; ++i) {
        const Collider* c = castResults[static_cast<std::size_t>(i)].collider();
        if (!c || c->isTrigger()) continue;
        // The body's own colliders lie in the path of the box and don't count as obstacles; the
        // first foreign one settles the answer.
        if (!c->transform().IsChildOf(transform())) return false;
    }
    return true;
}

void RagDoll::ActivateMovement() {
    // A ragdoll without a driver ignores the call.
    if (ActiveRagdoll* driver = activeRagdoll.Get()) driver->ActivateMovement();
}

void RagDoll::DeactivateMovement() {
    if (ActiveRagdoll* driver = activeRagdoll.Get()) driver->DeactivateMovement();
}

}  // namespace sky
