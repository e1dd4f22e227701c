#pragma once
// The last state: the death animation plays and DyingTime seconds after the
// death step the bot is removed. Nothing leaves it.
#include "bots/BaseState.h"

namespace sky {

class NavMeshAgent;
class PatrollingBot;

class DyingBotState : public BaseState {
public:
    static constexpr float DyingTime = 3.0f;  // s

    DyingBotState(Ref<PlayerController> playerController, Ref<IBotStateSwitcher> stateSwitcher,
                  Ref<PatrollingBot> patrollingBot);

    void OnStartState() override;
    void BotUpdate() override;
    void GetHit(float, bool) override {}
    void Die() override;
    void OnArrowExplode(const Vector3&) override {}

    float DyingTimer() const { return dyingTimer; }

protected:
    float dyingTimer = 0.0f;
    Ref<PatrollingBot> patrollingBot;
    Ref<NavMeshAgent> navAgent;
    bool removed = false;
};

}  // namespace sky
