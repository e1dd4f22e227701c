#pragma once
// The component on an arm rig that fires its spell: one shot per reload
// period while firing is on (a pooled projectile, or a ground spell, plus the
// rig's damage triggers, its damage stream and a lightning chain), with heat,
// overheating pause and reload, and the damage figures the spell screens show
// and telekinesis wear uses.
//
// Declared with every setting, so rigs load, and its surface; the damage
// figures work here, the firing is the weapons' work.
#include <functional>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/PrefabTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"

namespace sky {

class Animator;
class DamageParticle;
class DamageTrigger;
class DebuffInfo;
class IceCube;
class IHittable;
class ParticleSystem;
class Transform;
class WeaponInfo;

class WeaponController : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<WeaponController>& t);

    // Bots strictly within it of a ground hit are alerted.
    static constexpr float NearestBotsAlertRadius = 4.0f;

    Ref<WeaponInfo> weaponInfo;      // required
    Ref<Transform> muzzleTransform;  // where projectiles and lightning start
    Ref<Animator> animator;          // receives "Fire"
    std::vector<Ref<DamageTrigger>> damageTriggers;
    Ref<Transform> damageTriggerHolder;
    bool rotateDamageTriggerToTarget = false;
    float damageTriggerLifetime = 0.1f;  // s the triggers stay on after a non-channelled shot
    Ref<DamageParticle> damageParticles;
    PrefabTemplate<GameObject> lightningBoltPrefab;  // enables the lightning chain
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
    void SetRageModifier(float value) { rageModifier = value; }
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
    virtual void HideDamageTrigger();
    virtual void RemoveAllLightnings();
    virtual void TryLaunchSuperheroBulletsTo(const Vector3& point);

    // The muzzle, or the controller's own transform without one.
    Transform* MuzzleTransform() const;
    WeaponInfo* GetWeaponInfo() const { return weaponInfo.Get(); }
    float RotationOffset() const { return rotationOffset; }
    float PowerScale() const { return powerScale; }
    IHittable* GetOwner() const { return owner.Get(); }

protected:
    void OnEnable() override;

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

private:
    float DamageOfOneUse(bool max) const;
    float DpsFromTicks(bool max) const;
};

}  // namespace sky
