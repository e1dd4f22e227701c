#pragma once
// The quadratic curve along which pickups and carried items fly: from a
// start point, pulled towards a middle control point, to an end point.
#include "engine/math/Vector3.h"

namespace sky {

class BezierCurve final {
public:
    BezierCurve() = delete;
    // startPos for t <= 0, endPos for t >= 1, else the curve point at t.
    static Vector3 GetCurvedPosition(float t, const Vector3& startPos, const Vector3& midPos, const Vector3& endPos);

private:
    static float Bernstein(int n, int i, float t);
    // Defined for 0 <= i <= n <= 3.
    static float Binomial(int n, int i);
    static constexpr float Factorial[4] = {1.0f, 1.0f, 2.0f, 6.0f};
};

}  // namespace sky
