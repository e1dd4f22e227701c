#include "hero/Projectile.h"

#include "engine/math/Random.h"
#include "engine/render/TrailRenderer.h"
#include "hero/DebuffInfo.h"
#include "hero/IHittable.h"

namespace sky {

void Projectile::Describe(TypeBuilder<Projectile>& t) {
    t.Base<MonoBehaviour>();
    t.Field("damageMin", &Projectile::damageMin).NonNegative();
    t.Field("damageMax", &Projectile::damageMax).NonNegative();
    t.Field("speed", &Projectile::speed).NonNegative();
    t.Field("isGuiding", &Projectile::isGuiding);
    t.Field("isDynamicGuiding", &Projectile::isDynamicGuiding);
    t.Field("isSingleGuiding", &Projectile::isSingleGuiding);
    t.Field("dynamicGuidingInterval", &Projectile::dynamicGuidingInterval);
    t.Field("guidingForce", &Projectile::guidingForce).NonNegative().AtMost(1.0f);
    t.Field("guidingSpeed", &Projectile::guidingSpeed).NonNegative();
    t.Field("guidingAngle", &Projectile::guidingAngle).NonNegative().AtMost(180.0f);
    t.Field("guidingMaxDist", &Projectile::guidingMaxDist);
    t.Field("lifetime", &Projectile::lifetime).NonNegative();
    t.Field("explosionDelay", &Projectile::explosionDelay).NonNegative();
    t.Field("explodeEffect", &Projectile::explodeEffect);
    t.Field("dieAfterTargetDistance", &Projectile::dieAfterTargetDistance);
    t.Field("explodeOnCollision", &Projectile::explodeOnCollision);
    t.Field("pullForce", &Projectile::pullForce);
    t.Field("gravityForce", &Projectile::gravityForce);
    t.Field("trail", &Projectile::trail);
    t.Field("debuffInfo", &Projectile::debuffInfo);
    t.Field("damageAreaToSpawn", &Projectile::damageAreaToSpawn);
    t.Field("magicSchool", &Projectile::magicSchool);
}

float Projectile::Damage() const { return damageModifier * Random::Range(damageMin, damageMax); }

void Projectile::SetOwner(IHittable* value) { owner = Ref<IHittable>(value); }

void Projectile::Launch(IHittable*, float modifier) { damageModifier = modifier; }

void Projectile::Explode() {}

}  // namespace sky
