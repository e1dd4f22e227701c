/*
 * Enters the game flow's classes in a type registry, each under a string equal to its C++ class
 * name. One function does it all: it first lets the framework, game UI and hero groups add their
 * types, then adds the flow's own to the same registry. An entry here only ties a name to a type;
 * what a class exposes, its base, fields and methods, is set out in its own static Describe, as in
 * RespawningLootObject or ShopSliderController.
 */
#include "flow/RegisterFlowTypes.h"

#include "engine/core/TypeRegistry.h"
#include "flow/AchievementInfo.h"
#include "flow/AchievementManager.h"
#include "flow/ActivatableContainer.h"
#include "flow/ButtonCubeDoorOpener.h"
#include "flow/CheatController.h"
#include "flow/CurrencyPickup.h"
#include "flow/DialogTutorialHelper.h"
#include "flow/DropInfo.h"
#include "flow/DropManager.h"
#include "flow/GameController.h"
#include "flow/HoldSkillButtonTip.h"
#include "flow/InteractQuestHelper.h"
#include "flow/InteractTutorial.h"
#include "flow/InteractableLootObject.h"
#include "flow/InventoryPickup.h"
#include "flow/KickLootGenerator.h"
#include "flow/LevelSequence.h"
#include "flow/LootObject.h"
#include "flow/MoveFinger.h"
#include "flow/MoveToPointQuestHelper.h"
#include "flow/MultiResourcePickupsTutorial.h"
#include "flow/OfficeDoor.h"
#include "flow/OfficeMissionButton.h"
#include "flow/OfficeMissionCube.h"
#include "flow/QuestHelper.h"
#include "flow/QuestInfo.h"
#include "flow/QuestsManager.h"
#include "flow/RespawningLootObject.h"
#include "flow/SaveBotsQuestHelper.h"
#include "flow/ShopSliderController.h"
#include "flow/ShowJoystickHintTutor.h"
#include "flow/ShowTelekinesisButtonTutor.h"
#include "flow/StartIntroHolder.h"
#include "flow/TemporaryBonusPickup.h"
#include "flow/TutorialHelper.h"
#include "flow/TutorialManager.h"
#include "flow/TutorialPointer.h"
#include "flow/VictoryBotsQuestHelper.h"
#include "framework/RegisterFrameworkTypes.h"
#include "hero/RegisterHeroTypes.h"
#include "ui/RegisterGameUiTypes.h"

namespace sky {

// A new flow class needs its include above and a line here. The compiler checks the type but not
// the string, so a misspelled name still builds; keep the two alike.
void RegisterFlowTypes(TypeRegistry& r) {
    // The three groups go ahead of the flow's own lines, so the types that flow classes build on
    // are already entered when those lines run.
    RegisterFrameworkTypes(r);
    RegisterGameUiTypes(r);  // the info text, the needs-list line
    RegisterHeroTypes(r);    // the office cube's base
    r.Register<DropInfo>("DropInfo");
    r.Register<LevelSequence>("LevelSequence");
    r.Register<GameController>("GameController");
    r.Register<DropManager>("DropManager");
    // LootObject stands ahead of RespawningLootObject, which names it as its base in Describe.
    // That class extends LootObject directly, not InteractableLootObject.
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
    // The base helper comes before the quest helpers that extend it, such as SaveBotsQuestHelper.
    r.Register<QuestHelper>("QuestHelper");
    r.Register<InteractQuestHelper>("InteractQuestHelper");
    r.Register<MoveToPointQuestHelper>("MoveToPointQuestHelper");
    r.Register<SaveBotsQuestHelper>("SaveBotsQuestHelper");
    r.Register<VictoryBotsQuestHelper>("VictoryBotsQuestHelper");
    r.Register<ButtonCubeDoorOpener>("ButtonCubeDoorOpener");
    r.Register<OfficeDoor>("OfficeDoor");
    r.Register<OfficeMissionButton>("OfficeMissionButton");
    r.Register<OfficeMissionCube>("OfficeMissionCube");
    r.Register<TutorialManager>("TutorialManager");
    r.Register<TutorialPointer>("TutorialPointer");
    // Same order here: ShowJoystickHintTutor, further down, names TutorialHelper as its base.
    r.Register<TutorialHelper>("TutorialHelper");
    r.Register<DialogTutorialHelper>("DialogTutorialHelper");
    r.Register<InteractTutorial>("InteractTutorial");
    r.Register<MultiResourcePickupsTutorial>("MultiResourcePickupsTutorial");
    r.Register<ShowJoystickHintTutor>("ShowJoystickHintTutor");
    r.Register<ShowTelekinesisButtonTutor>("ShowTelekinesisButtonTutor");
    r.Register<HoldSkillButtonTip>("HoldSkillButtonTip");
    r.Register<MoveFinger>("MoveFinger");
    r.Register<StartIntroHolder>("StartIntroHolder");
    r.Register<ShopSliderController>("ShopSliderController");
    r.Register<CheatController>("CheatController");
}

}  // namespace sky
