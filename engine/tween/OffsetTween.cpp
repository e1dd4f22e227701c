/*
 * Moves a Vector3 along a chain of offsets and back to where it began. Startup reads the base
 * value and builds the chain; Render then turns eased progress into a place on it and hands base
 * plus offset to the setter. Startup has to run first, since Render indexes the chain and needs at
 * least one point.
 */
#include "engine/tween/OffsetTween.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"

namespace sky::detail {

OffsetTween::OffsetTween(Kind kind, std::function<Vector3()> getter, std::function<void(Vector3)> setter, float seconds)
    : kind_(kind), getter_(std::move(getter)), setter_(std::move(setter)) {
    duration = seconds;
    ease = Ease::Linear;
}

void OffsetTween::Startup() {
    base_ = getter_();
    points_.clear();
    // Counts the points including the closing zero: vibrato 10 over 0.5 s gives 5, so four swings
    // and the return.
    const int count = std::max(2, static_cast<int>(std::lround(static_cast<float>(vibrato) * duration)));
    if (kind_ == Kind::Shake) {
        const float spread = mode == ShakeRandomnessMode::Harmonic ? randomness * 0.5f : randomness;
        Vector3 dir = Random::onUnitSphere();
        for (int i = 0; i + 1 < count; ++i) {
            // With 5 points the swings are scaled by 1, 0.8, 0.6 and 0.4.
            const float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count) : 1.0f;
            points_.push_back(Vector3::Scale(dir, strength) * fade);
            // The next swing goes roughly the other way.
            const Quaternion turn = Quaternion::Euler(Random::Range(-spread, spread), Random::Range(-spread, spread),
                                                      Random::Range(-spread, spread));
            dir = (turn * -dir).normalized();
            if (dir.sqrMagnitude() < 1e-6f) dir = Vector3::up();
        }
    } else {
        // Out to the punch, then back past the start by less each swing.
        Vector3 swing = strength;
        for (int i = 0; i + 1 < count; ++i) {
            points_.push_back(swing);
            const float decay = 1.0f - static_cast<float>(i + 1) / static_cast<float>(count);
            // The decay multiplies up from swing to swing. With elasticity 1 and 5 points the
            // factors are 1, -0.8, 0.48 and -0.192.
            swing = -swing * (std::clamp(elasticity, 0.0f, 1.0f) * decay);
            // Without elasticity the later swings would all be zero and only shorten the time for
            // the single trip out and back.
            if (i == 0 && elasticity <= 0.0f) break;
        }
    }
    points_.push_back(Vector3::zero());
}

void OffsetTween::Render(int, float pos, bool) {
    if (alive && !alive()) return;
    const float d = Duration();
    const float t = Eased(d > 0.0f ? pos / d : 1.0f);
    // The path starts at zero offset and visits each point in equal time.
    const int segments = static_cast<int>(points_.size());
    // Clamped because back and elastic eases leave 0..1, which would index outside the points.
    const float at = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(segments);
    // At t = 1 the min keeps k on the last segment with u = 1, landing on the closing zero.
    const int k = std::min(segments - 1, static_cast<int>(at));
    const float u = at - static_cast<float>(k);
    const Vector3 from = k == 0 ? Vector3::zero() : points_[static_cast<std::size_t>(k - 1)];
    const Vector3 to = points_[static_cast<std::size_t>(k)];
    Vector3 v = base_ + Vector3::LerpUnclamped(from, to, u);
    if (snapping) v = {std::round(v.x), std::round(v.y), std::round(v.z)};
    setter_(v);
}

}  // namespace sky::detail
