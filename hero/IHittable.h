#pragma once
// What every damage dealer holds of its target: damage of a magic school,
// debuffs, aiming and stealth questions. Operations in slot order; an inert
// implementer does nothing and answers false, zero, an empty list or none.
// Implementers derive from it virtually (a prop kind may add ITelekinetic
// to a base that is already hittable).
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "hero/MagicSchool.h"

namespace sky {

class DebuffInfo;
class Transform;

class IHittable {
public:
    virtual ~IHittable() = default;

    // 0: the active debuffs, a fresh list.
    virtual std::vector<Ref<DebuffInfo>> GetDebuffs() const = 0;
    // 1: the target is immune to the school; deliverers skip or refuse it.
    virtual bool HasMagicResist(MagicSchool magicSchool) = 0;
    // 2: applied right after GetDamage with the weapon's debuff (null: nothing).
    virtual void ApplyDebuff(DebuffInfo* debuff) = 0;
    // 3: hides the debuff's visual; with removeFromList also drops its entry.
    virtual void RemoveDebuff(DebuffInfo* debuff, bool removeFromList) = 0;
    // 4: fills `debuffInfos` anew with the active debuffs whose school
    // conflicts with `school` (ConflictingMagic, either way), in table order;
    // true when it is not empty. Inert implementers leave it empty.
    virtual bool HasConflictingDebuffs(MagicSchool school, std::vector<Ref<DebuffInfo>>& debuffInfos) const = 0;
    // 5: every active debuff and its visual removed.
    virtual void ClearAllDebuffs() = 0;
    // 6: the first active debuff of the school; empty and false without one.
    virtual bool HasDebuff(MagicSchool school, Ref<DebuffInfo>& debuffInfo) const = 0;
    // 7: damage of a school. isPeriodical: tick damage (areas, debuff ticks,
    // projectile hits), for which receivers mute refusal texts.
    virtual void GetDamage(float amount, MagicSchool magicSchool, bool isPeriodical) = 0;
    // 8
    virtual void Heal(float amount) = 0;
    // 9: deliverers skip dead targets.
    virtual bool IsDead() const = 0;
    // 10: hidden from enemies (the hero's stealth).
    virtual bool IsInStealth() const = 0;
    // 11
    virtual void Die() = 0;
    // 12: the target's own transform.
    virtual Transform* GetTransform() const = 0;
    // 13: the target is under the aim.
    virtual void SetTargeted(bool value) = 0;
    // 14: where projectiles and lightning aim.
    virtual Transform* GetHitPivot() const = 0;
    // 15: compared with the hero's magic level of a school.
    virtual int GetEntityLevel() const = 0;
    // 16: scales the target's strength (the enemies manager's difficulty scale).
    virtual void ScalePower(float scale) = 0;

    // Schools whose debuffs cancel a debuff of the key school, in table
    // order: Fire, Frost and Poison have entries. Built on first use.
    static const std::vector<std::pair<MagicSchool, std::vector<MagicSchool>>>& ConflictingMagic();
    // Either school's entry lists the other (Water conflicts with Fire
    // although it has no entry; a school never conflicts with itself).
    static bool AreConflicting(MagicSchool a, MagicSchool b);
};

}  // namespace sky
