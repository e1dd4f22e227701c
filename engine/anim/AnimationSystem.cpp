/*
 * Ties the world's Animation phase to Step through a callback held for this object's lifetime.
 * Components join and leave two lists, and each phase runs all directors before any animator. Each
 * one is handed the scaled or unscaled frame delta according to its own mode; a director in Manual
 * mode is skipped.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"
#include "engine/anim/PlayableDirector.h"

namespace sky {

AnimationSystem::AnimationSystem(World& world) : world_(world) {
    phaseId_ = world_.AddPhaseCallback(WorldPhase::Animation, [this] { Step(); });
}

AnimationSystem::~AnimationSystem() { world_.RemovePhaseCallback(phaseId_); }

void AnimationSystem::Add(Animator& animator) { animators_.Add(&animator); }
void AnimationSystem::Remove(Animator& animator) { animators_.Remove(&animator); }
void AnimationSystem::Add(PlayableDirector& director) { directors_.Add(&director); }
void AnimationSystem::Remove(PlayableDirector& director) { directors_.Remove(&director); }

void AnimationSystem::Step() {
    const TimeState& t = world_.time();
    directors_.Run([&](Component* c) {
        // The cast holds because only the PlayableDirector overload of Add fills this list.
        auto* d = static_cast<PlayableDirector*>(c);
        switch (d->timeUpdateMode()) {
            case DirectorUpdateMode::GameTime: d->Step(t.deltaTime); break;
            case DirectorUpdateMode::UnscaledGameTime: d->Step(t.unscaledDeltaTime); break;
            case DirectorUpdateMode::Manual: break;
        }
    });
    animators_.Run([&](Component* c) {
        auto* a = static_cast<Animator*>(c);
        a->Step(a->updateMode() == AnimatorUpdateMode::UnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
    });
}

}  // namespace sky
