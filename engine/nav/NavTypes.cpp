/*
 * Puts the three navigation mesh types into the given registry, each under its class name as a
 * string.
 */
#include "engine/nav/NavTypes.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"

namespace sky {

void RegisterNavTypes(TypeRegistry& registry) {
    registry.Register<NavMeshSurface>("NavMeshSurface");
    registry.Register<NavMeshObstacle>("NavMeshObstacle");
    registry.Register<NavMeshAgent>("NavMeshAgent");
}

}  // namespace sky
