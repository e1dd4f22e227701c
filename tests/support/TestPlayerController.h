#pragma once
// A hero for tests: the real start-up and respawn, plus a record of the
// calls the game flow and the hub make, an owned-spell set, a dead flag and the spell
// records it is given per school (else those of its rigs), and the damage
// it takes (recorded with school and kind, summed in damageTaken); the mana
// answer and the cooldowns per school it is given; the hook point the hub
// writes. It stands still: its per-frame and physics-step work runs only with
// `runsFrames`. AddRig gives it an arm rig (switched off, as the hero keeps
// unused rigs) whose weapon controller fires a record; AddTrigger a damage
// volume on a rig.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "hero/DamageTrigger.h"
#include "hero/HookPoint.h"
#include "hero/PlayerController.h"
#include "hero/WeaponController.h"
#include "hero/WeaponInfo.h"
#include "tests/support/CallLog.h"

namespace sky::test {

class TestPlayerController : public PlayerController {
public:
    static void Describe(TypeBuilder<TestPlayerController>& t) { t.Base<PlayerController>(); }

    // Heroes created while this is set write their calls to it too ("hero.").
    static inline CallLog* mirrorNewHeroesTo = nullptr;

    CallLog log;
    std::set<MagicSchool> ownedSpells;
    std::map<MagicSchool, Ref<WeaponInfo>> weaponInfos;
    bool dead = false;
    bool runsFrames = false;
    float damageTaken = 0.0f;
    bool enoughMana = true;
    std::set<MagicSchool> lowManaSpells;  // no mana while one of these is equipped
    std::vector<MagicSchool> rigs;        // rig order of the records, when given
    std::map<MagicSchool, float> cooldowns;

    WeaponController& AddRig(WeaponInfo& info) {
        GameObject& rig = GameObject::Create(std::string(EnumName(info.weaponType)) + "Rig", &transform());
        rig.SetActive(false);
        WeaponController& controller = rig.AddComponent<WeaponController>();
        controller.weaponInfo = Ref<WeaponInfo>(&info);
        ArmInHand arm;
        arm.armType = info.weaponType;
        arm.armInstance = Ref<GameObject>(&rig);
        armsInHand.push_back(arm);
        return controller;
    }
    DamageTrigger& AddTrigger(WeaponController& rig, float tickDamageMin, float tickDamageMax, float tickPeriod = 1.0f) {
        GameObject& volume = GameObject::Create("Trigger", &rig.transform());
        DamageTrigger& trigger = volume.AddComponent<DamageTrigger>();
        trigger.tickDamageMin = tickDamageMin;
        trigger.tickDamageMax = tickDamageMax;
        trigger.tickPeriod = tickPeriod;
        rig.damageTriggers.emplace_back(&trigger);
        return trigger;
    }

    bool HasSpell(MagicSchool school) const override { return ownedSpells.contains(school); }
    void GiveNewArm(MagicSchool school) override {
        log.Add("GiveNewArm", school);
        ownedSpells.insert(school);
    }
    void ResetArmsState() override {
        log.Add("ResetArmsState");
        ownedSpells.clear();
    }
    Ref<WeaponInfo> GetWeaponInfo(MagicSchool school) const override {
        auto it = weaponInfos.find(school);
        return it == weaponInfos.end() ? PlayerController::GetWeaponInfo(school) : it->second;
    }
    std::vector<Ref<WeaponInfo>> GetEquippedWeapons() const override {
        if (rigs.empty()) return PlayerController::GetEquippedWeapons();
        std::vector<Ref<WeaponInfo>> out;
        for (MagicSchool school : rigs)
            if (HasSpell(school)) out.push_back(GetWeaponInfo(school));
        return out;
    }
    void OnLevelUp() override { log.Add("OnLevelUp"); }
    void StopMagicCasting() override { log.Add("StopMagicCasting"); }
    void Jump() override { log.Add("Jump"); }
    void Kick() override { log.Add("Kick"); }
    void SetAimState() override { log.Add("SetAimState"); }
    void OnShootBegin() override { log.Add("OnShootBegin"); }
    void OnSuperheroBulletLaunched() override {
        log.Add("OnSuperheroBulletLaunched");
        PlayerController::OnSuperheroBulletLaunched();
    }
    bool IsDead() const override { return dead; }
    void GetDamage(float amount, MagicSchool school, bool isPeriodical) override {
        log.Add("GetDamage", amount, school, isPeriodical);
        damageTaken += amount;
    }
    void Push(const Vector3& direction, bool farce) override {
        log.Add("Push", fmt::format("({:.2f}, {:.2f}, {:.2f})", direction.x + 0.0f, direction.y + 0.0f, direction.z + 0.0f), farce);
    }
    void Die() override {
        log.Add("Die");
        dead = true;
    }
    void Respawn(bool withLevelReload) override {
        log.Add("Respawn", withLevelReload);
        PlayerController::Respawn(withLevelReload);
    }
    void Activate() override {
        log.Add("Activate");
        PlayerController::Activate();
    }
    void ApplyTemporaryBonus(TemporaryBonusType bonus) override { log.Add("ApplyTemporaryBonus", bonus); }
    void CancelTemporaryBonus(TemporaryBonusType bonus) override { log.Add("CancelTemporaryBonus", bonus); }
    // Casting and the hook point.
    // An owned school becomes the current one, with or without a rig.
    void EquipArm(MagicSchool school) override {
        log.Add("EquipArm", school);
        PlayerController::EquipArm(school);
        if (HasSpell(school)) currentMagic = school;
    }
    void StartMagicCasting() override { log.Add("StartMagicCasting"); }
    bool IsEnoughManaForSpell() const override { return enoughMana && !lowManaSpells.contains(GetCurrentMagic()); }
    float GetSkillCooldown(MagicSchool school) const override {
        auto it = cooldowns.find(school);
        return it == cooldowns.end() ? 0.0f : it->second;
    }
    bool CanHookToPoint() const override { return AreInputsActive() && !dead; }
    void SetHookPoint(HookPoint* point) override {
        log.Add("SetHookPoint", point ? point->gameObject().name() : std::string("none"));
        PlayerController::SetHookPoint(point);
    }

protected:
    void Awake() override {
        if (mirrorNewHeroesTo) log.MirrorTo(*mirrorNewHeroesTo, "hero.");
        PlayerController::Awake();
    }
    void FixedUpdate() override {
        if (runsFrames) PlayerController::FixedUpdate();
    }
    void Update() override {
        if (runsFrames) PlayerController::Update();
    }
    void LateUpdate() override {
        if (runsFrames) PlayerController::LateUpdate();
    }
};

}  // namespace sky::test
