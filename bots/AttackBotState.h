#pragma once
// Fighting a hero in reach: a gun bot starts its attack animation
// attackAnimLength seconds before each shot and fires every attackPeriod
// while its gun is ready; a melee bot swings every attackPeriod and its
// weapon triggers deal the blows. Out of reach it hunts again.
#include "bots/BaseState.h"

namespace sky {

class BotGun;
class NavMeshAgent;
class PatrollingBot;

class AttackBotState : public BaseState {
public:
    static constexpr float AttackRadiusSqrt = 6.0f;  // squared m, times the melee modifier
    static constexpr float AngleOffsetRate = 10.0f;  // fraction per second of the turn to the offset

    AttackBotState(Ref<PlayerController> playerController, Ref<IBotStateSwitcher> stateSwitcher,
                   Ref<PatrollingBot> patrollingBot);

    void OnStartState() override;
    void BotUpdate() override;
    void GetHit(float, bool) override {}
    void Die() override;
    void OnArrowExplode(const Vector3&) override {}

    float ShootTimer() const { return shootTimer; }
    float AttackRadius() const { return attackRadiusSqrt; }
    const Vector3& AimBias() const { return aimBias; }

protected:
    bool PlayerReachable() const;
    void AttackStep(float dt);
    void TurnToHero(float dt);

    Ref<PatrollingBot> patrollingBot;
    Ref<BotGun> botGun;
    Ref<NavMeshAgent> navAgent;
    Vector3 aimBias;
    float shootTimer = 0.0f;
    float attackRadiusSqrt = AttackRadiusSqrt;
    float currentAngleOffset = 0.0f;  // degrees
};

}  // namespace sky
