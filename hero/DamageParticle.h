#pragma once
// A particle stream with a trigger volume: it checks the line of sight from
// the weapon's muzzle before each tick, filters its victims by a mask and can
// knock back bodies around its point of contact. Declared with its settings
// and figures; the ticking is the weapons' work.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "hero/DamageMask.h"
#include "hero/MagicSchool.h"

namespace sky {

class DebuffInfo;
class ParticleSystem;
class WeaponController;

class DamageParticle : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<DamageParticle>& t);

    float damageMin = 0.0f;
    float damageMax = 0.0f;
    float damagePeriod = 0.2f;  // s between ticks on one target
    float explosionForce = 0.0f;
    float explosionRadius = 0.0f;  // 0: no knock-back
    float lifetime = 0.0f;         // s a Play lasts (0: until stopped)
    int maxExplosionTargets = 5;
    DamageMask damageMask = DamageMask::Enemies;
    LayerMask obstaclesMask;
    Ref<ParticleSystem> rootPart;
    MagicSchool magicSchool = MagicSchool::None;
    Ref<DebuffInfo> debuffInfo;

    float Damage() const;
    float MinDPS() const { return damagePeriod > 0 ? damageMin / damagePeriod : 0.0f; }
    float MaxDPS() const { return damagePeriod > 0 ? damageMax / damagePeriod : 0.0f; }
    DebuffInfo* DebuffToApply() const { return debuffInfo.Get(); }
    void SetDamageModifier(float value) { damageModifier = value; }
    void SetWeaponController(WeaponController* controller);

    virtual void Play();
    virtual void Stop();
    virtual void Explode(const Vector3& position);

protected:
    float damageModifier = 1.0f;
    Ref<WeaponController> weaponController;
};

}  // namespace sky
