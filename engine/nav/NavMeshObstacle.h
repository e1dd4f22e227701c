#pragma once
// Marks the colliders of its object and of everything below it as blocking
// for navigation bakes: they cut space out of the mesh but are never walked
// on (a crate, a car, a building whose roof must stay off the mesh). Read
// when a NavMeshSurface bakes; moving or enabling it later changes nothing
// until the next bake.
#include "engine/core/Behaviour.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class NavMeshObstacle : public Behaviour {
public:
    static void Describe(TypeBuilder<NavMeshObstacle>& t) { t.Base<Behaviour>(); }
};

}  // namespace sky
