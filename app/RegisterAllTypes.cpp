#include "app/GameApp.h"
#include "engine/core/TypeRegistry.h"

namespace sky {

void RegisterAllTypes() {
    TypeRegistry& r = TypeRegistry::Global();
    RegisterCoreTypes(r);
}

}  // namespace sky
