/*
 * Stores keyframes in time order and evaluates the curve between them with cubic Hermite
 * interpolation. SetKeys and OnAfterRead sort whole lists, while AddKey inserts at the right
 * place, because Evaluate finds the surrounding pair by binary search. A time outside the keys is
 * first brought into range by the wrap mode of that side.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace sky {

void Keyframe::Describe(TypeBuilder<Keyframe>& t) {
    t.Field("time", &Keyframe::time);
    t.Field("value", &Keyframe::value);
    t.Field("inTangent", &Keyframe::inTangent);
    t.Field("outTangent", &Keyframe::outTangent);
}

void AnimationCurve::Describe(TypeBuilder<AnimationCurve>& t) {
    t.Field("keys", &AnimationCurve::keys_);
    t.Field("preWrapMode", &AnimationCurve::preWrap_);
    t.Field("postWrapMode", &AnimationCurve::postWrap_);
}

namespace {
bool ByTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }
}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v0)});
    // Equal times are handled above because they would divide by zero here. From (0, 0) to (2, 4)
    // the slope is 2; given to both inner tangents, it makes the Hermite segment a straight line.
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe(t0, v0, 0.0f, slope), Keyframe(t1, v1, slope, 0.0f)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v0)});
    return AnimationCurve({Keyframe(t0, v0), Keyframe(t1, v1)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    if (t0 == t1) return AnimationCurve({Keyframe(t0, value)});
    return AnimationCurve({Keyframe(t0, value), Keyframe(t1, value)});
}

bool AnimationCurve::OnAfterRead(LoadContext&) {
    std::stable_sort(keys_.begin(), keys_.end(), ByTime);
    return true;
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    keys_ = std::move(keys);
    std::stable_sort(keys_.begin(), keys_.end(), ByTime);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key, ByTime);
    // A key at an occupied time is refused with -1 and the curve stays unchanged.
    if (it != keys_.end() && it->time == key.time) return -1;
    it = keys_.insert(it, key);
    return static_cast<int>(it - keys_.begin());
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length()) return -1;
    // The old key goes first, so that keeping its time does not count as a duplicate. The returned
    // index can differ: with keys at 0, 1 and 2, moving index 0 to time 1.5 returns 1.
    keys_.erase(keys_.begin() + index);
    const int at = AddKey(key);
    return at;
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return;
    keys_.erase(keys_.begin() + index);
}

namespace {
float Wrap(float t, float start, float end, CurveWrapMode mode) {
    // With keys from 1 to 3, a time of 3.5 becomes 1.5 under Loop and 2.5 under PingPong.
    const float len = end - start;
    switch (mode) {
        case CurveWrapMode::Loop: return start + Mathf::Repeat(t - start, len);
        case CurveWrapMode::PingPong: return start + Mathf::PingPong(t - start, len);
        case CurveWrapMode::Clamp: break;
    }
    return Mathf::Clamp(t, start, end);
}

float Hermite(const Keyframe& a, const Keyframe& b, float t) {
    const float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    // A tangent that is not finite makes a step: the earlier key's value holds until the next key
    // is reached.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    const float s = (t - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are in value per unit of time, hence the factor dt. Halfway, the weights are 0.5,
    // 0.125, 0.5 and -0.125, so values 0 and 4 with flat tangents give 2.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}
}  // namespace

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (keys_.size() == 1) return keys_.front().value;
    const float start = keys_.front().time;
    const float end = keys_.back().time;
    if (time < start) time = Wrap(time, start, end, preWrap_);
    else if (time > end) time = Wrap(time, start, end, postWrap_);
    // These two returns also cover wrapped times. A time strictly between the ends then has a
    // later key for upper_bound to find and an earlier one before it.
    if (time <= start) return keys_.front().value;
    if (time >= end) return keys_.back().value;
    // At a time shared by several keys, the last of them becomes a, so the value jumps there.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    return Hermite(a, b, time);
}

}  // namespace sky
