#pragma once
// Tween: a handle to a running tween (or sequence), made by the Tweens
// factory. Settings chain (`Tweens::DOMove(t, p, 1).SetEase(Ease::OutBack).SetLoops(2)`)
// and take effect when set before the tween starts (after its delay).
// An empty or finished handle is safe to use: calls do nothing.
//
// A tween is updated by its world's TweenSystem after Update, on game time
// or (SetUpdate(true)) unscaled time. It ends when complete (then it is
// killed), when killed, or when its target or link object is destroyed.
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenEnums.h"

namespace sky {

class Object;
namespace detail {
class TweenCore;
}

class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

    Tween& SetEase(Ease ease);
    Tween& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f);
    // A custom ease: progress 0..1 to eased progress (an AnimationCurve's Evaluate, say).
    Tween& SetEase(std::function<float(float)> ease);
    Tween& SetDelay(float seconds);
    // loops -1: forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // True: counts unscaled time, so it runs while the game is paused.
    Tween& SetUpdate(bool unscaled);
    // The object the tween works on: killed with it, found by Tweens::Kill(target).
    Tween& SetTarget(Object& target);
    // Another object the tween dies with.
    Tween& SetLink(Object& link);

    Tween& OnStart(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    // After each loop.
    Tween& OnStepComplete(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnKill(std::function<void()> fn);

    // Ends the tween; with complete, it first jumps to its end (OnComplete fires).
    void Kill(bool complete = false);
    // Jumps to the end, fires OnComplete and ends the tween (for a sequence,
    // callbacks in between fire only with withCallbacks).
    void Complete(bool withCallbacks = false);
    void Pause();
    void Play();

    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds without the delay; one pass or all of them (-1 for endless loops).
    float Duration(bool includeLoops = true) const;
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;
    Object* target() const;

    const std::shared_ptr<detail::TweenCore>& core() const { return core_; }

protected:
    // Settings are refused on nested tweens, and on anything once started when `strict`.
    detail::TweenCore* Editable(bool strict = false) const;

    std::shared_ptr<detail::TweenCore> core_;
};

}  // namespace sky
