/*
 * Measures ground distance by Pythagoras: offsets of 3 in x and 4 in z give 5.
 */
#include "framework/VectorUtils.h"

#include <cmath>

namespace sky {

float VectorUtils::DistanceZX(const Vector3& from, const Vector3& to) {
    const float dx = to.x - from.x;
    const float dz = to.z - from.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace sky
