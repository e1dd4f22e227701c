#pragma once
// The component on an arm rig that fires its spell: one shot per reload
// period while firing is on (a pooled projectile, or a ground spell, plus the
// rig's damage triggers, its damage stream and a lightning chain), with heat,
// overheating pause and reload, and the damage figures the spell screens show
// and telekinesis wear uses.
//
// Each frame: the "Fire" hold and the reload run down (a block of ice the
// last ground shot spawned grows with the reload while firing), the
// overheating pause runs out, heat falls while not firing, and with an owner
// alive, firing on, the reload over and no dead target, it shoots. A refused
// shot (reloading, cooling or overheated) changes nothing.
#include <functional>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/PrefabTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "hero/LightningBolt.h"

namespace sky {

class AlternativeWeaponHelper;
class Camera;
class DamageParticle;
class DamageTrigger;
class DebuffInfo;
class IEnemiesManager;
class IGameUIController;
class IceCube;
class IHittable;
class ISoundManager;
class ParticleSystem;
class PlayerController;
class Projectile;
class Transform;
class WeaponInfo;

class WeaponController : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<WeaponController>& t);

    // Bots strictly within it of a ground hit are alerted.
    static constexpr float NearestBotsAlertRadius = 4.0f;
    static constexpr int FireHash = Animator::StringToHash("Fire");
    // Bolts taken into the pool before the first frame.
    static constexpr int PreloadedLightningBolts = 20;
    // A projectile fired without a target aims where the aim ray meets
    // something within this reach, else this far along the ray.
    static constexpr float ProjectileAimDistance = 100.0f;
    static constexpr float SkyAimDistance = 1000.0f;
    // Ground spells land only on slopes below this (degrees).
    static constexpr float MaxGroundSlope = 45.0f;

    Ref<WeaponInfo> weaponInfo;      // required
    Ref<Transform> muzzleTransform;  // where projectiles and lightning start
    Ref<Animator> animator;          // receives "Fire"
    std::vector<Ref<DamageTrigger>> damageTriggers;
    Ref<Transform> damageTriggerHolder;
    bool rotateDamageTriggerToTarget = false;
    float damageTriggerLifetime = 0.1f;  // s the triggers stay on after a non-channelled shot
    Ref<DamageParticle> damageParticles;
    PrefabTemplate<LightningBolt> lightningBoltPrefab;  // enables the lightning chain
    float lightningSpreadDistance = 10.0f;
    int lightningMaxJumps = 3;
    int lightningDamage = 10;
    float rotationOffset = 0.0f;
    float minShootAnimLength = 3.0f;
    bool isBot = false;
    LayerMask aimRaycastMask;
    std::vector<Ref<ParticleSystem>> shootParticles;
    Ref<DebuffInfo> debuffInfo;  // applied by each lightning link

    virtual void SetShooting(bool value, IHittable* newTarget);
    virtual void Shoot();
    void SetOwner(IHittable* value);
    void Scale(float value) { powerScale = value; }
    void SetShootCallback(std::function<void()> callback) { shootCallback = std::move(callback); }
    // A value of 0 or less is ignored (it would stall or reverse the reload).
    void SetRageModifier(float value);
    // 60 / (shots per minute x rage modifier) seconds.
    float GetReloadTime() const;
    bool IsCooling() const { return coolingTimeLeft > 0; }
    bool IsFocused() const { return isFocused; }
    virtual bool IsAlternativeFireReady() const;
    // The least and greatest damage of one use: the projectile template's
    // (when the record has one) plus every damage trigger's tick damage.
    float GetMinDamage() const;
    float GetMaxDamage() const;
    // Damage per second of the periodic effects: projectile debuff, triggers,
    // stream, lightning and ground areas.
    float GetMinDpsFromTicks() const;
    float GetMaxDpsFromTicks() const;
    // Triggers off, the stream stopped (its object off on a bot's weapon).
    virtual void HideDamageTrigger();
    // Every bolt of this firing back to the pool.
    virtual void RemoveAllLightnings();
    virtual void TryLaunchSuperheroBulletsTo(const Vector3& point);

    // The muzzle, or the controller's own transform without one.
    Transform* MuzzleTransform() const;
    WeaponInfo* GetWeaponInfo() const { return weaponInfo.Get(); }
    float RotationOffset() const { return rotationOffset; }
    float PowerScale() const { return powerScale; }
    IHittable* GetOwner() const { return owner.Get(); }
    bool IsShooting() const { return isShooting; }
    float GetHeating() const { return heating; }
    float GetReloadingDelay() const { return reloadingDelay; }
    float GetCoolingTimeLeft() const { return coolingTimeLeft; }
    float GetRageModifier() const { return rageModifier; }
    IceCube* GetCurrentIceCube() const { return currentIceCube.Get(); }
    // The projectile of the last shot while it is alive.
    Projectile* GetLastProjectile() const { return lastProjectile.Get(); }
    const std::vector<Ref<LightningBolt>>& GetLightningBolts() const { return lightningBolts; }
    const std::vector<Ref<IHittable>>& GetLightningChain() const { return hittablesInLightingChain; }
    AlternativeWeaponHelper* GetAlternativeWeapon() const { return alternativeWeapon.Get(); }
    // The ray through the centre of the main camera's screen (integer
    // halves); without a camera, along the muzzle's forward.
    Ray AimRay() const;

protected:
    // Hero and alternative fire, when the rig first wakes: the hero may
    // equip a rig and start firing in one frame, before its Start.
    void Awake() override;
    void OnEnable() override;
    // Camera and services; the bolts preloaded.
    void Start() override;
    void Update() override;
    // Triggers, stream and bolts off with the rig.
    void OnDisable() override;

    void LaunchProjectile();
    void CastGroundSpell();
    void SwitchTriggersOn();
    void PlayStream();
    void ShootLightning();
    LightningBolt* SpawnBolt(Transform& from);
    // The holder, or else every trigger, turned toward the point.
    void AimTriggersAt(const Vector3& point);
    void SwitchTriggersOff();
    Camera* MainCamera() const;

    Ref<ISoundManager> soundManager;
    Ref<IEnemiesManager> enemiesManager;
    Ref<IGameUIController> gameUIController;

    float reloadingDelay = 0.0f;
    bool isShooting = false;
    float rageModifier = 1.0f;
    float heating = 0.0f;
    float coolingTimeLeft = 0.0f;
    Ref<IHittable> owner;
    std::function<void()> shootCallback;
    Ref<IHittable> target;
    float powerScale = 1.0f;
    bool isFocused = false;
    float timeToStopAnim = 0.0f;
    Ref<IceCube> currentIceCube;
    Ref<Projectile> lastProjectile;
    std::vector<Ref<LightningBolt>> lightningBolts;
    Ref<PlayerController> player;
    Ref<AlternativeWeaponHelper> alternativeWeapon;
    std::vector<Ref<IHittable>> hittablesInLightingChain;
    mutable Ref<Camera> mainCamera;

private:
    float DamageOfOneUse(bool max) const;
    float DpsFromTicks(bool max) const;
};

}  // namespace sky
