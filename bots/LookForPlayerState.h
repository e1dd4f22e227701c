#pragma once
// Hunting: the bot chases a hero it sees for LookForPlayerMaxTime seconds,
// attacks one in reach, and patrols again once the hero is out of sight.
// Sight is distance and angle only (no ray); a banned bot sees the hero
// anywhere unless he hides in stealth.
#include "bots/BaseState.h"

namespace sky {

class BotGun;
class NavMeshAgent;
class PatrollingBot;
class PatrollingBotSpawner;

class LookForPlayerState : public BaseState {
public:
    static constexpr float LookForPlayerMaxTime = 10.0f;  // s of chase
    static constexpr float AttackRadiusSqrt = 9.0f;       // squared m, times the melee modifier
    static constexpr float FollowSlack = 0.25f;           // m the hero moves before the path is asked anew

    LookForPlayerState(Ref<PlayerController> playerController, Ref<IBotStateSwitcher> stateSwitcher,
                       Ref<PatrollingBot> patrollingBot);

    void OnStartState() override;
    void BotUpdate() override;
    void GetHit(float damage, bool isPeriodical) override;
    void Die() override;
    void OnArrowExplode(const Vector3& position) override;

    bool IsPlayerVisible() const;
    float ReturnToPatrolDelay() const { return returnToPatrolDelay; }
    float AttackRadius() const { return attackRadiusSqrt; }

protected:
    bool PlayerInReach() const;

    Ref<NavMeshAgent> navAgent;
    float returnToPatrolDelay = LookForPlayerMaxTime;
    float attackRadiusSqrt = AttackRadiusSqrt;
    Ref<PatrollingBot> patrollingBot;
    Ref<BotGun> botGun;
    Ref<PatrollingBotSpawner> patrollingBotSpawner;
    Vector3 lastDestination;
    bool destinationAsked = false;
};

}  // namespace sky
