/*
 * Reacts to colliders entering the hero's trigger volume by handing the hero to a prop or wooden
 * block and enabling it. The lists of what was already enabled make a second entry do nothing.
 */
#include "hero/TelekineticObjectsActivator.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "hero/PlayerController.h"
#include "hero/SimpleTelekineticObject.h"
#include "world/WoodenBlock.h"

namespace sky {

namespace {

template <class T>
bool Listed(const std::vector<Ref<T>>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

void TelekineticObjectsActivator::Awake() {
    playerController = Ref<PlayerController>(GetComponentInParent<PlayerController>(true));
}

void TelekineticObjectsActivator::OnTriggerEnter(Collider& other) {
    GameObject& go = other.gameObject();
    if (auto* prop = go.GetComponent<SimpleTelekineticObject>()) {
        if (Listed(activatedTelekineticObjects, prop)) return;
        // The hero is handed over before the switch-on, so the prop has it by the time it is
        // enabled.
        prop->SetPlayerController(playerController.Get());
        prop->SetEnabled(true);
        activatedTelekineticObjects.emplace_back(prop);
        return;
    }
    // Reached only when the object is no telekinetic prop; one with both components counts as a
    // prop.
    if (auto* block = go.GetComponent<WoodenBlock>()) {
        if (Listed(activatedWoodenBlocks, block)) return;
        block->SetPlayerController(playerController.Get());
        block->SetEnabled(true);
        activatedWoodenBlocks.emplace_back(block);
    }
}

}  // namespace sky
