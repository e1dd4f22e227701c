#pragma once
// A trigger volume under the hero that switches telekinetic props and
// wooden blocks on as the hero comes near, once each, so props far away cost
// nothing per frame. Nothing is switched off again.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class PlayerController;
class SimpleTelekineticObject;
class WoodenBlock;

class TelekineticObjectsActivator : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<TelekineticObjectsActivator>& t) { t.Base<MonoBehaviour>(); }

    const std::vector<Ref<SimpleTelekineticObject>>& ActivatedObjects() const { return activatedTelekineticObjects; }
    const std::vector<Ref<WoodenBlock>>& ActivatedBlocks() const { return activatedWoodenBlocks; }

protected:
    // The hero among the parents.
    void Awake() override;
    void OnTriggerEnter(Collider& other) override;

    std::vector<Ref<SimpleTelekineticObject>> activatedTelekineticObjects;  // only grows
    std::vector<Ref<WoodenBlock>> activatedWoodenBlocks;                    // only grows
    Ref<PlayerController> playerController;
};

}  // namespace sky
