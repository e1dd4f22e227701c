#include "bots/RegisterBotsTypes.h"

#include "bots/PatrollingBot.h"
#include "engine/core/TypeRegistry.h"
#include "flow/RegisterFlowTypes.h"

namespace sky {

void RegisterBotsTypes(TypeRegistry& r) {
    RegisterFlowTypes(r);  // drop tables
    r.Register<PatrollingBot>("PatrollingBot");
}

}  // namespace sky
