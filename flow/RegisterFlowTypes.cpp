#include "flow/RegisterFlowTypes.h"

#include "engine/core/TypeRegistry.h"
#include "flow/AchievementInfo.h"
#include "flow/AchievementManager.h"
#include "flow/ActivatableContainer.h"
#include "flow/ButtonCubeDoorOpener.h"
#include "flow/CurrencyPickup.h"
#include "flow/DropInfo.h"
#include "flow/DropManager.h"
#include "flow/GameController.h"
#include "flow/InteractQuestHelper.h"
#include "flow/InteractableLootObject.h"
#include "flow/InventoryPickup.h"
#include "flow/KickLootGenerator.h"
#include "flow/LevelSequence.h"
#include "flow/LootObject.h"
#include "flow/MoveToPointQuestHelper.h"
#include "flow/OfficeDoor.h"
#include "flow/OfficeMissionButton.h"
#include "flow/OfficeMissionCube.h"
#include "flow/QuestHelper.h"
#include "flow/QuestInfo.h"
#include "flow/QuestsManager.h"
#include "flow/RespawningLootObject.h"
#include "flow/SaveBotsQuestHelper.h"
#include "flow/TemporaryBonusPickup.h"
#include "flow/VictoryBotsQuestHelper.h"
#include "framework/RegisterFrameworkTypes.h"
#include "hero/RegisterHeroTypes.h"
#include "ui/RegisterGameUiTypes.h"

namespace sky {

void RegisterFlowTypes(TypeRegistry& r) {
    RegisterFrameworkTypes(r);
    RegisterGameUiTypes(r);  // the info text, the needs-list line
    RegisterHeroTypes(r);    // the office cube's base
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
    r.Register<QuestInfo>("QuestInfo");
    r.Register<QuestsManager>("QuestsManager");
    r.Register<AchievementInfo>("AchievementInfo");
    r.Register<AchievementManager>("AchievementManager");
    r.Register<QuestHelper>("QuestHelper");
    r.Register<InteractQuestHelper>("InteractQuestHelper");
    r.Register<MoveToPointQuestHelper>("MoveToPointQuestHelper");
    r.Register<SaveBotsQuestHelper>("SaveBotsQuestHelper");
    r.Register<VictoryBotsQuestHelper>("VictoryBotsQuestHelper");
    r.Register<ButtonCubeDoorOpener>("ButtonCubeDoorOpener");
    r.Register<OfficeDoor>("OfficeDoor");
    r.Register<OfficeMissionButton>("OfficeMissionButton");
    r.Register<OfficeMissionCube>("OfficeMissionCube");
}

}  // namespace sky
