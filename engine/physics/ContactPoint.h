#pragma once
// One point of a contact between two colliders, as seen by one of them.
#include "engine/math/Vector3.h"

namespace sky {

struct ContactPoint {
    Vector3 point;           // world position (midway between the two surfaces)
    Vector3 normal;          // unit, pointing from the other collider towards this one
    float separation = 0;    // distance between the surfaces, negative when they overlap
};

}  // namespace sky
