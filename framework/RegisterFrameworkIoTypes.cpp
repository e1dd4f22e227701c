/*
 * Binds each behaviour class to a text name in the given registry, after the core types. The name
 * is a literal beside the type argument, so renaming a class leaves its registered name as it was
 * until the literal is edited too. A new class needs its own line here, as nothing is collected
 * automatically.
 */
#include "framework/RegisterFrameworkIoTypes.h"

#include "engine/core/TypeRegistry.h"
#include "framework/CausticsController.h"
#include "framework/DistanceScaler.h"
#include "framework/GradientBackground.h"
#include "framework/InputButton.h"
#include "framework/InputCaller.h"
#include "framework/InputJoyStick.h"
#include "framework/InputManager.h"
#include "framework/InputTouchPad.h"
#include "framework/PauseManager.h"
#include "framework/RotateToCamera.h"
#include "framework/RotationFixator.h"
#include "framework/Rotator.h"
#include "framework/SoundHolder.h"
#include "framework/SoundManager.h"
#include "framework/TextureMover.h"

namespace sky {

void RegisterFrameworkIoTypes(TypeRegistry& r) {
    // RegisterFrameworkTypes makes this call as well, so either function can be used alone, and a
    // registry given to both receives it twice.
    RegisterCoreTypes(r);
    r.Register<InputManager>("InputManager");
    r.Register<InputCaller>("InputCaller");
    r.Register<InputButton>("InputButton");
    r.Register<InputJoyStick>("InputJoyStick");
    r.Register<InputTouchPad>("InputTouchPad");
    r.Register<SoundHolder>("SoundHolder");
    r.Register<SoundManager>("SoundManager");
    r.Register<PauseManager>("PauseManager");
    r.Register<CausticsController>("CausticsController");
    r.Register<DistanceScaler>("DistanceScaler");
    r.Register<GradientBackground>("GradientBackground");
    r.Register<RotateToCamera>("RotateToCamera");
    r.Register<RotationFixator>("RotationFixator");
    r.Register<Rotator>("Rotator");
    r.Register<TextureMover>("TextureMover");
}

}  // namespace sky
