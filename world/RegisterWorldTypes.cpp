
/*
 * Enters the world classes in the type registry, each under a text name, after the framework's own
 * types have gone in. The work is one flat sequence with no branches and no result, so a single
 * call covers the whole list. The includes supply the class definitions that the Register
 * templates are given. Fields, checks and injected members are not listed here; they stay in the
 * classes' static Describe functions, such as the one in RoomController.
 */
#include "engine/core/TypeRegistry.h"
#include "framework/RegisterFrameworkTypes.h"
#include "world/BarrelDestructibleProps.h"
#include "world/BaseDestructibleProps.h"
#include "world/BattleRoyaleArena.h"
#include "world/ConditionalTrigger.h"
#include "world/ContainerSensor.h"
#include "world/CumulativeTrigger.h"
#include "world/DamageActivator.h"
#include "world/DestroyedPart.h"
#include "world/DestroyedPartsThrower.h"
#include "world/DestroyingTrigger.h"
#include "world/Elevator.h"
#include "world/ExplodableProps.h"
#include "world/ExplodablePropsHolder.h"
#include "world/ExtractionController.h"
#include "world/ExtractionPortalController.h"
#include "world/FightArea.h"
#include "world/FillCube.h"
#include "world/FillCubePuzzle.h"
#include "world/FloatingItem.h"
#include "world/FloorButton.h"
#include "world/GasPipeProps.h"
#include "world/GeneratorDamageActivator.h"
#include "world/GlassFacade.h"
#include "world/HeroUpgradesTrigger.h"
#include "world/HookQuestPoint.h"
#include "world/HydrantProps.h"
#include "world/HydrantPuddle.h"
#include "world/InteractiveSpotTrigger.h"
#include "world/LevelEntitiesManager.h"
#include "world/LevelEntityBase.h"
#include "world/LevelHint.h"
#include "world/LevelHintText.h"
#include "world/MetalBoxProp.h"
#include "world/MoveQuestPoint.h"
#include "world/ObjectPlaceTrigger.h"
#include "world/PortalController.h"
#include "world/ProhibitedArea.h"
#include "world/PropsRespawner.h"
#include "world/PuzzleActivator.h"
#include "world/PuzzleArea.h"
#include "world/QuestPointEntity.h"
#include "world/RegisterWorldTypes.h"
#include "world/RoomController.h"
#include "world/RotatingWheelController.h"
#include "world/SpellsShopTrigger.h"
#include "world/StreetlightProps.h"
#include "world/TapInteractive3dObject.h"
#include "world/TerrainPartSwap.h"
#include "world/TerrainPartsManager.h"
#include "world/TrafficPoint.h"
#include "world/TrafficRoute.h"
#include "world/TriggerWaiter.h"
#include "world/VehicleProps.h"
#include "world/VehicleSensor.h"
#include "world/WheelRotator.h"
#include "world/WoodenBlock.h"

namespace sky {

// A new world class needs its definition included above and a line in this list. The string is
// typed by hand beside the class and the compiler does not compare the two, so renaming a class
// leaves its registered name as it was until the string is edited as well.
void RegisterWorldTypes(TypeRegistry& r) {
    // The framework's types go first, so this call has finished before the first world class is
    // added. MonoBehaviour, which QuestPointEntity and RoomController name as their base, is not
    // among the entries below.
    RegisterFrameworkTypes(r);
    r.Register<LevelHintText>("LevelHintText");
    r.Register<FloatingItem>("FloatingItem");
    r.Register<LevelEntitiesManager>("LevelEntitiesManager");
    r.Register<LevelEntityBase>("LevelEntityBase");
    r.Register<QuestPointEntity>("QuestPointEntity");
    r.Register<MoveQuestPoint>("MoveQuestPoint");
    r.Register<HookQuestPoint>("HookQuestPoint");
    // StreetlightProps names this class as its base in Describe and is entered further down. A new
    // prop placed below this line keeps the same order of base before derived.
    r.Register<BaseDestructibleProps>("BaseDestructibleProps");
    r.Register<BarrelDestructibleProps>("BarrelDestructibleProps");
    r.Register<WoodenBlock>("WoodenBlock");
    r.Register<ExplodableProps>("ExplodableProps");
    r.Register<ExplodablePropsHolder>("ExplodablePropsHolder");
    r.Register<DestroyedPart>("DestroyedPart");
    r.Register<DestroyedPartsThrower>("DestroyedPartsThrower");
    r.Register<VehicleProps>("VehicleProps");
    // The swap reaches its manager by injection through the ITerrainPartsManager interface, so its
    // own code does not depend on the TerrainPartsManager class entered next.
    r.Register<TerrainPartSwap>("TerrainPartSwap");
    r.Register<TerrainPartsManager>("TerrainPartsManager");
    r.Register<TrafficPoint>("TrafficPoint");
    r.Register<TrafficRoute>("TrafficRoute");
    r.Register<VehicleSensor>("VehicleSensor");
    r.Register<FillCube>("FillCube");
    // No header above carries this class's name; its definition arrives through one of the others,
    // so removing an include that seems unneeded can stop this line from compiling.
    r.Register<PuzzleBase>("PuzzleBase");
    r.Register<FillCubePuzzle>("FillCubePuzzle");
    r.Register<PuzzleActivator>("PuzzleActivator");
    r.Register<PuzzleArea>("PuzzleArea");
    r.Register<MetalBoxProp>("MetalBoxProp");
    r.Register<StreetlightProps>("StreetlightProps");
    r.Register<HydrantProps>("HydrantProps");
    r.Register<HydrantPuddle>("HydrantPuddle");
    r.Register<GasPipeProps>("GasPipeProps");
    r.Register<GlassFacade>("GlassFacade");
    r.Register<PropsRespawner>("PropsRespawner");
    r.Register<DamageActivator>("DamageActivator");
    r.Register<GeneratorDamageActivator>("GeneratorDamageActivator");
    r.Register<CumulativeTrigger>("CumulativeTrigger");
    r.Register<TriggerWaiter>("TriggerWaiter");
    r.Register<Elevator>("Elevator");
    r.Register<FloorButton>("FloorButton");
    r.Register<ObjectPlaceTrigger>("ObjectPlaceTrigger");
    r.Register<ConditionalTrigger>("ConditionalTrigger");
    r.Register<ContainerSensor>("ContainerSensor");
    r.Register<ProhibitedArea>("ProhibitedArea");
    r.Register<DestroyingTrigger>("DestroyingTrigger");
    r.Register<FightArea>("FightArea");
    r.Register<WheelRotator>("WheelRotator");
    // Describe of this class has fields of type WheelRotator and FloorButton, and both are entered
    // earlier in the list.
    r.Register<RotatingWheelController>("RotatingWheelController");
    r.Register<PortalController>("PortalController");
    r.Register<ExtractionPortalController>("ExtractionPortalController");
    r.Register<ExtractionController>("ExtractionController");
    r.Register<BattleRoyaleArena>("BattleRoyaleArena");
    r.Register<TapInteractive3dObject>("TapInteractive3dObject");
    r.Register<InteractiveSpotTrigger>("InteractiveSpotTrigger");
    // InteractiveSpotTrigger, the base named in this class's Describe, is entered just before it,
    // and TapInteractive3dObject, the type of its tap field, before that.
    r.Register<SpellsShopTrigger>("SpellsShopTrigger");
    r.Register<HeroUpgradesTrigger>("HeroUpgradesTrigger");
    r.Register<LevelHint>("LevelHint");
    r.Register<RoomController>("RoomController");
}

}  // namespace sky
