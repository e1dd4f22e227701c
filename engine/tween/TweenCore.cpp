/*
 * Runs the clock of one tween. Update uses up the delay, calls Start once, and hands the remaining
 * time to Goto, which turns a position into a pass and a time within it, renders that and fires
 * callbacks. GotoLocal enters the same path from a sequence's time, and Complete jumps to the end
 * through it. Any callback may kill the tween, so active is tested again after those that more
 * work follows.
 */
#include "engine/tween/TweenCore.h"

#include <cmath>

#include "engine/core/Object.h"

namespace sky::detail {
namespace {
// Frame deltas summed in float land a hair short of round times; an end
// within this of the clock counts as reached (as the engine's due times do).
constexpr double kTimeTolerance = 1e-6;
}  // namespace

TweenCore::~TweenCore() = default;

float TweenCore::Span() const { return delay + Duration() * static_cast<float>(loops < 0 ? 1 : loops); }

// A link that was never set counts as alive.
bool TweenCore::LinksAlive() const { return (!hasTarget || target.IsAlive()) && (!hasLink || link.IsAlive()); }

float TweenCore::Eased(float t) const {
    // Only a custom curve gets its input clamped to 0..1 here; its result may still leave that
    // range.
    if (customEase) return customEase(t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
    return EaseEvaluate(ease, t, overshoot, period);
}

void TweenCore::Start() {
    // Set before the callback, so code called from onStart already sees the tween as started.
    started = true;
    Startup();
    if (onStart) onStart();
}

void TweenCore::Update(float dt) {
    if (!active || !playing || complete) return;
    if (!LinksAlive()) {
        Kill(false);
        return;
    }
    double rest = dt;
    if (delayElapsed < delay) {
        delayElapsed += rest;
        if (delayElapsed < delay - kTimeTolerance) return;
        // Time beyond the delay goes to the first pass: a delay of 0.5 with two steps of 0.3
        // leaves 0.1.
        rest = delayElapsed > delay ? delayElapsed - delay : 0.0;
        delayElapsed = delay;
    }
    if (!started) {
        Start();
        if (!active) return;
    }
    Goto(position + rest, true);
    if (active && complete) Kill(false);
}

void TweenCore::Goto(double t, bool fire) {
    const double d = Duration();
    if (t < 0.0) t = 0.0;
    if (d <= 0.0) {
        // An instant tween completes at once.
        position = 0.0;
        const int last = loops > 0 ? loops - 1 : 0;
        completedLoops = last;
        Render(last, 0.0f, fire);
        if (!active) return;
        if (fire && onUpdate) onUpdate();
        if (!complete) {
            complete = true;
            if (fire && onStepComplete) onStepComplete();
            if (fire && onComplete) onComplete();
        }
        return;
    }
    const bool forward = t >= position;
    int loop;
    double pos;
    bool finished = false;
    if (loops > 0 && t >= d * loops - kTimeTolerance) {
        loop = loops - 1;
        pos = d;
        finished = true;
        // Snaps to the exact end, so the tolerance leaves no error in position.
        t = d * loops;
    } else {
        // With d = 2, t = 5 gives loop 2 and pos 1. At t = 3.9999995 the tolerance already gives
        // loop 2, and the max below turns the tiny negative pos into 0.
        loop = static_cast<int>(std::floor((t + kTimeTolerance) / d));
        pos = std::max(0.0, t - loop * d);
    }
    position = t;
    if (forward) {
        // Each pass crossed in this step ends on its last frame first.
        int guard = 0;
        while (completedLoops < loop) {
            // After 1000 crossed passes in one step rendering is skipped, but loops are still
            // counted and onStepComplete still fires.
            if (guard++ < 1000) Render(completedLoops, static_cast<float>(d), fire);
            if (!active) return;
            ++completedLoops;
            if (fire && onStepComplete) onStepComplete();
            if (!active) return;
        }
    } else {
        completedLoops = loop;
        // Moving back reopens a finished tween, so it can complete and fire its callbacks again.
        complete = false;
    }
    Render(loop, static_cast<float>(pos), fire);
    if (!active) return;
    if (fire && onUpdate) onUpdate();
    if (!active) return;
    if (finished && !complete) {
        complete = true;
        completedLoops = loops;
        if (fire && onStepComplete) onStepComplete();
        if (!active) return;
        if (fire && onComplete) onComplete();
    }
}

void TweenCore::GotoLocal(float local, bool fire) {
    const float t = local - delay;
    if (t < 0.0f) {
        // Before its start inside a sequence: shown at its start once it has begun.
        if (started) Goto(0.0, false);
        return;
    }
    if (!started) Start();
    if (!active) return;
    Goto(t, fire);
}

void TweenCore::Complete(bool fireInner) {
    if (!active || complete) return;
    // A jump during the delay still needs the start values and onStart.
    if (!started) Start();
    if (!active) return;
    const double d = Duration();
    const double end = loops < 0 ? d * (completedLoops + 1) : d * loops;
    Goto(end, fireInner);
    if (!active) return;
    if (!complete) {
        // Endless loops end on the last frame of the current pass.
        complete = true;
        if (onComplete) onComplete();
    } else if (!fireInner && onComplete) {
        // The silent Goto has set complete without calling onComplete, so it is called here.
        onComplete();
    }
}

void TweenCore::Kill(bool completeFirst) {
    if (!active) return;
    if (completeFirst) Complete(false);
    if (!active) return;
    // Cleared before onKill, so a Kill from inside that callback returns at once.
    active = false;
    if (onKill) onKill();
}

}  // namespace sky::detail

