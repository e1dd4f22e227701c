/*
 * Parks the bot on entry and polls it each update until it is neither stunned nor dragged, then
 * sends it to look for the player. Hits and arrow explosions change nothing here; death still
 * does.
 */
#include "bots/FrozenBotState.h"

#include "bots/BotAnimatorController.h"
#include "bots/BotStateSteps.h"
#include "bots/DyingBotState.h"
#include "bots/LookForPlayerState.h"
#include "bots/PatrollingBot.h"

namespace sky {

FrozenBotState::FrozenBotState(Ref<PlayerController> playerController, Ref<IBotStateSwitcher> stateSwitcher,
                               Ref<PatrollingBot> bot)
    : BaseState(std::move(playerController), std::move(stateSwitcher)), patrollingBot(std::move(bot)) {
    // Reads the member, since the parameter has already been moved from.
    if (PatrollingBot* b = patrollingBot.Get()) navAgent = b->navAgent;
}

void FrozenBotState::OnStartState() {
    bot_steps::Stop(navAgent.Get());
    if (PatrollingBot* bot = patrollingBot.Get())
        if (BotAnimatorController* driver = bot->AnimatorController()) driver->DisableAnimator();
}

void FrozenBotState::BotUpdate() {
    PatrollingBot* bot = patrollingBot.Get();
    if (!bot || bot->IsStunned() || bot->IsDragging()) return;
    if (BotAnimatorController* driver = bot->AnimatorController()) driver->IdleAnim();
    // Set before the switch: IdleBotState starts no patrol while the ban holds.
    bot->PatrolBanStatusActivate();
    stateSwitcher->SwitchState<LookForPlayerState>();
}

void FrozenBotState::Die() { stateSwitcher->SwitchState<DyingBotState>(); }

}  // namespace sky
