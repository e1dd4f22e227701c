#include "hero/WeaponController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "hero/DamageArea.h"
#include "hero/DamageParticle.h"
#include "hero/DamageTrigger.h"
#include "hero/DebuffInfo.h"
#include "hero/IceCube.h"
#include "hero/IHittable.h"
#include "hero/Projectile.h"
#include "hero/WeaponInfo.h"

namespace sky {

void WeaponController::Describe(TypeBuilder<WeaponController>& t) {
    t.Base<MonoBehaviour>();
    t.Field("weaponInfo", &WeaponController::weaponInfo).NotEmpty();
    t.Field("muzzleTransform", &WeaponController::muzzleTransform);
    t.Field("animator", &WeaponController::animator);
    t.Field("damageTriggers", &WeaponController::damageTriggers);
    t.Field("damageTriggerHolder", &WeaponController::damageTriggerHolder);
    t.Field("rotateDamageTriggerToTarget", &WeaponController::rotateDamageTriggerToTarget);
    t.Field("damageTriggerLifetime", &WeaponController::damageTriggerLifetime).NonNegative();
    t.Field("damageParticles", &WeaponController::damageParticles);
    t.Field("lightningBoltPrefab", &WeaponController::lightningBoltPrefab);
    t.Field("lightningSpreadDistance", &WeaponController::lightningSpreadDistance).NonNegative();
    t.Field("lightningMaxJumps", &WeaponController::lightningMaxJumps).AtLeast(1);
    t.Field("lightningDamage", &WeaponController::lightningDamage).NonNegative();
    t.Field("rotationOffset", &WeaponController::rotationOffset);
    t.Field("minShootAnimLength", &WeaponController::minShootAnimLength).NonNegative();
    t.Field("isBot", &WeaponController::isBot);
    t.Field("aimRaycastMask", &WeaponController::aimRaycastMask);
    t.Field("shootParticles", &WeaponController::shootParticles);
    t.Field("debuffInfo", &WeaponController::debuffInfo);
}

void WeaponController::OnEnable() {
    reloadingDelay = 0.0f;
    powerScale = 1.0f;
    rageModifier = 1.0f;
    heating = 0.0f;
    isShooting = false;
}

void WeaponController::SetShooting(bool value, IHittable* newTarget) {
    target = value ? Ref<IHittable>(newTarget) : Ref<IHittable>();
    isShooting = value;
}

void WeaponController::Shoot() {}

void WeaponController::SetOwner(IHittable* value) { owner = Ref<IHittable>(value); }

float WeaponController::GetReloadTime() const {
    const WeaponInfo* info = weaponInfo.Get();
    const float perMinute = info ? (info->channeling ? info->ticksPerMinute : info->rpm) : 60.0f;
    return 60.0f / (perMinute * rageModifier);
}

bool WeaponController::IsAlternativeFireReady() const { return false; }

float WeaponController::DamageOfOneUse(bool max) const {
    float sum = 0.0f;
    if (const WeaponInfo* info = weaponInfo.Get())
        if (const Projectile* p = info->projectilePrefab.Get()) sum += max ? p->damageMax : p->damageMin;
    for (const Ref<DamageTrigger>& trigger : damageTriggers)
        if (trigger) sum += max ? trigger->tickDamageMax : trigger->tickDamageMin;
    return sum;
}

float WeaponController::GetMinDamage() const { return DamageOfOneUse(false); }

float WeaponController::GetMaxDamage() const { return DamageOfOneUse(true); }

namespace {

float DebuffDps(const DebuffInfo* debuff) { return debuff ? debuff->damagePerSecond : 0.0f; }

float TickDps(float tick, float period) { return period > 0 ? tick / period : 0.0f; }

float AreaDps(const DamageArea* area, bool max) {
    if (!area) return 0.0f;
    return (max ? area->MaxDPS() : area->MinDPS()) + DebuffDps(area->DebuffToApply());
}

}  // namespace

// The lightning term of the greatest figure is half as large again.
float WeaponController::DpsFromTicks(bool max) const {
    float sum = 0.0f;
    const WeaponInfo* info = weaponInfo.Get();
    if (info)
        if (const Projectile* p = info->projectilePrefab.Get()) sum += DebuffDps(p->GetDebuffInfo());
    for (const Ref<DamageTrigger>& trigger : damageTriggers)
        if (trigger)
            sum += TickDps(max ? trigger->tickDamageMax : trigger->tickDamageMin, trigger->tickPeriod) +
                   DebuffDps(trigger->DebuffToApply());
    if (const DamageParticle* stream = damageParticles.Get())
        sum += (max ? stream->MaxDPS() : stream->MinDPS()) + DebuffDps(stream->DebuffToApply());
    if (info && lightningDamage > 0 && lightningBoltPrefab)
        sum += info->ticksPerMinute * static_cast<float>(lightningDamage) / 60.0f * (max ? 1.5f : 1.0f);
    if (info) {
        if (const GameObject* spawned = info->objectToSpawn.Get()) sum += AreaDps(spawned->GetComponent<DamageArea>(), max);
        sum += AreaDps(info->damageAreaToSpawn.Get(), max);
    }
    return sum;
}

float WeaponController::GetMinDpsFromTicks() const { return DpsFromTicks(false); }

float WeaponController::GetMaxDpsFromTicks() const { return DpsFromTicks(true); }

void WeaponController::HideDamageTrigger() { isFocused = false; }

void WeaponController::RemoveAllLightnings() {}

void WeaponController::TryLaunchSuperheroBulletsTo(const Vector3&) { timeToStopAnim = minShootAnimLength; }

Transform* WeaponController::MuzzleTransform() const {
    Transform* muzzle = muzzleTransform.Get();
    return muzzle ? muzzle : &transform();
}

}  // namespace sky
