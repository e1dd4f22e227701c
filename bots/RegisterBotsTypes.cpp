/*
 * Enters the bot subsystem's reflected classes in the type registry, each under a string equal to
 * its class name. The flow, hero and world registrations run first, so a caller that needs bots
 * gets those three sets with the same call. Nothing is kept here: all the state is in the registry
 * passed in.
 */
#include "bots/RegisterBotsTypes.h"

#include "bots/ActiveRagdoll.h"
#include "bots/AdditionalMagicResist.h"
#include "bots/AnimationLoop.h"
#include "bots/BarsController.h"
#include "bots/BotAlertControl.h"
#include "bots/BotAnimatorController.h"
#include "bots/BotCanvas.h"
#include "bots/BotGun.h"
#include "bots/BotInfo.h"
#include "bots/BotsAggroHelper.h"
#include "bots/BotProjectile.h"
#include "bots/BotsActiveController.h"
#include "bots/DialogCanvas.h"
#include "bots/EnemiesManager.h"
#include "bots/EnemyWeaponsAnimHelper.h"
#include "bots/HipsTrigger.h"
#include "bots/IKControl.h"
#include "bots/MeleeWeaponTrigger.h"
#include "bots/PatrollingBot.h"
#include "bots/PatrollingBotSpawner.h"
#include "bots/RagDoll.h"
#include "bots/ResistIcon.h"
#include "bots/TelekinesisResistCanvas.h"
#include "engine/core/TypeRegistry.h"
#include "flow/RegisterFlowTypes.h"
#include "hero/RegisterHeroTypes.h"
#include "world/RegisterWorldTypes.h"

namespace sky {

void RegisterBotsTypes(TypeRegistry& r) {
    RegisterFlowTypes(r);  // drop tables
    RegisterHeroTypes(r);  // damage triggers, debuff visuals
    RegisterWorldTypes(r);  // parts throwers
    // Nothing ties the string to the template argument, so a misspelt name still compiles. Keep
    // the two equal when adding a class, and treat a changed string as a changed type name for the
    // registry.
    r.Register<BotInfo>("BotInfo");
    r.Register<PatrollingBotSpawner>("PatrollingBotSpawner");
    r.Register<AdditionalMagicResist>("AdditionalMagicResist");
    r.Register<PatrollingBot>("PatrollingBot");
    r.Register<BotsAggroHelper>("BotsAggroHelper");
    r.Register<EnemiesManager>("EnemiesManager");
    // RagDoll holds a Ref to ActiveRagdoll, which is registered only on the next line, so this
    // list is not sorted by which class refers to which.
    r.Register<RagDoll>("RagDoll");
    r.Register<ActiveRagdoll>("ActiveRagdoll");
    r.Register<HipsTrigger>("HipsTrigger");
    r.Register<BotAnimatorController>("BotAnimatorController");
    r.Register<AnimationLoop>("AnimationLoop");
    r.Register<IKControl>("IKControl");
    r.Register<MeleeWeaponTrigger>("MeleeWeaponTrigger");
    r.Register<EnemyWeaponsAnimHelper>("EnemyWeaponsAnimHelper");
    r.Register<BotProjectile>("BotProjectile");
    r.Register<BotGun>("BotGun");
    r.Register<TelekinesisResistCanvas>("TelekinesisResistCanvas");
    r.Register<ResistIcon>("ResistIcon");
    r.Register<BotAlertControl>("BotAlertControl");
    r.Register<BotCanvas>("BotCanvas");
    r.Register<BarsController>("BarsController");
    r.Register<DialogCanvas>("DialogCanvas");
    r.Register<BotsActiveController>("BotsActiveController");
}

}  // namespace sky
