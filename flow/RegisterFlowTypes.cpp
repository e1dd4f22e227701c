#include "flow/RegisterFlowTypes.h"

#include "engine/core/TypeRegistry.h"
#include "flow/DropInfo.h"
#include "framework/RegisterFrameworkTypes.h"

namespace sky {

void RegisterFlowTypes(TypeRegistry& r) {
    RegisterFrameworkTypes(r);
    r.Register<DropInfo>("DropInfo");
}

}  // namespace sky
