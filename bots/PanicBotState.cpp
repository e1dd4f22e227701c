/*
 * Two clocks run side by side: panicTime measures the whole panic and ends it, runTime tells
 * running from standing. Finding a path sets runTime to 0 for a run, or straight to TimeToStay
 * when the target cannot be reached, so no separate mode flag is needed. Arrival draws the next
 * target, while a run that takes too long turns into standing until the panic is over.
 */
#include "bots/PanicBotState.h"

#include "bots/BotAnimatorController.h"
#include "bots/BotStateSteps.h"
#include "bots/DyingBotState.h"
#include "bots/PatrolBotState.h"
#include "bots/PatrollingBot.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshPath.h"

namespace sky {

namespace {
// A whole number of MinOffset..MaxOffset with a sign of its own draw (odd: negative).
float SignedOffset() {
    // The upper bound is exclusive, hence the + 1: the draw covers 3 to 9, and with the sign no
    // offset falls between -3 and 3.
    const int size = Random::Range(PanicBotState::MinOffset, PanicBotState::MaxOffset + 1);
    const bool negative = Random::Range(0, 1000) % 2 == 1;
    return static_cast<float>(negative ? -size : size);
}
}  // namespace

PanicBotState::PanicBotState(Ref<PlayerController> playerController, Ref<IBotStateSwitcher> stateSwitcher,
                             Ref<PatrollingBot> bot)
    : BaseState(std::move(playerController), std::move(stateSwitcher)), patrollingBot(std::move(bot)) {
    if (PatrollingBot* b = patrollingBot.Get()) navAgent = b->navAgent;
}

void PanicBotState::OnStartState() {
    if (NavMeshAgent* agent = navAgent.Get()) {
        if (!agent->enabled()) agent->SetEnabled(true);
        bot_steps::Release(agent);
    }
    panicTime = runTime = 0.0f;
    FindPath();
}

void PanicBotState::FindPath() {
    const PatrollingBot* bot = patrollingBot.Get();
    if (!bot) return;
    const float a = SignedOffset();
    const float b = SignedOffset();
    // Height is kept. From (10, 0, 20) with offsets 5 and -7 the target is (15, 0, 13).
    panicTarget = bot->transform().position() + Vector3(a, 0, b);
    NavMeshAgent* agent = navAgent.Get();
    NavMeshPath path;
    // A partial path is refused as well, since the bot would stop short and never come within
    // arrival distance.
    pathComplete = agent && agent->CalculatePath(panicTarget, path) && path.status() == NavMeshPathStatus::PathComplete;
    if (!pathComplete) {
        runTime = TimeToStay;
        return;
    }
    runTime = 0.0f;
    destinationAsked = false;
    bot_steps::Follow(agent, panicTarget, lastDestination, destinationAsked, 0.0f);
}

void PanicBotState::BotUpdate() {
    PatrollingBot* bot = patrollingBot.Get();
    NavMeshAgent* agent = navAgent.Get();
    if (!bot || !bot_steps::Runs(agent)) return;
    BotAnimatorController* driver = bot->AnimatorController();
    // While the bot gets up the agent is held, but both clocks go on counting.
    agent->SetIsStopped(driver && driver->IsPlayedGetUpAnimNow());
    const float dt = Time::deltaTime();
    panicTime += dt;
    runTime += dt;
    if (runTime >= TimeToStay) {
        // Following its own position makes the bot stand without stopping the agent.
        bot_steps::Follow(agent, bot->transform().position(), lastDestination, destinationAsked, 0.0f);
        if (driver) driver->PanicIdleAnim(true);
    } else {
        bot_steps::Follow(agent, panicTarget, lastDestination, destinationAsked, 0.0f);
        agent->SetSpeed(bot->DefaultMovingSpeed() * PatrollingBot::PanicSpeedMultiplier);
        if (driver) driver->PanicRunAnim(true);
        if (bot_steps::SqrDistance(bot->transform().position(), panicTarget) <= ArrivalSqrt) FindPath();
    }
    if (panicTime > PanicDuration) {
        // Both panic animations are switched off before the change of state, whichever of them was
        // running.
        if (driver) {
            driver->PanicIdleAnim(false);
            driver->PanicRunAnim(false);
        }
        stateSwitcher->SwitchState<PatrolBotState>();
    }
}

void PanicBotState::Die() { stateSwitcher->SwitchState<DyingBotState>(); }

}  // namespace sky
