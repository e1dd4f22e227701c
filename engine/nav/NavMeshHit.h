#pragma once
// Result of a navigation mesh query.
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace sky {

struct NavMeshHit {
    Vector3 position{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};  // on the mesh
    Vector3 normal;                    // of the polygon found
    float distance = Mathf::Infinity;  // from the query point
    int mask = 0;                      // area bit of the polygon found
    bool hit = false;
};

}  // namespace sky
