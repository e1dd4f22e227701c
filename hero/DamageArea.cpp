#include "hero/DamageArea.h"

#include "engine/math/Random.h"
#include "framework/EventSO.h"
#include "hero/DebuffInfo.h"
#include "hero/IHittable.h"

namespace sky {

void DamageArea::Describe(TypeBuilder<DamageArea>& t) {
    t.Base<MonoBehaviour>();
    t.Field("tickDamageMin", &DamageArea::tickDamageMin).NonNegative();
    t.Field("tickDamageMax", &DamageArea::tickDamageMax).NonNegative();
    t.Field("tickPeriod", &DamageArea::tickPeriod).NonNegative();
    t.Field("lifetime", &DamageArea::lifetime).NonNegative();
    t.Field("magicSchool", &DamageArea::magicSchool);
    t.Field("debuffToApply", &DamageArea::debuffToApply);
    t.Field("sceneLoadingEvent", &DamageArea::sceneLoadingEvent);
}

float DamageArea::Damage() const { return damageModifier * Random::Range(tickDamageMin, tickDamageMax); }

void DamageArea::SetOwner(IHittable* value) { owner = Ref<IHittable>(value); }

}  // namespace sky
