#pragma once
// The spell shop: an offer for every spell of `availableSpells` that the
// hero does not own, in the order of the hero's rigs, bought with coins.
// It does not pause. Built when it starts and again after each purchase.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/PrefabTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "hero/MagicSchool.h"
#include "ui/SpellShopSlot.h"

namespace sky {

class PlayerController;
class Transform;

class SpellsShopScreen : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<SpellsShopScreen>& t);

    Ref<Transform> spellsList;
    PrefabTemplate<SpellShopSlot> spellSlotPrefab;
    std::vector<MagicSchool> availableSpells;

    void RefreshSlots();
    void OnSpellPurchased();

    const std::vector<Ref<SpellShopSlot>>& Slots() const { return slots; }
    // The hero the shop sells to, looked up again when the kept one is gone.
    PlayerController* Hero();

protected:
    void Start() override;

private:
    std::vector<Ref<SpellShopSlot>> slots;
    Ref<PlayerController> playerController;
};

}  // namespace sky
