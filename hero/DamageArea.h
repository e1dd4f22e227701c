#pragma once
// A pooled trigger patch left on the ground by a ground spell or a
// projectile: it hurts every hittable standing in it once per tick period,
// in its school, with an optional debuff, and goes back to the pool after its
// lifetime (0 or less: only when its scene-loading channel is raised). The
// caster, and everyone while the casting hero is dead, is spared; targets
// resistant to the school take nothing. A target's timer outlives the
// area's pool uses.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "framework/IPooledObject.h"
#include "hero/MagicSchool.h"
#include "hero/TargetTimers.h"

namespace sky {

class Collider;
class DebuffInfo;
class EventSO;
class IHittable;

class DamageArea : public MonoBehaviour, public IPooledObject {
public:
    static void Describe(TypeBuilder<DamageArea>& t);

    float tickDamageMin = 0.0f;
    float tickDamageMax = 0.0f;
    float tickPeriod = 1.0f;  // s between two ticks on one target
    float lifetime = 10.0f;   // s before it goes back to the pool
    MagicSchool magicSchool = MagicSchool::None;
    Ref<DebuffInfo> debuffToApply;
    Ref<EventSO> sceneLoadingEvent;  // each raise sends it back to the pool

    // damageModifier x a uniform value in [tickDamageMin, tickDamageMax].
    float Damage() const;
    float MinDPS() const { return tickPeriod > 0 ? tickDamageMin / tickPeriod : 0.0f; }
    float MaxDPS() const { return tickPeriod > 0 ? tickDamageMax / tickPeriod : 0.0f; }
    DebuffInfo* DebuffToApply() const { return debuffToApply.Get(); }
    void SetOwner(IHittable* value);
    void SetDamageModifier(float value) { damageModifier = value; }
    IHittable* GetOwner() const { return owner.Get(); }
    float GetDamageModifier() const { return damageModifier; }
    float TimeToDestroy() const { return timeToDestroy; }
    const TargetTimers& Timers() const { return timesToNextTick; }

    std::string GetName() const override { return name(); }
    void SetName(const std::string& value) override { Object::SetName(value); }

    void ReturnToPool();

protected:
    void OnEnable() override;
    // Once per object: the scene-loading channel sends it back to the pool
    // for the rest of its life.
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerStay(Collider& other) override;

    Ref<IHittable> owner;
    bool ownerIsHero = false;  // the hero cast it: nothing while the hero is dead or gone
    float damageModifier = 1.0f;
    TargetTimers timesToNextTick;
    float timeToDestroy = 0.0f;
};

}  // namespace sky
