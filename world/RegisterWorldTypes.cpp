#include "world/RegisterWorldTypes.h"

#include "engine/core/TypeRegistry.h"
#include "framework/RegisterFrameworkTypes.h"
#include "world/BarrelDestructibleProps.h"
#include "world/BaseDestructibleProps.h"
#include "world/DamageActivator.h"
#include "world/DestroyedPartsThrower.h"
#include "world/Elevator.h"
#include "world/FillCube.h"
#include "world/FloatingItem.h"
#include "world/HookQuestPoint.h"
#include "world/LevelEntityBase.h"
#include "world/LevelHintText.h"
#include "world/MoveQuestPoint.h"
#include "world/QuestPointEntity.h"
#include "world/TriggerWaiter.h"
#include "world/VehicleProps.h"
#include "world/WoodenBlock.h"

namespace sky {

void RegisterWorldTypes(TypeRegistry& r) {
    RegisterFrameworkTypes(r);
    r.Register<LevelHintText>("LevelHintText");
    r.Register<WoodenBlock>("WoodenBlock");
    r.Register<FloatingItem>("FloatingItem");
    r.Register<BaseDestructibleProps>("BaseDestructibleProps");
    r.Register<VehicleProps>("VehicleProps");
    r.Register<FillCube>("FillCube");
    r.Register<QuestPointEntity>("QuestPointEntity");
    r.Register<MoveQuestPoint>("MoveQuestPoint");
    r.Register<HookQuestPoint>("HookQuestPoint");
    r.Register<DamageActivator>("DamageActivator");
    r.Register<DestroyedPartsThrower>("DestroyedPartsThrower");
    r.Register<LevelEntityBase>("LevelEntityBase");
    r.Register<TriggerWaiter>("TriggerWaiter");
    r.Register<Elevator>("Elevator");
    r.Register<BarrelDestructibleProps>("BarrelDestructibleProps");
}

}  // namespace sky
