#pragma once
// Tweens: the factory of tweens and sequences, and the kill switches.
// Transform tweens target their transform (they die with it and
// Tweens::Kill(transform) ends them); the generic To/DOColor/DOFade/DOValue
// have no target unless one is set.
#include <functional>
#include <type_traits>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace sky {

class Object;
class Transform;
class World;

class Tweens {
public:
    // Any value through a getter and a setter: float, Vector2, Vector3, Color.
    // The start value is read when the tween starts (after its delay).
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, const Vector2& endValue,
                    float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, const Vector3& endValue,
                    float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, const Color& endValue,
                    float duration);
    // A float from `from` to `to`, handed to onValue on each update.
    static Tween DOValue(float from, float to, float duration, std::function<void(float)> onValue);

    // Colour and alpha of anything with a colour getter and setter.
    static Tween DOColor(std::function<Color()> getter, std::function<void(Color)> setter, const Color& endValue,
                         float duration);
    static Tween DOFade(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha, float duration);

    static Tween DOMove(Transform& t, const Vector3& endValue, float duration, bool snapping = false);
    static Tween DOLocalMove(Transform& t, const Vector3& endValue, float duration, bool snapping = false);
    static Tween DOScale(Transform& t, const Vector3& endValue, float duration);
    static Tween DOScale(Transform& t, float endValue, float duration);
    static Tween DORotate(Transform& t, const Vector3& endEuler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween DOLocalRotate(Transform& t, const Vector3& endEuler, float duration,
                               RotateMode mode = RotateMode::Fast);

    // Shakes around the start value and comes back to it: `vibrato` swings
    // per second, each turned up to `randomness` degrees from the opposite
    // of the last, shrinking to nothing over the duration with fadeOut.
    static Tween DOShakePosition(Transform& t, float duration, float strength = 1.0f, int vibrato = 10,
                                 float randomness = 90.0f, bool snapping = false, bool fadeOut = true,
                                 ShakeRandomnessMode mode = ShakeRandomnessMode::Full);
    static Tween DOShakePosition(Transform& t, float duration, const Vector3& strength, int vibrato = 10,
                                 float randomness = 90.0f, bool snapping = false, bool fadeOut = true,
                                 ShakeRandomnessMode mode = ShakeRandomnessMode::Full);
    static Tween DOShakeScale(Transform& t, float duration, float strength = 1.0f, int vibrato = 10,
                              float randomness = 90.0f, bool fadeOut = true,
                              ShakeRandomnessMode mode = ShakeRandomnessMode::Full);
    static Tween DOShakeScale(Transform& t, float duration, const Vector3& strength, int vibrato = 10,
                              float randomness = 90.0f, bool fadeOut = true,
                              ShakeRandomnessMode mode = ShakeRandomnessMode::Full);
    // Pushes out by `punch` and springs back, overshooting by `elasticity`
    // (0..1) of each swing, `vibrato` swings per second.
    static Tween DOPunchPosition(Transform& t, const Vector3& punch, float duration, int vibrato = 10,
                                 float elasticity = 1.0f, bool snapping = false);
    static Tween DOPunchScale(Transform& t, const Vector3& punch, float duration, int vibrato = 10,
                              float elasticity = 1.0f);

    static sky::Sequence Sequence();

    // Kills the running tweens of a target (see TweenSystem::Kill); the count.
    static int Kill(const Object& target, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object& target);
    static int ActiveCount();
};

}  // namespace sky
