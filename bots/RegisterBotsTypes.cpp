#include "bots/RegisterBotsTypes.h"

#include "bots/PatrollingBot.h"
#include "bots/TelekinesisResistCanvas.h"
#include "engine/core/TypeRegistry.h"
#include "flow/RegisterFlowTypes.h"

namespace sky {

void RegisterBotsTypes(TypeRegistry& r) {
    RegisterFlowTypes(r);  // drop tables
    r.Register<PatrollingBot>("PatrollingBot");
    r.Register<TelekinesisResistCanvas>("TelekinesisResistCanvas");
}

}  // namespace sky
