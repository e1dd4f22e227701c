/*
 * Pulls each physical joint toward its same-named twin on an animated skeleton. Start pairs
 * joints, bodies and twins by index, ActivateMovement and DeactivateMovement switch the skeleton
 * and the pull together, and Update applies the pull while it is on.
 */
#include "bots/ActiveRagdoll.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"

namespace sky {

void ActiveRagdoll::Describe(TypeBuilder<ActiveRagdoll>& t) {
    t.Base<MonoBehaviour>();
    t.Field("animatedHips", &ActiveRagdoll::animatedHips).NotEmpty();
    t.Field("joints", &ActiveRagdoll::joints);
    t.Field("forceStrength", &ActiveRagdoll::forceStrength).NonNegative();
    t.Field("invisibleMovingSkeleton", &ActiveRagdoll::invisibleMovingSkeleton);
}

void ActiveRagdoll::Start() {
    rigidbodies.clear();
    animatedCharacterJoints.clear();
    // A missing joint or twin still gets an empty entry, so index k means the same joint in all
    // three lists.
    for (const Ref<CharacterJoint>& j : joints) {
        CharacterJoint* joint = j.Get();
        rigidbodies.emplace_back(joint ? joint->body() : nullptr);
        animatedCharacterJoints.emplace_back(joint ? FindChildByName(animatedHips.Get(), joint->gameObject().name())
                                                   : nullptr);
    }
}

Transform* ActiveRagdoll::FindChildByName(Transform* parent, std::string_view childName) {
    if (!parent) return nullptr;
    if (parent->gameObject().name() == childName) return parent;
    for (int i = 0; i < parent->childCount(); ++i) {
        Transform* child = parent->GetChild(i);
        // Skips the whole branch under an inactive child. The test is activeSelf, so hips under a
        // switched-off skeleton can still be searched.
        if (!child->gameObject().activeSelf()) continue;
        if (Transform* found = FindChildByName(child, childName)) return found;
    }
    return nullptr;
}

void ActiveRagdoll::ActivateMovement() {
    if (GameObject* skeleton = invisibleMovingSkeleton.Get()) skeleton->SetActive(true);
    isMoving = true;
}

void ActiveRagdoll::DeactivateMovement() {
    if (GameObject* skeleton = invisibleMovingSkeleton.Get()) skeleton->SetActive(false);
    isMoving = false;
}

void ActiveRagdoll::Update() {
    if (!isMoving) return;
    const float step = Time::fixedDeltaTime();
    // Before Start has filled the lists this is 0, and a joint appended later has no partner and
    // is not read.
    const std::size_t n = std::min(joints.size(), std::min(rigidbodies.size(), animatedCharacterJoints.size()));
    for (std::size_t k = 0; k < n; ++k) {
        const CharacterJoint* joint = joints[k].Get();
        const Transform* twin = animatedCharacterJoints[k].Get();
        Rigidbody* body = rigidbodies[k].Get();
        if (!joint || !twin || !body) continue;
        const Vector3 p = joint->transform().position();
        const Vector3 a = twin->position();
        // Within 0.1 of the twin there is no pull. Beyond it the push is the same at any distance:
        // strength 10 with a 0.02 s step adds 0.2 to the velocity, whatever the body's mass.
        if (Vector3::Distance(p, a) > 0.1f)
            body->AddForce((a - p).normalized() * forceStrength * step, ForceMode::VelocityChange);
    }
}

}  // namespace sky
