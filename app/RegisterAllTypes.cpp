/*
 * Fills the one global type registry with the engine's types and then the game's, each module's
 * function adding to the same registry. BenchWorld and BotsBench call it in their constructors
 * before they create objects. Since each new one calls it again, a module's function must bear
 * being run more than once.
 */
#include "app/GameApp.h"
#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "bots/RegisterBotsTypes.h"
#include "flow/RegisterFlowTypes.h"
#include "framework/RegisterFrameworkIoTypes.h"
#include "framework/RegisterFrameworkTypes.h"
#include "hero/RegisterHeroTypes.h"
#include "services/RegisterServicesTypes.h"
#include "ui/RegisterGameUiTypes.h"
#include "world/RegisterWorldTypes.h"

namespace sky {

void RegisterAllTypes() {
    TypeRegistry& r = TypeRegistry::Global();
    RegisterCoreTypes(r);
    RegisterPhysicsTypes(r);
    RegisterNavTypes(r);
    RegisterRenderTypes(r);
    RegisterAudioTypes(r);
    RegisterAnimTypes(r);
    RegisterUiTypes(r);
    RegisterFrameworkTypes(r);
    RegisterFrameworkIoTypes(r);
    RegisterServicesTypes(r);
    RegisterFlowTypes(r);
    RegisterHeroTypes(r);
    RegisterBotsTypes(r);
    RegisterWorldTypes(r);
    RegisterGameUiTypes(r);
}

}  // namespace sky
