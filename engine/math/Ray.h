#pragma once
// Half-line from origin along a unit direction.
#include <string>

#include "engine/math/Vector3.h"

namespace sky {

struct Ray {
    Vector3 origin;
    // Unit length (zero when constructed from a zero direction).
    Vector3 direction = Vector3::forward();

    constexpr Ray() = default;
    // The direction is normalised.
    Ray(const Vector3& origin_, const Vector3& direction_) : origin(origin_), direction(direction_.normalized()) {}

    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
    std::string ToString() const;
};

} // namespace sky
