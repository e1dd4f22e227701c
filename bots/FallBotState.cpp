/*
 * Stops the agent and plays the fall once on entry, then counts a timer down in BotUpdate until
 * the bot can go idle. A hit or death ends the state early, whatever time is left.
 */
#include "bots/FallBotState.h"

#include "bots/AttackBotState.h"
#include "bots/BotAnimatorController.h"
#include "bots/DyingBotState.h"
#include "bots/IBotStateSwitcher.h"
#include "bots/IdleBotState.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"

namespace sky {

FallBotState::FallBotState(Ref<PlayerController> playerController, Ref<IBotStateSwitcher> stateSwitcher,
                           Ref<NavMeshAgent> navAgent)
    : BaseState(std::move(playerController), std::move(stateSwitcher)), navAgent(std::move(navAgent)) {}

void FallBotState::OnStartState() {
    // Only an active, enabled agent is stopped, and nothing here starts it again.
    if (NavMeshAgent* agent = navAgent.Get(); agent && agent->isActiveAndEnabled()) agent->SetIsStopped(true);
    if (IBotStateSwitcher* bot = stateSwitcher.Get())
        if (BotAnimatorController* driver = bot->GetAnimatorController().Get()) driver->PlayFallAnimation();
    fallingTimer = laydownTime;
}

void FallBotState::BotUpdate() {
    if (fallingTimer > 0) fallingTimer -= Time::deltaTime();
    // Tested after the subtraction: with updates of 0.5 s, the 5 s run out and the switch comes in
    // the tenth.
    if (fallingTimer <= 0)
        if (IBotStateSwitcher* bot = stateSwitcher.Get()) bot->SwitchState<IdleBotState>();
}

void FallBotState::GetHit(float, bool) {
    if (IBotStateSwitcher* bot = stateSwitcher.Get()) bot->SwitchState<AttackBotState>();
}

void FallBotState::Die() {
    if (IBotStateSwitcher* bot = stateSwitcher.Get()) bot->SwitchState<DyingBotState>();
}

}  // namespace sky
