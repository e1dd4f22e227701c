/*
 * Registers the pooling, event, bounds and systems classes by name, with the core types first.
 * PoolSystem depends on such entries: it cannot copy a template whose objects carry an
 * unregistered component class, so a new pooled class must be registered before its first request.
 */
#include "framework/RegisterFrameworkTypes.h"

#include "engine/core/TypeRegistry.h"
#include "framework/ArrowEventSO.h"
#include "framework/EventSO.h"
#include "framework/ParticlePooledObject.h"
#include "framework/PoolSystem.h"
#include "framework/PooledObject.h"
#include "framework/SpatialBounds.h"
#include "framework/SphereCapComponent.h"
#include "framework/SphereComponent.h"
#include "framework/SystemsManager.h"

namespace sky {

void RegisterFrameworkTypes(TypeRegistry& r) {
    RegisterCoreTypes(r);
    r.Register<SystemsManager>("SystemsManager");
    r.Register<PoolSystem>("PoolSystem");
    r.Register<PooledObject>("PooledObject");
    r.Register<ParticlePooledObject>("ParticlePooledObject");
    r.Register<EventSO>("EventSO");
    r.Register<ArrowEventSO>("ArrowEventSO");
    r.Register<SpatialBounds>("SpatialBounds");
    r.Register<SphereComponent>("SphereComponent");
    r.Register<SphereCapComponent>("SphereCapComponent");
}

}  // namespace sky
