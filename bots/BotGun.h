#pragma once
// A ranged bot's gun: asked by the attack state, it takes a projectile from
// the pool at its muzzle and launches it at a point, at most once every
// shootDelay seconds of game time (the first shot one full delay after Init).
#include "bots/BotProjectile.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/PrefabTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "framework/SoundType.h"

namespace sky {

class IGameController;
class IGameUIController;
class ISoundManager;
class ParticleSystem;
class Transform;

class BotGun : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<BotGun>& t);

    Ref<Transform> gunPoint;  // the muzzle (authored)
    PrefabTemplate<BotProjectile> bulletPrefab;  // pooled under its root object's name
    Ref<ParticleSystem> shootEffect;
    float shootDist = 10.0f;  // m: attack and chase range
    SoundType shootSound = SoundType::None;
    float shootDelay = 1.0f;  // s between shots

    // Stores the services and the modifier; the first shot waits a full delay.
    virtual void Init(IGameController* gameController, IGameUIController* gameUIController,
                      ISoundManager* soundManager, float damageModifier);
    // Keeps the modifier, also when the shot is refused during the cooldown.
    virtual void Shoot(const Vector3& targetPosition, float damageModifier);
    bool AbleToShoot() const { return shootTimer <= 0; }
    float ShootDist() const { return shootDist; }
    float ShootTimer() const { return shootTimer; }
    float DamageModifier() const { return damageModifier; }

protected:
    void Update() override;

    float shootTimer = 0.0f;
    Ref<IGameController> gameController;
    Ref<IGameUIController> gameUIController;
    Ref<ISoundManager> soundManager;
    float damageModifier = 1.0f;
};

}  // namespace sky
