/*
 * Turns stay and exit reports into a latch that OnEnable clears, and copies the latch to the
 * animator's enabled state in Update.
 */
#include "world/Elevator.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "hero/PlayerController.h"
#include "hero/TelekineticObjectsActivator.h"
#include "hero/WeaponController.h"

namespace sky {

void Elevator::Describe(TypeBuilder<Elevator>& t) {
    t.Base<MonoBehaviour>();
    t.Field("animator", &Elevator::animator);
}

void Elevator::OnEnable() { isPlayerInside = false; }

void Elevator::Update() {
    // Writes only on a difference, not each frame.
    if (Animator* a = animator.Get(); a && a->enabled() != isPlayerInside) a->SetEnabled(isPlayerInside);
}

void Elevator::TestHeroBody(const Collider& other) {
    const GameObject& go = other.gameObject();
    // A telekinesis or weapon collider under the hero would also pass the parent search for the
    // hero, so both are refused first.
    if (go.GetComponent<TelekineticObjectsActivator>()) return;
    if (go.GetComponentInParent<WeaponController>(true)) return;
    if (go.GetComponentInParent<PlayerController>(true)) isPlayerInside = true;
}

void Elevator::OnStay(Collider& other) { TestHeroBody(other); }
// The same test as staying: leaving never clears the flag.
void Elevator::OnExit(Collider& other) { TestHeroBody(other); }

}  // namespace sky
