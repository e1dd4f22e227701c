#pragma once
// A magic switch charged by hits of one school; the enemies manager keeps
// the level's switches for targeting (a barrel's debuff seeks the nearest
// switch of its school).
//
// First cut: the needed school and an inert hit contract. The world
// subsystem completes it in place (charge, level gate, texts, activation,
// registration).
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "hero/IHittable.h"
#include "hero/MagicSchool.h"

namespace sky {

class DamageActivator : public MonoBehaviour, public virtual IHittable {
public:
    static void Describe(TypeBuilder<DamageActivator>& t);

    MagicSchool neededMagic = MagicSchool::None;  // the school that charges it

    std::vector<Ref<DebuffInfo>> GetDebuffs() const override { return {}; }
    bool HasMagicResist(MagicSchool) override { return false; }
    void ApplyDebuff(DebuffInfo*) override {}
    void RemoveDebuff(DebuffInfo*, bool) override {}
    bool HasConflictingDebuffs(MagicSchool, std::vector<Ref<DebuffInfo>>& debuffInfos) const override;
    void ClearAllDebuffs() override {}
    bool HasDebuff(MagicSchool, Ref<DebuffInfo>& debuffInfo) const override;
    void GetDamage(float, MagicSchool, bool) override {}
    void Heal(float) override {}
    bool IsDead() const override { return false; }
    bool IsInStealth() const override { return false; }
    void Die() override {}
    Transform* GetTransform() const override;
    void SetTargeted(bool) override {}
    Transform* GetHitPivot() const override;
    int GetEntityLevel() const override { return 1; }
    void ScalePower(float) override {}
};

}  // namespace sky
