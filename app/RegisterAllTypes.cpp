#include "app/GameApp.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/TypeRegistry.h"

namespace sky {

void RegisterAllTypes() {
    TypeRegistry& r = TypeRegistry::Global();
    RegisterCoreTypes(r);
    RegisterAudioTypes(r);
}

}  // namespace sky
