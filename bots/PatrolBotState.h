#pragma once
// Walking between patrol points: at each point the bot waits WaitTimeDelay
// seconds, then walks to another. A hit or an arrow explosion sends it
// hunting; a shot nearby draws it to the spot.
#include "bots/BaseState.h"

namespace sky {

class NavMeshAgent;
class PatrollingBot;
class PatrollingBotSpawner;

class PatrolBotState : public BaseState {
public:
    static constexpr float MinDistanceToTargetSqrt = 6.0f;  // squared m of arrival
    static constexpr float WaitTimeDelay = 5.0f;            // s at a point

    // Draws the first target and walks there when the agent runs.
    PatrolBotState(Ref<PlayerController> playerController, Ref<IBotStateSwitcher> stateSwitcher,
                   Ref<PatrollingBot> patrollingBot);

    void OnStartState() override;
    void BotUpdate() override;
    void GetHit(float damage, bool isPeriodical) override;
    void Die() override;
    void OnArrowExplode(const Vector3& position) override;

    // A shot landed nearby: the spot becomes the target, the wait is over.
    void GoToShotPosition(const Vector3& position);

    const Vector3& TargetPoint() const { return targetPoint; }
    float WaitTime() const { return waitTime; }

protected:
    // A uniformly random point; with `other`, one whose spot differs from
    // the current target (none such: the target stays).
    void DrawTarget(bool other);
    void Hunt();

    Ref<NavMeshAgent> navAgent;
    Ref<PatrollingBotSpawner> patrollingBotSpawner;
    Ref<PatrollingBot> patrollingBot;
    Vector3 targetPoint;
    float waitTime = -1.0f;  // s; -1: not waiting
};

}  // namespace sky
