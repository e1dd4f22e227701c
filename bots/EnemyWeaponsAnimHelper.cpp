/*
 * Collects the weapon colliders once in Start, then lets animation events flip them all together;
 * an event that arrives before Start finds an empty list and changes nothing.
 */
#include "bots/EnemyWeaponsAnimHelper.h"

#include "bots/MeleeWeaponTrigger.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace sky {

void EnemyWeaponsAnimHelper::Describe(TypeBuilder<EnemyWeaponsAnimHelper>& t) {
    t.Base<MonoBehaviour>();
    t.Method("ActivateTrigger", &EnemyWeaponsAnimHelper::ActivateTrigger);
    t.Method("DeactivateTrigger", &EnemyWeaponsAnimHelper::DeactivateTrigger);
}

void EnemyWeaponsAnimHelper::Start() {
    std::vector<MeleeWeaponTrigger*> triggers;
    // The false leaves out inactive children, so a trigger that is inactive now is not switched
    // later either.
    GetComponentsInChildren(triggers, false);
    for (MeleeWeaponTrigger* trigger : triggers)
        if (Collider* c = trigger->GetComponent<Collider>()) collidersWeapon.emplace_back(c);
}

void EnemyWeaponsAnimHelper::ActivateTrigger() {
    // References whose collider is gone are skipped.
    for (const Ref<Collider>& c : collidersWeapon)
        if (Collider* collider = c.Get()) collider->SetEnabled(true);
}

void EnemyWeaponsAnimHelper::DeactivateTrigger() {
    for (const Ref<Collider>& c : collidersWeapon)
        if (Collider* collider = c.Get()) collider->SetEnabled(false);
}

}  // namespace sky
