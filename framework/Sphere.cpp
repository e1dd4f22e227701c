/*
 * Counts a point as inside only strictly within the radius, so a zero radius contains nothing.
 */
#include "framework/Sphere.h"

namespace sky {

bool Sphere::ContainsWorldPoint(const Vector3& value) const { return Vector3::Distance(value, center_) < radius_; }

}  // namespace sky
