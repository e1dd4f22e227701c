#include "world/RegisterWorldTypes.h"

#include "engine/core/TypeRegistry.h"
#include "framework/RegisterFrameworkTypes.h"
#include "world/FloatingItem.h"
#include "world/LevelHintText.h"
#include "world/WoodenBlock.h"

namespace sky {

void RegisterWorldTypes(TypeRegistry& r) {
    RegisterFrameworkTypes(r);
    r.Register<LevelHintText>("LevelHintText");
    r.Register<WoodenBlock>("WoodenBlock");
    r.Register<FloatingItem>("FloatingItem");
}

}  // namespace sky
