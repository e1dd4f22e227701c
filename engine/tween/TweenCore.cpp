#include "engine/tween/TweenCore.h"

#include <cmath>

#include "engine/core/Object.h"

namespace sky::detail {

TweenCore::~TweenCore() = default;

float TweenCore::Span() const { return delay + Duration() * static_cast<float>(loops < 0 ? 1 : loops); }

bool TweenCore::LinksAlive() const { return (!hasTarget || target.IsAlive()) && (!hasLink || link.IsAlive()); }

float TweenCore::Eased(float t) const {
    if (customEase) return customEase(t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
    return EaseEvaluate(ease, t, overshoot, period);
}

void TweenCore::Start() {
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
    float rest = dt;
    if (delayElapsed < delay) {
        delayElapsed += rest;
        if (delayElapsed < delay) return;
        rest = delayElapsed - delay;
        delayElapsed = delay;
    }
    if (!started) {
        Start();
        if (!active) return;
    }
    Goto(position + rest, true);
    if (active && complete) Kill(false);
}

void TweenCore::Goto(float t, bool fire) {
    const float d = Duration();
    if (t < 0.0f) t = 0.0f;
    if (d <= 0.0f) {
        // An instant tween completes at once.
        position = 0.0f;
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
    float pos;
    bool finished = false;
    if (loops > 0 && t >= d * static_cast<float>(loops)) {
        loop = loops - 1;
        pos = d;
        finished = true;
        t = d * static_cast<float>(loops);
    } else {
        loop = static_cast<int>(std::floor(t / d));
        pos = t - static_cast<float>(loop) * d;
    }
    position = t;
    if (forward) {
        // Each pass crossed in this step ends on its last frame first.
        int guard = 0;
        while (completedLoops < loop) {
            if (guard++ < 1000) Render(completedLoops, d, fire);
            if (!active) return;
            ++completedLoops;
            if (fire && onStepComplete) onStepComplete();
            if (!active) return;
        }
    } else {
        completedLoops = loop;
        complete = false;
    }
    Render(loop, pos, fire);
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
        if (started) Goto(0.0f, false);
        return;
    }
    if (!started) Start();
    if (!active) return;
    Goto(t, fire);
}

void TweenCore::Complete(bool fireInner) {
    if (!active || complete) return;
    if (!started) Start();
    if (!active) return;
    const float d = Duration();
    const float end = loops < 0 ? d * static_cast<float>(completedLoops + 1) : d * static_cast<float>(loops);
    Goto(end, fireInner);
    if (!active) return;
    if (!complete) {
        // Endless loops end on the last frame of the current pass.
        complete = true;
        if (onComplete) onComplete();
    } else if (!fireInner && onComplete) {
        onComplete();
    }
}

void TweenCore::Kill(bool completeFirst) {
    if (!active) return;
    if (completeFirst) Complete(false);
    if (!active) return;
    active = false;
    if (onKill) onKill();
}

}  // namespace sky::detail

