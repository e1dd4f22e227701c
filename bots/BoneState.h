#pragma once
// The rest pose of one ragdoll bone, in its parent's space.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace sky {

struct BoneState {
    Vector3 position;
    Quaternion rotation;
};

}  // namespace sky
