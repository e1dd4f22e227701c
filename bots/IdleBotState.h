#pragma once
// Standing still: after IdleTime seconds a bot with two or more patrol
// points patrols; a banned one goes hunting; a hit or an arrow explosion
// close by sends it hunting too.
#include "bots/BaseState.h"

namespace sky {

class NavMeshAgent;
class PatrollingBot;
class PatrollingBotSpawner;

class IdleBotState : public BaseState {
public:
    static constexpr float AwarenessRadiusSqrt = 300.0f;  // squared m of an arrow explosion that alarms
    static constexpr float IdleTime = 3.0f;               // s

    IdleBotState(Ref<PlayerController> playerController, Ref<IBotStateSwitcher> stateSwitcher,
                 Ref<PatrollingBot> patrollingBot);

    void OnStartState() override;
    void BotUpdate() override;
    void GetHit(float damage, bool isPeriodical) override;
    void Die() override;
    void OnArrowExplode(const Vector3& position) override;

    float TimeInIdle() const { return timeInIdle; }
    bool NoPatrolPoints() const { return noPatrolPoints; }

protected:
    void Hunt();

    Ref<NavMeshAgent> navAgent;
    float timeInIdle = 0.0f;
    Ref<PatrollingBot> patrollingBot;
    Ref<PatrollingBotSpawner> patrollingBotSpawner;
    bool noPatrolPoints = false;
};

}  // namespace sky
