/*
 * Holds a cooldown that Update runs down and Shoot restarts. Shoot returns nothing, so a caller
 * that must know whether a shot will leave asks AbleToShoot first, as the attack state does.
 */
#include "bots/BotGun.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "flow/IGameController.h"
#include "framework/AudioSourceType.h"
#include "framework/ISoundManager.h"
#include "framework/PoolSystem.h"
#include "ui/IGameUIController.h"

namespace sky {

void BotGun::Describe(TypeBuilder<BotGun>& t) {
    t.Base<MonoBehaviour>();
    t.Field("gunPoint", &BotGun::gunPoint).NotEmpty();
    t.Field("bulletPrefab", &BotGun::bulletPrefab).NotEmpty();
    t.Field("shootEffect", &BotGun::shootEffect);
    t.Field("shootDist", &BotGun::shootDist).NonNegative();
    t.Field("shootSound", &BotGun::shootSound);
    t.Field("shootDelay", &BotGun::shootDelay).NonNegative();
}

void BotGun::Init(IGameController* game, IGameUIController* ui, ISoundManager* sounds, float modifier) {
    gameController = Ref<IGameController>(game);
    gameUIController = Ref<IGameUIController>(ui);
    soundManager = Ref<ISoundManager>(sounds);
    damageModifier = modifier;
    shootTimer = shootDelay;
}

void BotGun::Update() {
    if (shootTimer > 0) shootTimer -= Time::deltaTime();
}

void BotGun::Shoot(const Vector3& targetPosition, float modifier) {
    damageModifier = modifier;
    // A refused shot leaves the cooldown running as it was, and so does a gun without a muzzle.
    if (shootTimer > 0) return;
    const Transform* muzzle = gunPoint.Get();
    if (!muzzle) return;
    BotProjectile* bullet = PoolSystem::GetInstanceAtPosition(bulletPrefab, muzzle->position(), muzzle->rotation());
    // The projectile gets its start point explicitly as well, because it measures its whole flight
    // from there. If the pool gives none, effect, sound and cooldown still follow.
    if (bullet)
        bullet->Init(targetPosition, muzzle->position(), gameController.Get(), gameUIController.Get(),
                     soundManager.Get(), damageModifier);
    if (ParticleSystem* effect = shootEffect.Get()) effect->Play();
    if (ISoundManager* sounds = soundManager.Get()) sounds->PlayClip(shootSound, AudioSourceType::Effects);
    shootTimer = shootDelay;
}

}  // namespace sky
