/*
 * Turns contacts of the weapon's volume into hits. A contact has to pass a chain of tests, from
 * the collider and the attack animation through the cooldown to the target itself, before damage
 * is dealt. A contact that fails one of them leaves the cooldown as it was, so a refused touch
 * does not delay the next real hit.
 */
#include "bots/MeleeWeaponTrigger.h"

#include "bots/BotAnimatorController.h"
#include "bots/PatrollingBot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "flow/IQuestsManager.h"
#include "hero/DebuffInfo.h"
#include "hero/IHittable.h"

namespace sky {

void MeleeWeaponTrigger::Describe(TypeBuilder<MeleeWeaponTrigger>& t) { t.Base<DamageTrigger>(); }

void MeleeWeaponTrigger::Start() {
    DamageTrigger::Start();  // services, as every damage trigger
    botAnimatorController = Ref<BotAnimatorController>(GetComponentInParent<BotAnimatorController>(true));
    patrollingBot = Ref<PatrollingBot>(GetComponentInParent<PatrollingBot>(true));
}

void MeleeWeaponTrigger::OnTriggerEnter(Collider& other) {
    // Only bodies are hit: the hero's wide activator sphere and other volumes are no target.
    if (other.isTrigger()) return;
    const BotAnimatorController* driver = botAnimatorController.Get();
    if (!driver || !driver->IsAttackState()) return;
    const float now = Time::realtimeSinceStartup();
    // The comparison is strict: after a hit at 10.0 s a contact at 10.75 s is still refused. The
    // saved time starts at 0, so contacts in the first 0.75 s of real time are refused too.
    if (!(now - kickTimeSave > CooldownBetweenPunches)) return;
    IHittable* self = owner.Get();
    if (self && &other.transform() == self->GetTransform()) return;
    IHittable* target = other.GetComponentInParent<IHittable>();
    if (!target || !IsEnemyTarget(target) || target->IsDead()) return;
    const PatrollingBot* bot = patrollingBot.Get();
    // Without a bot among the parents the damage goes out unscaled.
    const float damage = Damage() * (bot ? bot->PowerScale() : 1.0f);
    // Keep what the hit may destroy out of reach of the lines below.
    const Ref<IHittable> hit(target);
    target->GetDamage(damage, magicSchool, true);
    kickTimeSave = now;
    target = hit.Get();
    if (!target) return;
    if (magicSchool == MagicSchool::None && target->IsDead() && dynamic_cast<PatrollingBot*>(target))
        if (IQuestsManager* quests = questsManager.Get()) quests->OnKillByBarrel();
    if (DebuffInfo* debuff = debuffToApply.Get()) target->ApplyDebuff(debuff);
}

void MeleeWeaponTrigger::OnTriggerStay(Collider&) {}

}  // namespace sky
