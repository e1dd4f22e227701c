/*
 * Deals periodic damage to hittables inside a trigger volume and counts down to the area's own
 * return to the pool. Physics stay callbacks do the hurting, and a per-target timer, set on each
 * hit and run down in Update, spaces the hits. OnEnable restarts the lifetime for each pool use,
 * while the subscription made in Start lasts until OnDestroy.
 */
#include "hero/DamageArea.h"

#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "framework/EventSO.h"
#include "framework/PoolSystem.h"
#include "hero/DebuffInfo.h"
#include "hero/IHittable.h"
#include "hero/PlayerController.h"

namespace sky {

void DamageArea::Describe(TypeBuilder<DamageArea>& t) {
    t.Base<MonoBehaviour>();
    t.Field("tickDamageMin", &DamageArea::tickDamageMin).NonNegative();
    t.Field("tickDamageMax", &DamageArea::tickDamageMax).NonNegative();
    // The period divides the damage figures.
    t.Field("tickPeriod", &DamageArea::tickPeriod).Positive();
    t.Field("lifetime", &DamageArea::lifetime).NonNegative();
    t.Field("magicSchool", &DamageArea::magicSchool);
    t.Field("debuffToApply", &DamageArea::debuffToApply);
    t.Field("sceneLoadingEvent", &DamageArea::sceneLoadingEvent);
    t.Method("ReturnToPool", &DamageArea::ReturnToPool);
}

float DamageArea::Damage() const { return damageModifier * Random::Range(tickDamageMin, tickDamageMax); }

void DamageArea::SetOwner(IHittable* value) {
    owner = Ref<IHittable>(value);
    // Kept apart from the reference, so that an area whose hero has since been destroyed is still
    // known as a hero's area.
    ownerIsHero = dynamic_cast<PlayerController*>(value) != nullptr;
}

void DamageArea::OnEnable() { timeToDestroy = lifetime; }

void DamageArea::Start() {
    timeToDestroy = lifetime;
    if (EventSO* channel = sceneLoadingEvent.Get()) channel->Subscribe(this, &DamageArea::ReturnToPool);
}

void DamageArea::OnDestroy() {
    if (EventSO* channel = sceneLoadingEvent.Get()) channel->Unsubscribe(this, &DamageArea::ReturnToPool);
}

// A parked area is left alone by the pool.
void DamageArea::ReturnToPool() { PoolSystem::ReturnToPool(this); }

void DamageArea::OnTriggerStay(Collider& other) {
    // Only bodies: another volume (the hero's wide prop activator) is no target.
    if (other.isTrigger()) return;
    IHittable* self = owner.Get();
    // Only a hero's area goes quiet with its caster; one cast by another owner keeps hurting after
    // that owner is gone.
    if (ownerIsHero && (!self || self->IsDead())) return;
    if (self && self->GetTransform() == &other.transform()) return;
    IHittable* h = other.GetComponentInParent<IHittable>();
    if (!h || h == self || h->IsDead() || h->HasMagicResist(magicSchool)) return;
    const TargetTimers::Entry* entry = timesToNextTick.Find(*h);
    if (entry && entry->timeLeft > 0) return;
    timesToNextTick.Add(*h).timeLeft = tickPeriod;
    // GetDamage may destroy the target, so the debuff step looks it up again through this
    // reference.
    const Ref<IHittable> hit(h);
    h->GetDamage(Damage(), magicSchool, true);
    if (DebuffInfo* debuff = debuffToApply.Get())
        if (IHittable* still = hit.Get()) still->ApplyDebuff(debuff);
}

void DamageArea::Update() {
    const float dt = Time::deltaTime();
    timesToNextTick.Tick(dt, false);
    // Once the countdown has reached zero this test fails, so the timed return is issued once per
    // enable.
    if (timeToDestroy > 0) {
        timeToDestroy -= dt;
        if (timeToDestroy <= 0) {
            timeToDestroy = 0.0f;
            ReturnToPool();
        }
    }
}

}  // namespace sky
