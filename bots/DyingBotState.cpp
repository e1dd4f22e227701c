/*
 * Halts the bot, plays its death animation and counts down to its removal. Die sets the timer and
 * BotUpdate drains it, so Die must come before the first update: the timer starts at 0, and an
 * update without it would remove the bot at once.
 */
#include "bots/DyingBotState.h"

#include "bots/BotAnimatorController.h"
#include "bots/BotStateSteps.h"
#include "bots/PatrollingBot.h"
#include "engine/core/Time.h"

namespace sky {

DyingBotState::DyingBotState(Ref<PlayerController> playerController, Ref<IBotStateSwitcher> stateSwitcher,
                             Ref<PatrollingBot> bot)
    : BaseState(std::move(playerController), std::move(stateSwitcher)), patrollingBot(std::move(bot)) {
    if (PatrollingBot* b = patrollingBot.Get()) navAgent = b->navAgent;
}

void DyingBotState::OnStartState() {
    bot_steps::Stop(navAgent.Get());
    bot_steps::HeroCombat(playerController.Get(), patrollingBot.Get(), false);
}

void DyingBotState::Die() {
    dyingTimer = DyingTime;
    removed = false;
    if (PatrollingBot* bot = patrollingBot.Get())
        if (BotAnimatorController* driver = bot->AnimatorController()) driver->DieAnim();
    bot_steps::Stop(navAgent.Get());
}

void DyingBotState::BotUpdate() {
    if (dyingTimer > 0) dyingTimer -= Time::deltaTime();
    // Removed once: the object goes at the end of the frame.
    if (dyingTimer <= 0 && !removed)
        if (PatrollingBot* bot = patrollingBot.Get()) {
            // Set before the call, so an update reached from inside DeactivateBot would not remove
            // the bot again.
            removed = true;
            bot->DeactivateBot();
        }
}

}  // namespace sky
