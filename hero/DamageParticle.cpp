#include "hero/DamageParticle.h"

#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"
#include "hero/DebuffInfo.h"
#include "hero/WeaponController.h"

namespace sky {

void DamageParticle::Describe(TypeBuilder<DamageParticle>& t) {
    t.Base<MonoBehaviour>();
    t.Field("damageMin", &DamageParticle::damageMin).NonNegative();
    t.Field("damageMax", &DamageParticle::damageMax).NonNegative();
    t.Field("damagePeriod", &DamageParticle::damagePeriod).NonNegative();
    t.Field("explosionForce", &DamageParticle::explosionForce).NonNegative();
    t.Field("explosionRadius", &DamageParticle::explosionRadius).NonNegative();
    t.Field("lifetime", &DamageParticle::lifetime).NonNegative();
    t.Field("maxExplosionTargets", &DamageParticle::maxExplosionTargets).AtLeast(1);
    t.Field("damageMask", &DamageParticle::damageMask);
    t.Field("obstaclesMask", &DamageParticle::obstaclesMask);
    t.Field("rootPart", &DamageParticle::rootPart);
    t.Field("magicSchool", &DamageParticle::magicSchool);
    t.Field("debuffInfo", &DamageParticle::debuffInfo);
}

float DamageParticle::Damage() const { return damageModifier * Random::Range(damageMin, damageMax); }

void DamageParticle::SetWeaponController(WeaponController* controller) {
    weaponController = Ref<WeaponController>(controller);
}

void DamageParticle::Play() {}

void DamageParticle::Stop() {}

void DamageParticle::Explode(const Vector3&) {}

}  // namespace sky
