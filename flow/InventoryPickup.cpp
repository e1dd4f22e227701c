/*
 * Turns a gathered bag into inventory capacity. Start fixes the drop type before any collected
 * test, and GiveResource runs when the base class's flight reaches the hero.
 */
#include "flow/InventoryPickup.h"

#include <fmt/format.h>

#include "flow/IGameController.h"
#include "framework/SystemsManager.h"

namespace sky {

void InventoryPickup::Describe(TypeBuilder<InventoryPickup>& t) {
    t.Base<LootObject>();
    t.Field("inventorySize", &InventoryPickup::inventorySize).AtLeast(1);
}

void InventoryPickup::Start() {
    SystemsManager::InjectSystemsTo(this);
    lootType = DropType::Bag;
    canBeGathered = forcedPickup;
    if (spawnOnce && gameController && gameController->IsDropTypeCollected(DropType::Bag)) ReturnToPool();
}

void InventoryPickup::GiveResource() {
    LootObject::GiveResource();
    if (!gameController) return;
    // Read before EquipBag, so the text can show the gain: 40 slots before a bag of 100 gives "+60
    // SLOTS".
    const int before = gameController->GetCurrentInventorySize();
    gameController->EquipBag(inventorySize);
    if (before < inventorySize)
        gameController->SpawnInfoFloatingText(fmt::format(fmt::runtime(SlotsText), inventorySize - before), false);
}

}  // namespace sky
