#pragma once
// A pooled trigger patch left on the ground by a ground spell or a
// projectile: it hurts every hittable standing in it once per tick period,
// in its school, with an optional debuff, and goes back to the pool after its
// lifetime. Declared with its settings and figures; the ticking is the
// weapons' work.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "framework/IPooledObject.h"
#include "hero/MagicSchool.h"

namespace sky {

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

    std::string GetName() const override { return name(); }
    void SetName(const std::string& value) override { Object::SetName(value); }

protected:
    Ref<IHittable> owner;
    float damageModifier = 1.0f;
};

}  // namespace sky
