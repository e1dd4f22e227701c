#pragma once
#include "engine/core/TypeRegistry.h"

namespace sky {

// NavMeshSurface, NavMeshObstacle, NavMeshAgent.
void RegisterNavTypes(TypeRegistry& registry);

}  // namespace sky
