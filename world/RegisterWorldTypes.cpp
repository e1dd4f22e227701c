#include "world/RegisterWorldTypes.h"

#include "engine/core/TypeRegistry.h"
#include "framework/RegisterFrameworkTypes.h"
#include "world/LevelHintText.h"

namespace sky {

void RegisterWorldTypes(TypeRegistry& r) {
    RegisterFrameworkTypes(r);
    r.Register<LevelHintText>("LevelHintText");
}

}  // namespace sky
