#pragma once
// The inventory bag: always a `Bag`, collected whatever the free slots, and
// raises the inventory capacity to `inventorySize`.
#include "engine/core/TypeBuilder.h"
#include "flow/LootObject.h"

namespace sky {

class InventoryPickup : public LootObject {
public:
    static constexpr const char* SlotsText = "+{0} SLOTS";

    static void Describe(TypeBuilder<InventoryPickup>& t);

    int inventorySize = 100;

    // Base (recorded, AddResource(Bag, amount)), then the capacity, with a
    // text of the slots gained when it grew.
    void GiveResource() override;

protected:
    // Replaces the base: a bag, gatherable as forcedPickup says, gone when
    // one-time and a bag was ever collected; no level test.
    void Start() override;
};

}  // namespace sky
