/*
 * Applies a handle's calls to the TweenCore it shares with the running system, so copies of a
 * handle steer the same tween. Setters go through Editable, which yields null for an empty or
 * ended core, and they return *this so a chain continues even when a setting is dropped. Kill and
 * Complete hold their own shared_ptr while callbacks run. The queries read the core directly and
 * still answer after the tween has ended.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/tween/TweenCore.h"

namespace sky {

// Strict is for delay and loops, on which the core's Span depends: it also refuses a core that has
// started or is nested. Without strict, a running or nested tween can still be changed.
detail::TweenCore* Tween::Editable(bool strict) const {
    detail::TweenCore* c = core_.get();
    if (!c || !c->active) return nullptr;
    if (strict && (c->started || c->nested)) return nullptr;
    return c;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* c = Editable()) {
        c->ease = ease;
        // Eased prefers a custom curve, so one left here would hide the new ease.
        c->customEase = nullptr;
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    if (auto* c = Editable()) {
        c->ease = ease;
        c->overshoot = overshootOrAmplitude;
        c->period = period;
        c->customEase = nullptr;
    }
    return *this;
}

Tween& Tween::SetEase(std::function<float(float)> ease) {
    // An empty function removes the custom curve, and the ease set before applies again.
    if (auto* c = Editable()) c->customEase = std::move(ease);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto* c = Editable(true)) c->delay = seconds > 0.0f ? seconds : 0.0f;
    else if (core_ && core_->active) Log::Warning("tween: SetDelay after the start (or inside a sequence) is ignored");
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* c = Editable(true)) {
        // Any negative count becomes -1 and 0 becomes one pass: -5 gives -1, 0 gives 1, 3 stays 3.
        c->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        c->loopType = type;
    } else if (core_ && core_->active) {
        Log::Warning("tween: SetLoops after the start (or inside a sequence) is ignored");
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    if (auto* c = Editable()) c->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetTarget(Object& target) {
    if (auto* c = Editable()) {
        c->target.Reset(&target);
        // Tells a target that was never set from one that has died; LinksAlive fails only for the
        // second.
        c->hasTarget = true;
    }
    return *this;
}

Tween& Tween::SetLink(Object& link) {
    if (auto* c = Editable()) {
        c->link.Reset(&link);
        c->hasLink = true;
    }
    return *this;
}

// Each event holds one callback, so a second call replaces the first.
Tween& Tween::OnStart(std::function<void()> fn) {
    if (auto* c = Editable()) c->onStart = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (auto* c = Editable()) c->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (auto* c = Editable()) c->onStepComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto* c = Editable()) c->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
    if (auto* c = Editable()) c->onKill = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    auto keep = core_;  // callbacks may drop the last other owner
    detail::TweenCore* c = keep.get();
    if (!c || !c->active) return;
    if (c->nested) {
        Log::Warning("tween: a tween inside a sequence ends with its sequence");
        return;
    }
    c->Kill(complete);
}

void Tween::Complete(bool withCallbacks) {
    auto keep = core_;
    detail::TweenCore* c = keep.get();
    if (!c || !c->active || c->nested) return;
    c->Complete(withCallbacks);
    // Complete leaves the core active; this ends it and fires OnKill, or does nothing if a
    // callback already killed it.
    c->Kill(false);
}

void Tween::Pause() {
    if (auto* c = Editable()) c->playing = false;
}

void Tween::Play() {
    if (auto* c = Editable()) c->playing = true;
}

bool Tween::IsActive() const { return core_ && core_->active; }
// Also true during the delay, since only a pause, completion or the end turns it off.
bool Tween::IsPlaying() const { return core_ && core_->active && core_->playing && !core_->complete; }
bool Tween::IsComplete() const { return core_ && core_->complete; }

float Tween::Duration(bool includeLoops) const {
    if (!core_) return 0.0f;
    const float d = core_->Duration();
    if (!includeLoops) return d;
    return core_->loops < 0 ? -1.0f : d * static_cast<float>(core_->loops);
}

float Tween::Elapsed(bool includeLoops) const {
    if (!core_) return 0.0f;
    if (includeLoops) return static_cast<float>(core_->position);
    const double d = core_->Duration();
    if (d <= 0.0) return 0.0f;
    // On completion completedLoops equals loops, so the subtraction below would give 0 instead of
    // a full pass.
    if (core_->complete) return static_cast<float>(d);
    // With passes of 2 seconds, position 5 and 2 completed loops, this gives 1.
    return static_cast<float>(core_->position - d * core_->completedLoops);
}

int Tween::CompletedLoops() const { return core_ ? core_->completedLoops : 0; }

Object* Tween::target() const { return core_ && core_->hasTarget ? core_->target.Get() : nullptr; }

}  // namespace sky
