/*
 * Keeps shared ownership of a world's tweens and advances them from a phase callback registered
 * with that world. Step updates the root tweens, then drops ended and nested ones. Between steps
 * the list may still hold such entries, so the kill and query methods filter on active and nested
 * themselves.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenCore.h"

namespace sky {

TweenSystem::TweenSystem(World& world) : world_(world) {
    phaseId_ = world_.AddPhaseCallback(WorldPhase::AfterUpdate, [this] {
        const TimeState& t = world_.time();
        Step(t.deltaTime, t.unscaledDeltaTime);
    });
}

TweenSystem::~TweenSystem() {
    // The callback captures this, so it must be removed before the system goes away.
    world_.RemovePhaseCallback(phaseId_);
    // Handles may outlive the world: they read as ended, with no callbacks.
    for (auto& t : tweens_) t->active = false;
}

void TweenSystem::Add(std::shared_ptr<detail::TweenCore> tween) {
    // Fills in the default when the tween is added; a later SetDefaultEase does not change tweens
    // already held.
    if (tween->ease == Ease::Unset) tween->ease = defaultEase_;
    tweens_.push_back(std::move(tween));
}

void TweenSystem::Step(float deltaTime, float unscaledDeltaTime) {
    // The count is taken first, so tweens added by callbacks wait for the next step.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy, because a callback that adds a tween can reallocate the vector while this one is
        // updating.
        std::shared_ptr<detail::TweenCore> t = tweens_[i];
        if (!t->active || t->nested) continue;
        t->Update(t->unscaled ? unscaledDeltaTime : deltaTime);
    }
    std::erase_if(tweens_, [](const auto& t) { return !t->active || t->nested; });
}

bool TweenSystem::Matches(const detail::TweenCore& t, const Object& target) const {
    if (!t.hasTarget) return false;
    const Object* o = t.target.Get();
    if (!o) return false;
    if (o == &target) return true;
    // Works one way only: a GameObject finds tweens on its components, but a component does not
    // find tweens on its GameObject.
    if (const auto* go = dynamic_cast<const GameObject*>(&target))
        if (const auto* c = dynamic_cast<const Component*>(o)) return c->isAttached() && &c->gameObject() == go;
    return false;
}

int TweenSystem::Kill(const Object& target, bool complete) {
    // Collected first, since kill callbacks may add tweens and invalidate the iteration. The
    // result counts the matches, including one that an earlier callback has already ended.
    std::vector<std::shared_ptr<detail::TweenCore>> doomed;
    for (auto& t : tweens_)
        if (t->active && !t->nested && Matches(*t, target)) doomed.push_back(t);
    for (auto& t : doomed) t->Kill(complete);
    return static_cast<int>(doomed.size());
}

int TweenSystem::KillAll(bool complete) {
    std::vector<std::shared_ptr<detail::TweenCore>> doomed;
    for (auto& t : tweens_)
        if (t->active && !t->nested) doomed.push_back(t);
    for (auto& t : doomed) t->Kill(complete);
    return static_cast<int>(doomed.size());
}

bool TweenSystem::IsTweening(const Object& target) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const auto& t) { return t->active && !t->nested && Matches(*t, target); });
}

int TweenSystem::ActiveCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->active && !t->nested; }));
}

}  // namespace sky
