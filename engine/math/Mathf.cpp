/*
 * Scalar helpers for wrapping angles, spring smoothing, tolerant comparison and rounding. The
 * angle functions build on Repeat to find the shorter way round, and the integer conversions share
 * RoundHalfEven and the saturation in RoundToInt.
 */
#include "engine/math/Mathf.h"

namespace sky {

// From 350 to 10, Repeat(-340, 360) gives delta 20, so t = 0.5 yields 360. The result is not
// wrapped back into one turn.
float Mathf::LerpAngle(float a, float b, float t) {
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return a + delta * Clamp01(t);
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::Repeat(float t, float length) {
    // floor makes negative input wrap upwards: t = -30 with length 360 gives 330. The clamp
    // absorbs rounding at the ends.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
}

// Closed-form critically damped spring (Game Programming Gems 4, 1.10).
float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) with a polynomial, so a larger deltaTime still decays smoothly.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    // Pulls the working target to within maxChange of current, which is how maxSpeed limits the
    // step.
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the original target.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        currentVelocity = 0.0f;
    }
    return output;
}

bool Mathf::Approximately(float a, float b) {
    // The Epsilon term is needed for a = b = 0, where the relative tolerance is 0 and the strict
    // comparison would fail.
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

namespace {
double RoundHalfEven(double d) {
    const double lower = std::floor(d);
    const double frac = d - lower;
    if (frac < 0.5) return lower;
    if (frac > 0.5) return lower + 1.0;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}
} // namespace

float Mathf::Round(float f) {
    if (!std::isfinite(f)) return f;
    return static_cast<float>(RoundHalfEven(static_cast<double>(f)));
}

int Mathf::RoundToInt(float f) {
    if (std::isnan(f)) return 0;
    const double r = RoundHalfEven(static_cast<double>(f));
    // Saturate before the cast, because converting an out-of-range double to int is undefined
    // behaviour.
    if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}

int Mathf::FloorToInt(float f) { return RoundToInt(std::floor(f)); }
int Mathf::CeilToInt(float f) { return RoundToInt(std::ceil(f)); }

} // namespace sky
