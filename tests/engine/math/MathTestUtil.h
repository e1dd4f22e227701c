#pragma once
// Tolerance checks for the math tests, with readable failure messages.
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace sky::test {

inline ::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tol = 1e-4f) {
    if ((actual - expected).magnitude() <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << actual.x << ", " << actual.y << ", " << actual.z
                                         << " expected " << expected.x << ", " << expected.y << ", " << expected.z;
}

// Same rotation (q and -q are the same rotation), within tolDeg degrees.
inline ::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b, float tolDeg = 0.05f) {
    const float angle = Quaternion::Angle(a, b);
    if (angle <= tolDeg) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.ToString() << " and " << b.ToString() << " differ by " << angle
                                         << " degrees";
}

} // namespace sky::test
