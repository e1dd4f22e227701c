/*
 * A template layers the recording and a small debuff store over a chosen component class, and a
 * plain version sits on MonoBehaviour. Calls that act on the object are logged first and then
 * change the public fields, which the queries read without logging. Damage, resistance and death
 * are not linked: each follows only its own field.
 */
#pragma once
// A hittable for tests: records every contract call, keeps the debuffs it
// is given in order (GetDebuffs answers them), resists the schools it is
// told to, and answers its dead flag and level. `RecordingHittable<Base>`
// gives the same on any component class (a prop, a switch, a fill cube),
// for code that tells hittables apart by class.
#include <algorithm>
#include <set>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "hero/DebuffInfo.h"
#include "hero/IHittable.h"
#include "tests/support/CallLog.h"

namespace sky::test {

// Base must offer transform(). IHittable is a virtual base, so a Base that also inherits it
// virtually shares a single subobject with this layer.
template <class Base>
class RecordingHittable : public Base, public virtual IHittable {
public:
    // The `template` keyword is required because the type of `t` depends on Base.
    static void Describe(TypeBuilder<RecordingHittable>& t) { t.template Base<Base>(); }

    CallLog log;
    std::vector<Ref<DebuffInfo>> debuffs;
    std::set<MagicSchool> resists;
    bool dead = false;
    int level = 1;
    float damageTaken = 0.0f;

    std::vector<Ref<DebuffInfo>> GetDebuffs() const override { return debuffs; }
    bool HasMagicResist(MagicSchool school) override { return resists.contains(school); }
    void ApplyDebuff(DebuffInfo* debuff) override {
        log.Add("ApplyDebuff", debuff ? debuff->name() : std::string("null"));
        // Duplicates are judged by object, not by school: applying one debuff twice gives two log
        // entries but one stored item. Null is logged and not stored.
        if (debuff && std::find(debuffs.begin(), debuffs.end(), debuff) == debuffs.end()) debuffs.emplace_back(debuff);
    }
    void RemoveDebuff(DebuffInfo* debuff, bool removeFromList) override {
        log.Add("RemoveDebuff", debuff ? debuff->name() : std::string("null"), removeFromList);
        // Without the flag the call is only logged, and the debuff remains visible to the queries.
        if (removeFromList) std::erase_if(debuffs, [debuff](const Ref<DebuffInfo>& d) { return d == debuff; });
    }
    bool HasConflictingDebuffs(MagicSchool school, std::vector<Ref<DebuffInfo>>& out) const override {
        // Clearing first matters because the return value is read from `out`; leftovers from the
        // caller would count as conflicts.
        out.clear();
        for (const Ref<DebuffInfo>& d : debuffs)
            if (d && AreConflicting(school, d->debuffSchool)) out.push_back(d);
        return !out.empty();
    }
    void ClearAllDebuffs() override {
        log.Add("ClearAllDebuffs");
        debuffs.clear();
    }
    bool HasDebuff(MagicSchool school, Ref<DebuffInfo>& out) const override {
        // Reset first so that a miss leaves an empty reference. With several debuffs of one
        // school, the earliest applied wins.
        out = Ref<DebuffInfo>();
        for (const Ref<DebuffInfo>& d : debuffs)
            if (d && d->debuffSchool == school) {
                out = d;
                return true;
            }
        return false;
    }
    void GetDamage(float amount, MagicSchool school, bool isPeriodical) override {
        log.Add("GetDamage", amount, school, isPeriodical);
        // Resistance is not consulted and nothing dies here: hits of 10 and 15 leave 25, with
        // `dead` unchanged.
        damageTaken += amount;
    }
    void Heal(float amount) override { log.Add("Heal", amount); }
    bool IsDead() const override { return dead; }
    bool IsInStealth() const override { return false; }
    void Die() override {
        log.Add("Die");
        dead = true;
    }
    // `this->` is needed because transform() comes from a base that depends on the template
    // parameter.
    Transform* GetTransform() const override { return &this->transform(); }
    void SetTargeted(bool value) override { log.Add("SetTargeted", value); }
    Transform* GetHitPivot() const override { return &this->transform(); }
    int GetEntityLevel() const override { return level; }
    void ScalePower(float scale) override { log.Add("ScalePower", scale); }
};

class TestHittable : public RecordingHittable<MonoBehaviour> {
public:
    // Names MonoBehaviour directly as the base, leaving out the recording layer in between.
    static void Describe(TypeBuilder<TestHittable>& t) { t.Base<MonoBehaviour>(); }
};

}  // namespace sky::test
