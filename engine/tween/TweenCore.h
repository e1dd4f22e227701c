#pragma once
// Shared state and timing of tweens and sequences (the handles Tween and
// Sequence point at one). Time runs: delay, then `loops` passes of
// `duration` (each pass shown through Render), then completion.
#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenEnums.h"

namespace sky {

class Object;

namespace detail {

class TweenCore {
public:
    virtual ~TweenCore();

    // Settings.
    float duration = 0.0f;
    float delay = 0.0f;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Unset;
    float overshoot = kDefaultOvershoot;
    float period = 0.0f;
    std::function<float(float)> customEase;
    bool unscaled = false;
    Ref<Object> target;
    bool hasTarget = false;
    Ref<Object> link;
    bool hasLink = false;

    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // State.
    bool active = true;    // false once killed
    bool playing = true;   // false while paused
    bool started = false;  // the delay is over and the start values are taken
    bool complete = false;
    bool nested = false;   // owned by a sequence
    // Seconds summed in double, as the world clock does, so frame deltas
    // reach round times on the frame they should.
    double delayElapsed = 0.0;
    double position = 0.0;  // time since the start (after the delay), over all loops
    int completedLoops = 0;

    // Seconds of one pass (sequences compute theirs).
    virtual float Duration() const { return duration; }
    // Delay plus every pass (one pass for endless loops).
    float Span() const;
    bool LinksAlive() const;
    float Eased(float t) const;

    // Root tweens: advances by dt, then ends it when complete.
    void Update(float dt);
    // Moves to `t` seconds after the start; callbacks fire when `fire`.
    void Goto(double t, bool fire);
    // Nested tweens: shows the tween at `local` seconds of its span (delay included).
    void GotoLocal(float local, bool fire);
    void Complete(bool fireInner);
    void Kill(bool complete);

protected:
    // Takes the start values (once, when the delay is over).
    virtual void Startup() {}
    // Shows pass `loop` at `pos` seconds (0..Duration()).
    virtual void Render(int loop, float pos, bool fire) = 0;

private:
    void Start();
};

}  // namespace detail
}  // namespace sky
