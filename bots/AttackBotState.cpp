/*
 * Each frame the state either hands over or fights. A stunned bot goes to the idle state, a
 * ragdolled one waits, and a bot whose hero is dead, too far off or out of the line of fire goes
 * looking for him. Otherwise the agent is stopped, the body turned to the hero and one countdown,
 * shootTimer, run towards the next blow. Whether botGun is set decides between the ranged and
 * melee rules, both for reach and for the attack.
 */
#include "bots/AttackBotState.h"

#include <algorithm>

#include "bots/BotAnimatorController.h"
#include "bots/BotGun.h"
#include "bots/BotStateSteps.h"
#include "bots/DyingBotState.h"
#include "bots/IdleBotState.h"
#include "bots/LookForPlayerState.h"
#include "bots/PatrollingBot.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CharacterController.h"

namespace sky {

namespace {

// The aim is set above the hero's feet; his transform may sit at his body's
// centre (the hero's capsule hangs around it), so find the feet from it.
Vector3 FeetOf(const PlayerController& hero) {
    const Vector3 at = hero.transform().position();
    // The centre offset is added and half the height taken off: a transform at y 1 with centre 0
    // and height 2 gives feet at 0, and so does a transform at 0 with centre 1.
    if (const CharacterController* body = hero.GetComponent<CharacterController>())
        return at + body->center() - Vector3(0, body->height() * 0.5f, 0);
    return at;
}

}  // namespace

AttackBotState::AttackBotState(Ref<PlayerController> playerController, Ref<IBotStateSwitcher> stateSwitcher,
                               Ref<PatrollingBot> bot)
    : BaseState(std::move(playerController), std::move(stateSwitcher)), patrollingBot(std::move(bot)) {
    // Gun and agent are taken from the bot once, here; a gun assigned to the bot later does not
    // reach this state.
    if (PatrollingBot* b = patrollingBot.Get()) {
        botGun = b->botGun;
        navAgent = b->navAgent;
    }
}

void AttackBotState::OnStartState() {
    const PatrollingBot* bot = patrollingBot.Get();
    // Both branches give a squared radius. A gun with range 10 yields 100; the melee modifier
    // scales the square itself, so 1.5 gives 9, a reach of 3 m.
    if (const BotGun* gun = botGun.Get())
        attackRadiusSqrt = gun->ShootDist() * gun->ShootDist();
    else
        attackRadiusSqrt = (bot ? bot->MeleeAttackDistModifier() : 1.0f) * AttackRadiusSqrt;
    bot_steps::Stop(navAgent.Get());
    bot_steps::HeroCombat(playerController.Get(), patrollingBot.Get(), true);
    // Every entry waits a full attack period before the first blow.
    shootTimer = bot ? bot->AttackPeriod() : 1.0f;
}

bool AttackBotState::PlayerReachable() const {
    const PlayerController* hero = playerController.Get();
    PatrollingBot* bot = patrollingBot.Get();
    // AttackStep and TurnToHero use the bot and hero without null checks; they rely on this test
    // having passed in the same frame.
    if (!hero || !bot || hero->IsDead()) return false;
    const NavMeshAgent* agent = navAgent.Get();
    const Vector3 from = agent ? agent->transform().position() : bot->transform().position();
    if (bot_steps::SqrDistance(from, hero->transform().position()) > attackRadiusSqrt) return false;
    return bot->PlayerIsReachableForBullet();
}

void AttackBotState::BotUpdate() {
    PatrollingBot* bot = patrollingBot.Get();
    if (!bot) return;
    if (bot->IsStunned()) {
        stateSwitcher->SwitchState<IdleBotState>();
        return;
    }
    if (bot->IsInRagdoll()) return;
    if (PlayerReachable()) {
        AttackStep(Time::deltaTime());
        return;
    }
    // The attack flag has to be dropped before leaving, or the animator would carry it into the
    // search.
    if (BotAnimatorController* driver = bot->AnimatorController()) driver->AttackAnim(false);
    bot_steps::Release(navAgent.Get());
    if (const PlayerController* hero = playerController.Get())
        bot_steps::GoTo(navAgent.Get(), hero->transform().position());
    stateSwitcher->SwitchState<LookForPlayerState>();
}

void AttackBotState::AttackStep(float dt) {
    PatrollingBot* bot = patrollingBot.Get();
    const PlayerController* hero = playerController.Get();
    BotAnimatorController* driver = bot->AnimatorController();
    bot_steps::Stop(navAgent.Get());
    TurnToHero(dt);
    BotGun* gun = botGun.Get();
    if (shootTimer > 0) {
        shootTimer -= dt;
        // With a period of 2 s and an animation length of 0.5 s the animation starts about 1.5 s
        // in. The IsAttackState check keeps it to one request per shot.
        if (gun && shootTimer < bot->AttackAnimLength() && driver && !driver->IsAttackState()) driver->AttackAnim(true);
        if (!gun && shootTimer <= 0) {
            if (driver) driver->AttackAnim(true);
            shootTimer = bot->AttackPeriod();
        }
        return;
    }
    // While the gun is still cooling down the timer stays at or below 0, so the shot is tried
    // again each frame.
    if (gun && gun->AbleToShoot()) {
        aimBias = Vector3(0, 1, 0);
        gun->Shoot(FeetOf(*hero) + aimBias, bot->PowerScale());
        if (driver) driver->AttackAnim(false);
        shootTimer = bot->AttackPeriod();
    }
}

void AttackBotState::TurnToHero(float dt) {
    PatrollingBot* bot = patrollingBot.Get();
    const PlayerController* hero = playerController.Get();
    NavMeshAgent* agent = navAgent.Get();
    Transform& body = agent ? agent->transform() : bot->transform();
    Vector3 direction = hero->transform().position() - body.position();
    direction.y = 0;
    // Only the horizontal direction counts, which keeps the body upright; a hero straight above or
    // below gives no direction to look along.
    if (direction.sqrMagnitude() > 1e-10f) body.SetRotation(Quaternion::LookRotation(direction));
    const BotAnimatorController* driver = bot->AnimatorController();
    if (driver && driver->IsAttackAnimPlayingNow()) {
        // Closes a share of the remaining gap: at 0.02 s a frame the share is 0.2, so an offset of
        // 30 degrees is approached as 6, then 10.8. The clamp stops a long frame from
        // overshooting.
        currentAngleOffset += (bot->AttackAngleOffset() - currentAngleOffset) * std::clamp(AngleOffsetRate * dt, 0.0f, 1.0f);
        body.Rotate(Vector3::up(), currentAngleOffset);
    } else {
        currentAngleOffset = 0.0f;
    }
}

void AttackBotState::Die() { stateSwitcher->SwitchState<DyingBotState>(); }

}  // namespace sky
