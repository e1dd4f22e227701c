/*
 * Samples the pointer's distance at a fixed period and tells the animator only when the idle state
 * flips.
 */
#include "ui/RimController.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace sky {

void RimController::Describe(TypeBuilder<RimController>& t) {
    t.Base<MonoBehaviour>();
    t.Field("ac", &RimController::ac);
}

void RimController::Update() {
    tickTime -= Time::deltaTime();
    if (tickTime > 0.0f) return;
    tickTime = TickTimePeriod;
    const bool idle = std::abs(currentDistance - previousDistance) < DistanceThreshold;
    if (idle != moveState) {
        // True here means idle: a change from 10 m to 10.1 m between ticks sets it.
        moveState = idle;
        if (Animator* animator = ac.Get()) animator->SetBool(PlayerIdleState, idle);
    }
    previousDistance = currentDistance;
}

}  // namespace sky
