/*
 * Drives the left hand's goal on each IK pass: weight 1 puts it on the target, weight 0 leaves it
 * to the animation.
 */
#include "bots/IKControl.h"

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"

namespace sky {

void IKControl::Describe(TypeBuilder<IKControl>& t) {
    t.Base<MonoBehaviour>();
    t.Field("animator", &IKControl::animator);
    t.Field("leftHandObj", &IKControl::leftHandObj);
    t.Field("ikActive", &IKControl::ikActive);
}

void IKControl::OnAnimatorIK(int) {
    Animator* a = animator.Get();
    if (!a) return;
    if (!ikActive) {
        a->SetIKPositionWeight(AvatarIKGoal::LeftHand, 0.0f);
        a->SetIKRotationWeight(AvatarIKGoal::LeftHand, 0.0f);
        return;
    }
    const Transform* target = leftHandObj.Get();
    // Without a target the pass ends with the weights untouched.
    if (!target) return;
    a->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1.0f);
    a->SetIKRotationWeight(AvatarIKGoal::LeftHand, 1.0f);
    // Read anew each pass, so the hand follows a target that moves.
    a->SetIKPosition(AvatarIKGoal::LeftHand, target->position());
    a->SetIKRotation(AvatarIKGoal::LeftHand, target->rotation());
}

}  // namespace sky
