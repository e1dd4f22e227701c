#pragma once
// A trigger volume on a weapon rig, switched on by each shot: it deals tick
// damage and a debuff to every enemy target inside, once per tick period per
// target; on the telekinesis rig it grabs telekinetic bodies onto its anchor
// body instead and throws them when switched off. Declared with its settings
// and figures (weapon damage and telekinesis wear read them); the ticking and
// the grab are the weapons' work.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "hero/MagicSchool.h"

namespace sky {

class DebuffInfo;
class IHittable;
class IQuestsManager;
class Rigidbody;

class DamageTrigger : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<DamageTrigger>& t);

    MagicSchool magicSchool = MagicSchool::None;  // Telekinesis with an anchor body grabs
    float tickDamageMin = 0.0f;
    float tickDamageMax = 0.0f;
    float tickPeriod = 1.0f;  // s between ticks on one target
    Ref<DebuffInfo> debuffToApply;
    int telekineticCapacity = 10;      // total weight the grab may hold
    float telekinesisPushForce = 1.0f;  // given to held bodies on release
    bool damagePlayer = true;          // the hero may be a target

    // damageModifier x a uniform value in [tickDamageMin, tickDamageMax].
    float Damage() const;
    float TickDamageMin() const { return tickDamageMin; }
    float TickDamageMax() const { return tickDamageMax; }
    float TickPeriod() const { return tickPeriod; }
    DebuffInfo* DebuffToApply() const { return debuffToApply.Get(); }
    void SetOwner(IHittable* value);
    void SetDamageModifier(float value) { damageModifier = value; }
    IHittable* GetOwner() const { return owner.Get(); }
    float GetDamageModifier() const { return damageModifier; }

    // False for the hero when damagePlayer is off; true without an owner;
    // false for the owner; else true when the tags of the two objects differ.
    virtual bool IsEnemyTarget(IHittable* target) const;
    virtual void TryDamageTarget(IHittable* target);

protected:
    // The owner among the volume's parents and the first rigid body on its
    // object or below (inactive ones too) as the anchor.
    void Awake() override;

    Ref<IQuestsManager> questsManager;
    Ref<IHittable> owner;
    float damageModifier = 1.0f;
    Ref<Rigidbody> dragRB;
};

}  // namespace sky
