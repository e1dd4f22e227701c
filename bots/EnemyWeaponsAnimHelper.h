#pragma once
// Receives the attack clips' animation events and switches the colliders
// of the bot's melee triggers on and off.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class Collider;

class EnemyWeaponsAnimHelper : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<EnemyWeaponsAnimHelper>& t);

    // Animation events.
    void ActivateTrigger();
    void DeactivateTrigger();

    const std::vector<Ref<Collider>>& Colliders() const { return collidersWeapon; }

protected:
    // The own collider of every melee trigger among the active descendants.
    void Start() override;

    std::vector<Ref<Collider>> collidersWeapon;
};

}  // namespace sky
