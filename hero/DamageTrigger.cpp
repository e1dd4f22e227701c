#include "hero/DamageTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "flow/IQuestsManager.h"
#include "hero/DebuffInfo.h"
#include "hero/IHittable.h"
#include "hero/PlayerController.h"

namespace sky {

void DamageTrigger::Describe(TypeBuilder<DamageTrigger>& t) {
    t.Base<MonoBehaviour>();
    t.Field("magicSchool", &DamageTrigger::magicSchool);
    t.Field("tickDamageMin", &DamageTrigger::tickDamageMin).NonNegative();
    t.Field("tickDamageMax", &DamageTrigger::tickDamageMax).NonNegative();
    t.Field("tickPeriod", &DamageTrigger::tickPeriod).NonNegative();
    t.Field("debuffToApply", &DamageTrigger::debuffToApply);
    t.Field("telekineticCapacity", &DamageTrigger::telekineticCapacity);
    t.Field("telekinesisPushForce", &DamageTrigger::telekinesisPushForce);
    t.Field("damagePlayer", &DamageTrigger::damagePlayer);
    t.Inject("questsManager", &DamageTrigger::questsManager);
}

void DamageTrigger::Awake() {
    owner = Ref<IHittable>(GetComponentInParent<IHittable>(true));
    dragRB = Ref<Rigidbody>(GetComponentInChildren<Rigidbody>(true));
}

float DamageTrigger::Damage() const { return damageModifier * Random::Range(tickDamageMin, tickDamageMax); }

void DamageTrigger::SetOwner(IHittable* value) { owner = Ref<IHittable>(value); }

bool DamageTrigger::IsEnemyTarget(IHittable* target) const {
    if (!target) return false;
    if (!damagePlayer && dynamic_cast<PlayerController*>(target)) return false;
    IHittable* self = owner.Get();
    if (!self) return true;
    if (self == target) return false;
    Transform* a = self->GetTransform();
    Transform* b = target->GetTransform();
    return !a || !b || a->gameObject().tag() != b->gameObject().tag();
}

void DamageTrigger::TryDamageTarget(IHittable*) {}

}  // namespace sky
