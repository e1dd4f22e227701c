#pragma once
// Queries on the current world's navigation mesh.
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPath.h"

namespace sky {

class NavMesh {
public:
    // Area mask with every area; the bake makes one area ("Walkable", bit 0).
    static constexpr int AllAreas = -1;

    // The mesh point nearest `source` within maxDistance, among polygons of
    // the masked areas. False (hit.hit false, position infinite) when none.
    static bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask);
    // Path between the mesh points nearest `from` and `to` (within
    // NavMeshRuntime::kQueryHalfExtents). True for a complete or partial
    // path; false with PathInvalid when either end is off the mesh.
    static bool CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path);
};

}  // namespace sky
