#include "hero/RegisterHeroTypes.h"

#include "engine/core/TypeRegistry.h"
#include "framework/RegisterFrameworkTypes.h"
#include "hero/DebuffInfo.h"
#include "hero/IceCube.h"
#include "hero/PlayerController.h"
#include "hero/WeaponInfo.h"

namespace sky {

void RegisterHeroTypes(TypeRegistry& r) {
    RegisterFrameworkTypes(r);
    r.Register<PlayerController>("PlayerController");
    r.Register<WeaponInfo>("WeaponInfo");
    r.Register<IceCube>("IceCube");
    r.Register<DebuffInfo>("DebuffInfo");
}

}  // namespace sky
