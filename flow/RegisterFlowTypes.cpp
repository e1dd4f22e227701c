#include "flow/RegisterFlowTypes.h"

#include "engine/core/TypeRegistry.h"
#include "flow/ActivatableContainer.h"
#include "flow/CurrencyPickup.h"
#include "flow/DropInfo.h"
#include "flow/DropManager.h"
#include "flow/GameController.h"
#include "flow/InteractableLootObject.h"
#include "flow/InventoryPickup.h"
#include "flow/KickLootGenerator.h"
#include "flow/LevelSequence.h"
#include "flow/LootObject.h"
#include "flow/RespawningLootObject.h"
#include "flow/TemporaryBonusPickup.h"
#include "framework/RegisterFrameworkTypes.h"
#include "ui/RegisterGameUiTypes.h"

namespace sky {

void RegisterFlowTypes(TypeRegistry& r) {
    RegisterFrameworkTypes(r);
    RegisterGameUiTypes(r);  // the info text, the needs-list line
    r.Register<DropInfo>("DropInfo");
    r.Register<LevelSequence>("LevelSequence");
    r.Register<GameController>("GameController");
    r.Register<DropManager>("DropManager");
    r.Register<LootObject>("LootObject");
    r.Register<InteractableLootObject>("InteractableLootObject");
    r.Register<RespawningLootObject>("RespawningLootObject");
    r.Register<InventoryPickup>("InventoryPickup");
    r.Register<TemporaryBonusPickup>("TemporaryBonusPickup");
    r.Register<CurrencyPickup>("CurrencyPickup");
    r.Register<KickLootGenerator>("KickLootGenerator");
    r.Register<ActivatableContainer>("ActivatableContainer");
}

}  // namespace sky
