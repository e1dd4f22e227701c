/*
 * Each step picks one outcome in a fixed order: idle while the bot is stunned, getting up or has
 * its agent switched off, then attack, then follow, then back to patrol. Starting the state
 * computes the attack radius from the gun or the melee modifier and refills the chase time, so an
 * earlier hunt leaves no trace in either. Hits and explosions do not switch state here; they renew
 * the patrol ban, which the sight test reads on the next step.
 */
#include "bots/LookForPlayerState.h"

#include "bots/AttackBotState.h"
#include "bots/BotAnimatorController.h"
#include "bots/BotGun.h"
#include "bots/BotStateSteps.h"
#include "bots/DyingBotState.h"
#include "bots/IdleBotState.h"
#include "bots/PatrolBotState.h"
#include "bots/PatrollingBot.h"
#include "engine/core/Time.h"

namespace sky {

LookForPlayerState::LookForPlayerState(Ref<PlayerController> playerController, Ref<IBotStateSwitcher> stateSwitcher,
                                       Ref<PatrollingBot> bot)
    : BaseState(std::move(playerController), std::move(stateSwitcher)), patrollingBot(std::move(bot)) {
    if (PatrollingBot* b = patrollingBot.Get()) {
        navAgent = b->navAgent;
        botGun = b->botGun;
        patrollingBotSpawner = b->patrollingBotSpawner;
    }
    returnToPatrolDelay = LookForPlayerMaxTime;
}

void LookForPlayerState::OnStartState() {
    const PatrollingBot* bot = patrollingBot.Get();
    // The radius is kept squared so that reach is tested without a root. A gun with a shot
    // distance of 10 gives 100; without a gun a modifier of 2 gives 2 * 9 = 18, a reach of about
    // 4.2 m.
    if (const BotGun* gun = botGun.Get())
        attackRadiusSqrt = gun->ShootDist() * gun->ShootDist();
    else
        attackRadiusSqrt = (bot ? bot->MeleeAttackDistModifier() : 1.0f) * AttackRadiusSqrt;
    bot_steps::Release(navAgent.Get());
    destinationAsked = false;
    returnToPatrolDelay = LookForPlayerMaxTime;
    bot_steps::HeroCombat(playerController.Get(), patrollingBot.Get(), true);
}

bool LookForPlayerState::IsPlayerVisible() const {
    const PlayerController* hero = playerController.Get();
    const PatrollingBot* bot = patrollingBot.Get();
    if (!hero || !bot || hero->IsDead()) return false;
    const Vector3 from = bot->transform().position();
    const Vector3 to = hero->transform().position();
    // The angle is measured from the forward axis, so a detect angle of 60 covers 60 degrees to
    // either side.
    if (!hero->IsInStealth() && bot_steps::SqrDistance(from, to) <= bot->FarDetectDistanceSqr() &&
        Vector3::Angle(bot->transform().forward(), to - from) <= bot->DetectAngle())
        return true;
    return bot->IsPatrolBanned() && !hero->IsInStealth();
}

bool LookForPlayerState::PlayerInReach() const {
    const PlayerController* hero = playerController.Get();
    PatrollingBot* bot = patrollingBot.Get();
    if (!hero || !bot || hero->IsDead() || hero->IsInStealth()) return false;
    if (bot_steps::SqrDistance(bot->transform().position(), hero->transform().position()) > attackRadiusSqrt)
        return false;
    // The bullet test comes last, so it runs only for a living, unhidden hero already within the
    // radius.
    return bot->PlayerIsReachableForBullet();
}

void LookForPlayerState::BotUpdate() {
    PatrollingBot* bot = patrollingBot.Get();
    if (!bot) return;
    const NavMeshAgent* agent = navAgent.Get();
    const BotAnimatorController* driver = bot->AnimatorController();
    if (bot->IsStunned() || (agent && !agent->enabled()) || (driver && driver->IsPlayedGetUpAnimNow())) {
        stateSwitcher->SwitchState<IdleBotState>();
        return;
    }
    if (PlayerInReach()) {
        stateSwitcher->SwitchState<AttackBotState>();
        return;
    }
    if (IsPlayerVisible()) {
        // After the chase time the bot stops following but keeps hunting while it sees the hero.
        if (returnToPatrolDelay > 0) {
            // Time is spent only on steps where the hero is seen but out of reach, and the step
            // that uses up the last of it still follows once.
            returnToPatrolDelay -= Time::deltaTime();
            if (const PlayerController* hero = playerController.Get())
                bot_steps::Follow(navAgent.Get(), hero->transform().position(), lastDestination, destinationAsked,
                                  FollowSlack);
        }
        return;
    }
    // Losing sight ends the hunt at once, whatever chase time is left.
    stateSwitcher->SwitchState<PatrolBotState>();
}

void LookForPlayerState::GetHit(float, bool) {
    // The ban keeps a hero outside the view cone visible to the next step; the chase time is not
    // refilled.
    if (PatrollingBot* bot = patrollingBot.Get()) bot->PatrolBanStatusActivate();
}

void LookForPlayerState::OnArrowExplode(const Vector3&) {
    if (PatrollingBot* bot = patrollingBot.Get()) bot->PatrolBanStatusActivate();
}

void LookForPlayerState::Die() {
    returnToPatrolDelay = LookForPlayerMaxTime;
    stateSwitcher->SwitchState<DyingBotState>();
}

}  // namespace sky
