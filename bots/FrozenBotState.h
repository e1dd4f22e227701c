#pragma once
// Held still by a stunning debuff or a telekinetic grab: the animator is
// off and the body keeps its pose; once neither holds, the bot hunts.
#include "bots/BaseState.h"

namespace sky {

class NavMeshAgent;
class PatrollingBot;

class FrozenBotState : public BaseState {
public:
    FrozenBotState(Ref<PlayerController> playerController, Ref<IBotStateSwitcher> stateSwitcher,
                   Ref<PatrollingBot> patrollingBot);

    void OnStartState() override;
    void BotUpdate() override;
    void GetHit(float, bool) override {}
    void Die() override;
    void OnArrowExplode(const Vector3&) override {}

protected:
    Ref<NavMeshAgent> navAgent;
    Ref<PatrollingBot> patrollingBot;
};

}  // namespace sky
