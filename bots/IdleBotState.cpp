/*
 * Waits in place and picks the way out, to patrol or to hunt. Entry resets the timer and decides
 * whether patrolling is possible; BotUpdate then relies on both.
 */
#include "bots/IdleBotState.h"

#include "bots/BotAnimatorController.h"
#include "bots/BotStateSteps.h"
#include "bots/DyingBotState.h"
#include "bots/LookForPlayerState.h"
#include "bots/PatrolBotState.h"
#include "bots/PatrollingBot.h"
#include "bots/PatrollingBotSpawner.h"
#include "engine/core/Time.h"

namespace sky {

IdleBotState::IdleBotState(Ref<PlayerController> playerController, Ref<IBotStateSwitcher> stateSwitcher,
                           Ref<PatrollingBot> bot)
    : BaseState(std::move(playerController), std::move(stateSwitcher)), patrollingBot(std::move(bot)) {
    if (PatrollingBot* b = patrollingBot.Get()) {
        navAgent = b->navAgent;
        patrollingBotSpawner = b->patrollingBotSpawner;
    }
}

void IdleBotState::OnStartState() {
    timeInIdle = 0.0f;
    bot_steps::Stop(navAgent.Get());
    PatrollingBot* bot = patrollingBot.Get();
    // Taken once on entry: one point gives true and rules patrolling out for this stay, two give
    // false.
    noPatrolPoints = !bot || bot->PatrolPointPositions().size() < 2;
    if (bot)
        if (BotAnimatorController* driver = bot->AnimatorController()) driver->IdleAnim();
    bot_steps::HeroCombat(playerController.Get(), bot, false);
}

void IdleBotState::BotUpdate() {
    PatrollingBot* bot = patrollingBot.Get();
    if (!bot) return;
    timeInIdle += Time::deltaTime();
    if (timeInIdle > IdleTime && !bot->IsPatrolBanned() && !noPatrolPoints) {
        stateSwitcher->SwitchState<PatrolBotState>();
        return;
    }
    const BotAnimatorController* driver = bot->AnimatorController();
    // A banned bot does not wait out IdleTime, but a friendly one stays idle, and a get-up
    // animation is left to finish first.
    if (bot->IsPatrolBanned() && !(driver && driver->IsPlayedGetUpAnimNow()) && !bot->IsFriendly())
        stateSwitcher->SwitchState<LookForPlayerState>();
}

void IdleBotState::Hunt() {
    // The ban goes first, so a return to idle while it lasts cannot start a patrol.
    if (PatrollingBot* bot = patrollingBot.Get()) bot->PatrolBanStatusActivate();
    stateSwitcher->SwitchState<LookForPlayerState>();
}

void IdleBotState::GetHit(float, bool) { Hunt(); }

void IdleBotState::OnArrowExplode(const Vector3& position) {
    const PatrollingBot* bot = patrollingBot.Get();
    // Both sides are squared, which saves a root: 17 m gives 289 and alarms the bot, 18 m gives
    // 324 and does not.
    if (bot && bot_steps::SqrDistance(bot->transform().position(), position) <= AwarenessRadiusSqrt) Hunt();
}

void IdleBotState::Die() { stateSwitcher->SwitchState<DyingBotState>(); }

}  // namespace sky
