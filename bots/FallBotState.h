#pragma once
// The knocked-down state a hydrant's puddle switches a bot to: the bot lies
// for laydownTime seconds, then goes idle; a hit sends it attacking.
#include "bots/BaseState.h"

namespace sky {

class NavMeshAgent;

class FallBotState : public BaseState {
public:
    FallBotState(Ref<PlayerController> playerController, Ref<IBotStateSwitcher> stateSwitcher,
                 Ref<NavMeshAgent> navAgent = {});

    float laydownTime = 5.0f;  // s
    float fallingTimer = 0.0f;

    void OnStartState() override;
    void BotUpdate() override;
    void GetHit(float damage, bool isPeriodical) override;
    void Die() override;
    void OnArrowExplode(const Vector3&) override {}

protected:
    Ref<NavMeshAgent> navAgent;
};

}  // namespace sky
