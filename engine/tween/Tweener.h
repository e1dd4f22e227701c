/*
 * Turns a pass and a time into a value and writes it through a setter. TweenValue supplies the
 * arithmetic for each type, and Tweener builds on it: Startup reads the start value once, then
 * each Render works out progress, applies loop type and ease, blends and writes. The start value
 * is not read again, so changes made elsewhere to the value are overwritten by the next write.
 */
#pragma once
// A tween of one value of type T between a start and an end, read and
// written through a getter and a setter.
#include <cmath>
#include <functional>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenCore.h"

namespace sky::detail {

// Left undefined, so a Tweener of a type without a specialization does not compile.
template <class T>
struct TweenValue;

template <>
struct TweenValue<float> {
    // Not clamped, so an ease that overshoots carries the value past its end: 0 to 10 at 1.1 gives
    // 11.
    static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
    static float Add(float a, float b) { return a + b; }
    static float Sub(float a, float b) { return a - b; }
    static float Snap(float v) { return std::round(v); }
};

template <>
struct TweenValue<Vector2> {
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
    static Vector2 Add(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
    static Vector2 Sub(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
    static Vector2 Snap(const Vector2& v) { return {std::round(v.x), std::round(v.y)}; }
};

template <>
struct TweenValue<Vector3> {
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return Vector3::LerpUnclamped(a, b, t); }
    static Vector3 Add(const Vector3& a, const Vector3& b) { return a + b; }
    static Vector3 Sub(const Vector3& a, const Vector3& b) { return a - b; }
    static Vector3 Snap(const Vector3& v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }
};

template <>
struct TweenValue<Color> {
    static Color Lerp(const Color& a, const Color& b, float t) { return a + (b - a) * t; }
    static Color Add(const Color& a, const Color& b) { return a + b; }
    static Color Sub(const Color& a, const Color& b) { return a - b; }
    // Snapping leaves colors unchanged, as it does rotations.
    static Color Snap(const Color& v) { return v; }
};

// Shortest-way rotation; loops of the Incremental kind repeat the turn.
template <>
struct TweenValue<Quaternion> {
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
        // Unlike the other types, progress outside 0..1 stops at the ends, so an overshooting ease
        // does not turn past them.
        if (t <= 0.0f) return a;
        if (t >= 1.0f) return b;
        return Quaternion::Slerp(a, b, t);
    }
    // Order matters: Sub gives the turn from b to a, and Add applies it on the left, so for unit
    // rotations Add(b, Sub(a, b)) is a again.
    static Quaternion Add(const Quaternion& a, const Quaternion& b) { return b * a; }
    static Quaternion Sub(const Quaternion& a, const Quaternion& b) { return a * Quaternion::Inverse(b); }
    static Quaternion Snap(const Quaternion& v) { return v; }
};

template <class T>
class Tweener : public TweenCore {
public:
    Tweener(std::function<T()> getter, std::function<void(T)> setter, T end, float seconds)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {
        duration = seconds;
    }

    bool snapping = false;
    // Guards writes when the tween's target may die inside a sequence.
    std::function<bool()> alive;

protected:
    // Read when the delay is over, not at creation, so the tween begins from the value found then.
    void Startup() override { start_ = getter_(); }

    void Render(int loop, float pos, bool) override {
        if (alive && !alive()) return;
        const float d = Duration();
        // A zero duration has no progress to divide, so it counts as the end of the pass.
        float t = d > 0.0f ? pos / d : 1.0f;
        // Odd passes mirror progress before easing, so the curve itself is played backwards: a
        // quarter into pass 1 gives 0.75.
        if (loopType == LoopType::Yoyo && loop % 2 == 1) t = 1.0f - t;
        T from = start_;
        T to = end_;
        if (loopType == LoopType::Incremental && loop > 0) {
            // Each pass starts where the previous one ended.
            const T step = TweenValue<T>::Sub(end_, start_);
            // From 2 to 5 the step is 3, so pass 2 runs from 8 to 11. Repeated adding also works
            // for rotations; the shift stops growing after 1000 passes.
            for (int i = 0; i < loop && i < 1000; ++i) {
                from = TweenValue<T>::Add(from, step);
                to = TweenValue<T>::Add(to, step);
            }
        }
        T v = TweenValue<T>::Lerp(from, to, Eased(t));
        // Rounds only what is written; the blend keeps its fractions, so slow moves still advance.
        if (snapping) v = TweenValue<T>::Snap(v);
        setter_(v);
    }

private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T start_{};
    T end_;
};

}  // namespace sky::detail
