/*
 * Runs a loop of walking, arriving, waiting and walking on, held in two values: a positive
 * waitTime means the bot waits, anything else means it is on its way to targetPoint. The agent
 * gets its order when a target is chosen, not on each step, and arrival is judged by distance
 * alone. Being hit breaks the loop through Hunt, which bans patrol before it switches, so that the
 * hunt does not lose a hero outside the view cone on its first step.
 */
#include "bots/PatrolBotState.h"

#include "bots/BotAnimatorController.h"
#include "bots/BotStateSteps.h"
#include "bots/DyingBotState.h"
#include "bots/IdleBotState.h"
#include "bots/LookForPlayerState.h"
#include "bots/PatrollingBot.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"

namespace sky {

PatrolBotState::PatrolBotState(Ref<PlayerController> playerController, Ref<IBotStateSwitcher> stateSwitcher,
                               Ref<PatrollingBot> bot)
    : BaseState(std::move(playerController), std::move(stateSwitcher)), patrollingBot(std::move(bot)) {
    if (PatrollingBot* b = patrollingBot.Get()) {
        navAgent = b->navAgent;
        patrollingBotSpawner = b->patrollingBotSpawner;
        // The bot's own position stands in as the target when there are no patrol points to draw
        // from.
        targetPoint = b->transform().position();
    }
    waitTime = -1.0f;
    DrawTarget(false);
    bot_steps::GoTo(navAgent.Get(), targetPoint);
}

void PatrolBotState::DrawTarget(bool other) {
    const PatrollingBot* bot = patrollingBot.Get();
    if (!bot) return;
    const std::vector<Vector3> points = bot->PatrolPointPositions();
    if (!other) {
        // This draw may pick the current target again.
        if (!points.empty()) targetPoint = points[static_cast<std::size_t>(Random::Range(0, static_cast<int>(points.size())))];
        return;
    }
    // With points A, A and B and the target A only B is left to draw. A single point leaves the
    // list empty, so the bot waits there again and again.
    std::vector<Vector3> elsewhere;
    for (const Vector3& p : points)
        if (!(p == targetPoint)) elsewhere.push_back(p);
    if (!elsewhere.empty())
        targetPoint = elsewhere[static_cast<std::size_t>(Random::Range(0, static_cast<int>(elsewhere.size())))];
}

void PatrolBotState::OnStartState() {
    if (NavMeshAgent* agent = navAgent.Get()) {
        // The agent may come in switched off, so it is enabled before it is released and given a
        // destination.
        if (!agent->enabled()) agent->SetEnabled(true);
        if (agent->isActiveAndEnabled()) agent->SetIsStopped(false);
    }
    DrawTarget(false);
    bot_steps::GoTo(navAgent.Get(), targetPoint);
    bot_steps::HeroCombat(playerController.Get(), patrollingBot.Get(), false);
}

void PatrolBotState::BotUpdate() {
    PatrollingBot* bot = patrollingBot.Get();
    if (!bot) return;
    if (bot->IsStunned()) {
        stateSwitcher->SwitchState<IdleBotState>();
        return;
    }
    if (waitTime > 0) {
        waitTime -= Time::deltaTime();
        if (waitTime > 0) return;
        // The step goes on after this to the arrival test, so a new target within about 2.4 m (the
        // root of 6) starts the next wait at once.
        DrawTarget(true);
        bot_steps::GoTo(navAgent.Get(), targetPoint);
    }
    if (bot_steps::SqrDistance(bot->transform().position(), targetPoint) <= MinDistanceToTargetSqrt) {
        waitTime = WaitTimeDelay;
        if (BotAnimatorController* driver = bot->AnimatorController()) driver->IdleAnim();
    }
}

void PatrolBotState::Hunt() {
    if (PatrollingBot* bot = patrollingBot.Get()) bot->PatrolBanStatusActivate();
    if (const PlayerController* hero = playerController.Get())
        bot_steps::GoTo(navAgent.Get(), hero->transform().position());
    stateSwitcher->SwitchState<LookForPlayerState>();
}

void PatrolBotState::GetHit(float, bool) { Hunt(); }
void PatrolBotState::OnArrowExplode(const Vector3&) { Hunt(); }
void PatrolBotState::Die() { stateSwitcher->SwitchState<DyingBotState>(); }

void PatrolBotState::GoToShotPosition(const Vector3& position) {
    targetPoint = position;
    // Without this a running wait would end by drawing a patrol point over the shot position.
    waitTime = -1.0f;
    bot_steps::GoTo(navAgent.Get(), targetPoint);
}

}  // namespace sky
