/*
 * Maps linear progress to eased progress through one switch, holding no state between calls. Short
 * formulas sit in the switch itself, while the bounce, elastic, back and flash curves use the
 * helpers above it. The InOut forms, except InOutSine and InOutFlash, are built by playing an In
 * curve and then its mirror. Back and elastic results can leave 0..1, so a caller that indexes
 * with the result has to clamp it.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace sky {
namespace {

constexpr float kPi = Mathf::PI;

// Four parabolas of equal steepness, each shifted to its own low point. Since n is d squared, the
// first reaches exactly 1 at t = 1/d. For t = 0.5 the second arc applies: 7.5625 * 0.04545^2 +
// 0.75 = 0.7656.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InElastic(float t, float amplitude, float period) {
    // The ends are returned directly because the decay term is still 2^-10 at t = 0, not zero.
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    // Below 1, 1/a would exceed 1 and asin would give NaN.
    const float a = amplitude < 1.0f ? 1.0f : amplitude;
    const float p = period > 0.0f ? period : 0.3f;
    // This phase shift makes the sine equal -1/a at u = 0, so the curve arrives at 1 for every
    // amplitude. With a = 1 it is a quarter period.
    const float s = p / (2.0f * kPi) * std::asin(1.0f / a);
    const float u = t - 1.0f;
    return -(a * std::pow(2.0f, 10.0f * u) * std::sin((u - s) * 2.0f * kPi / p));
}

float OutElastic(float t, float amplitude, float period) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    const float a = amplitude < 1.0f ? 1.0f : amplitude;
    const float p = period > 0.0f ? period : 0.3f;
    const float s = p / (2.0f * kPi) * std::asin(1.0f / a);
    // At t = 0 the shifted sine contributes -1, cancelling the + 1, so the curve leaves from 0.
    return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / p) + 1.0f;
}

// Negative until t = s / (s + 1), about 0.63 for s = 1.70158, which is the pull back before the
// move.
float InBack(float t, float s) { return t * t * ((s + 1.0f) * t - s); }
// The mirror of InBack, 1 - InBack(1 - t), so it passes 1 and then settles back.
float OutBack(float t, float s) {
    const float u = t - 1.0f;
    return u * u * ((s + 1.0f) * u + s) + 1.0f;
}

// Blinks: n segments that run 0 -> 1, 1 -> 0, ... each shaped by `shape`.
template <class F>
float Flashes(float t, float count, F shape) {
    const int n = count < 1.0f ? 1 : static_cast<int>(std::lround(count));
    // At t = 1 the segment index would be n, one past the last, so the end value comes from the
    // parity of n.
    if (t >= 1.0f) return n % 2 == 1 ? 1.0f : 0.0f;
    const float scaled = t * static_cast<float>(n);
    const int k = static_cast<int>(scaled);
    const float u = shape(scaled - static_cast<float>(k));
    // Odd segments run back down. With two segments and a linear shape, t = 0.75 gives scaled 1.5,
    // k = 1 and a result of 0.5.
    return k % 2 == 0 ? u : 1.0f - u;
}

// InOut from an In form: first half In, second half mirrored.
template <class F>
float InOut(float t, F in) {
    // Needs in(1) = 1 for the halves to meet at 0.5. With a square, t = 0.25 gives 0.125 and t =
    // 0.75 gives 0.875.
    return t < 0.5f ? 0.5f * in(2.0f * t) : 1.0f - 0.5f * in(2.0f - 2.0f * t);
}

}  // namespace

float EaseEvaluate(Ease ease, float t, float overshoot, float period) {
    // The circular cases rely on this: progress outside 0..1 could put a negative number under
    // their square roots.
    t = Mathf::Clamp01(t);
    auto pw = [](float v, int n) {
        float r = 1.0f;
        for (int i = 0; i < n; ++i) r *= v;
        return r;
    };
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine: return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad: return t * t;
        case Ease::Unset:
        case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad: return InOut(t, [](float v) { return v * v; });
        case Ease::InCubic: return pw(t, 3);
        case Ease::OutCubic: return 1.0f - pw(1.0f - t, 3);
        case Ease::InOutCubic: return InOut(t, [&](float v) { return pw(v, 3); });
        case Ease::InQuart: return pw(t, 4);
        case Ease::OutQuart: return 1.0f - pw(1.0f - t, 4);
        case Ease::InOutQuart: return InOut(t, [&](float v) { return pw(v, 4); });
        case Ease::InQuint: return pw(t, 5);
        case Ease::OutQuint: return 1.0f - pw(1.0f - t, 5);
        case Ease::InOutQuint: return InOut(t, [&](float v) { return pw(v, 5); });
        case Ease::InExpo: return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            // The exponential is 2^-10 rather than 0 at its start, so both ends are answered
            // before the halves are built.
            if (t <= 0.0f || t >= 1.0f) return t;
            return InOut(t, [](float v) { return std::pow(2.0f, 10.0f * (v - 1.0f)); });
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc: return InOut(t, [](float v) { return 1.0f - std::sqrt(1.0f - v * v); });
        case Ease::InElastic: return InElastic(t, overshoot, period);
        case Ease::OutElastic: return OutElastic(t, overshoot, period);
        case Ease::InOutElastic: {
            // Resolved here because InElastic would replace a zero period with 0.3 instead of
            // 0.45.
            const float p = period > 0.0f ? period : 0.45f;
            return InOut(t, [&](float v) { return InElastic(v, overshoot, p); });
        }
        case Ease::InBack: return InBack(t, overshoot);
        case Ease::OutBack: return OutBack(t, overshoot);
        // InOut halves the dip, so the larger factor makes up for it: with 1.70158 the dip stays
        // near 0.1, as in plain InBack.
        case Ease::InOutBack: return InOut(t, [&](float v) { return InBack(v, overshoot * 1.525f); });
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return InOut(t, [](float v) { return 1.0f - OutBounce(1.0f - v); });
        // The default overshoot of 1.70158 rounds to 2 segments, so a flash with no explicit count
        // ends at 0.
        case Ease::Flash: return Flashes(t, overshoot, [](float u) { return u; });
        case Ease::InFlash: return Flashes(t, overshoot, [](float u) { return u * u; });
        case Ease::OutFlash: return Flashes(t, overshoot, [](float u) { return 1.0f - (1.0f - u) * (1.0f - u); });
        case Ease::InOutFlash: return Flashes(t, overshoot, [](float u) { return u * u * (3.0f - 2.0f * u); });
    }
    return t;
}

}  // namespace sky
