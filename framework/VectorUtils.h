#pragma once
#include "engine/math/Vector3.h"

namespace sky {

class VectorUtils final {
public:
    VectorUtils() = delete;
    // Distance in the horizontal plane (x and z; height ignored).
    static float DistanceZX(const Vector3& from, const Vector3& to);
};

}  // namespace sky
