#pragma once
// AnimationCurve: keys with tangents, evaluated as cubic Hermite segments.
// Before the first and after the last key the curve wraps by its pre/post
// wrap mode (clamped by default). An infinite tangent makes a step.
#include <vector>

#include "engine/anim/AnimRecordCodec.h"
#include "engine/core/EnumTable.h"

namespace sky {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_, float inTangent_ = 0.0f, float outTangent_ = 0.0f)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}

    static void Describe(TypeBuilder<Keyframe>& t);
};

enum class CurveWrapMode { Clamp, Loop, PingPong };

template <>
struct EnumTraits<CurveWrapMode> {
    static constexpr EnumMember<CurveWrapMode> members[] = {
        {CurveWrapMode::Clamp, "Clamp"}, {CurveWrapMode::Loop, "Loop"}, {CurveWrapMode::PingPong, "PingPong"}};
};

template <>
struct FieldCodec<Keyframe> : detail::RecordCodec<Keyframe> {};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat tangents at both ends: a smooth S from (t0, v0) to (t1, v1).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // The same value from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float value);

    // 0 without keys; the key's value with one key.
    float Evaluate(float time) const;

    // Inserts in time order; returns the index, or -1 when a key already
    // sits at that time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    // Replaces key `index` (kept in time order); returns its new index, -1 for a bad index.
    int MoveKey(int index, const Keyframe& key);
    void RemoveKey(int index);
    void SetKeys(std::vector<Keyframe> keys);
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    // Time of the first and last key (0 without keys).
    float startTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    CurveWrapMode preWrapMode() const { return preWrap_; }
    CurveWrapMode postWrapMode() const { return postWrap_; }
    void SetPreWrapMode(CurveWrapMode m) { preWrap_ = m; }
    void SetPostWrapMode(CurveWrapMode m) { postWrap_ = m; }

    static void Describe(TypeBuilder<AnimationCurve>& t);
    // Keys read from a file are put in time order.
    bool OnAfterRead(LoadContext& ctx);

private:
    std::vector<Keyframe> keys_;
    CurveWrapMode preWrap_ = CurveWrapMode::Clamp;
    CurveWrapMode postWrap_ = CurveWrapMode::Clamp;
};

template <>
struct FieldCodec<AnimationCurve> : detail::RecordCodec<AnimationCurve> {};

}  // namespace sky
