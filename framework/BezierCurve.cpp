/*
 * Evaluates the curve as a sum of its three points, each weighted by a Bernstein polynomial.
 */
#include "framework/BezierCurve.h"

#include <cmath>

namespace sky {

Vector3 BezierCurve::GetCurvedPosition(float t, const Vector3& startPos, const Vector3& midPos,
                                       const Vector3& endPos) {
    if (t <= 0.0f) return startPos;
    if (t >= 1.0f) return endPos;
    const Vector3 points[3] = {startPos, midPos, endPos};
    Vector3 result = Vector3::zero();
    // At t = 0.5 the weights are 0.25, 0.5 and 0.25; they add up to 1, and midPos is approached
    // but not reached.
    for (int i = 0; i <= 2; ++i) result += points[i] * Bernstein(2, i, t);
    return result;
}

float BezierCurve::Bernstein(int n, int i, float t) {
    return std::pow(1.0f - t, static_cast<float>(n - i)) * std::pow(t, static_cast<float>(i)) * Binomial(n, i);
}

float BezierCurve::Binomial(int n, int i) { return Factorial[n] / (Factorial[i] * Factorial[n - i]); }

}  // namespace sky
