#pragma once
// A trigger volume on a weapon rig, switched on by each shot: it deals tick
// damage and a debuff to every enemy target inside, once per tick period per
// target, and wears the telekinesis resistance of what stays inside. On the
// telekinesis rig (school Telekinesis with an anchor body on its object or
// below) it grabs instead: bots that do not resist are attached once
// regardless of weight, other bodies when draggable and within the
// capacity; switching it off lets every body go and throws the held ones.
// A None-school tick that kills a bot counts as a kill by barrel. The bots'
// melee trigger derives from it and replaces the stay handler.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "hero/MagicSchool.h"
#include "hero/TargetTimers.h"

namespace sky {

class Collider;
class DebuffInfo;
class IHittable;
class IQuestsManager;
class ITelekinetic;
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
    Rigidbody* GetDragBody() const { return dragRB.Get(); }
    // The weight held and the bodies held, in the order they were attached.
    int GetCurrentTelekineticCapacity() const { return currentTelekineticCapacity; }
    std::vector<ITelekinetic*> GetHeldBodies() const;
    const TargetTimers& Timers() const { return timesToNextTick; }

    // False for the hero when damagePlayer is off; true without an owner;
    // false for the owner; else true when the tags of the two objects differ.
    virtual bool IsEnemyTarget(IHittable* target) const;
    virtual void TryDamageTarget(IHittable* target);

protected:
    struct HeldBody {
        Ref<ITelekinetic> body;
        int weight = 0;  // kept, so a destroyed body still gives its weight back
    };

    // The owner among the volume's parents and the first rigid body on its
    // object or below (inactive ones too) as the anchor.
    void Awake() override;
    void Start() override;
    void Update() override;
    // Lets everything go: focused bodies dropped, held ones thrown.
    void OnDisable() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void Grab(IHittable& target, ITelekinetic& body);
    bool IsHeld(const ITelekinetic& body) const;
    void Hold(ITelekinetic& body);
    void LetGo(const ITelekinetic& body);

    Ref<IQuestsManager> questsManager;
    Ref<IHittable> owner;
    float damageModifier = 1.0f;
    TargetTimers timesToNextTick;
    std::vector<Ref<ITelekinetic>> telekineticObjectsInFocus;
    std::vector<HeldBody> telekineticObjectsInUse;
    Ref<Rigidbody> dragRB;
    Ref<Collider> ownCollider;
    int wallMask = 0;  // kept with the volume; no operation reads it
    int currentTelekineticCapacity = 0;
};

}  // namespace sky
