#include "flow/RegisterFlowTypes.h"

#include "engine/core/TypeRegistry.h"
#include "flow/DropInfo.h"
#include "flow/GameController.h"
#include "flow/LevelSequence.h"
#include "framework/RegisterFrameworkTypes.h"
#include "ui/RegisterGameUiTypes.h"

namespace sky {

void RegisterFlowTypes(TypeRegistry& r) {
    RegisterFrameworkTypes(r);
    RegisterGameUiTypes(r);  // the info text
    r.Register<DropInfo>("DropInfo");
    r.Register<LevelSequence>("LevelSequence");
    r.Register<GameController>("GameController");
}

}  // namespace sky
