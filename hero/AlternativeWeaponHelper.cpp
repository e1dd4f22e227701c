/*
 * Looks for the hero above the rig once, on waking, and switches the animator's alternative-fire
 * flag on and off; without an animator both switches do nothing.
 */
#include "hero/AlternativeWeaponHelper.h"

#include "hero/PlayerController.h"

namespace sky {

void AlternativeWeaponHelper::Describe(TypeBuilder<AlternativeWeaponHelper>& t) {
    t.Base<MonoBehaviour>();
    t.Field("animator", &AlternativeWeaponHelper::animator);
}

void AlternativeWeaponHelper::Awake() { player = Ref<PlayerController>(GetComponentInParent<PlayerController>(true)); }

void AlternativeWeaponHelper::ActivateAlternativeAction() {
    if (Animator* a = animator.Get()) a->SetBool(AlternativeFireHash, true);
}

void AlternativeWeaponHelper::DeactivateAlternativeAction() {
    if (Animator* a = animator.Get()) a->SetBool(AlternativeFireHash, false);
}

}  // namespace sky
