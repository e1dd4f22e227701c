/*
 * A single countdown gates the whole volume: Update runs it down, and the first stay event to use
 * the turn after it runs out restarts it. Each turn copies debuffs from the own hittable to one
 * target.
 */
#include "hero/DebuffSpreader.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "hero/DebuffInfo.h"
#include "hero/IHittable.h"
#include "hero/PlayerController.h"

namespace sky {

void DebuffSpreader::Awake() { hittable = Ref<IHittable>(GetComponent<IHittable>()); }

void DebuffSpreader::Update() {
    if (timeToSpread > 0) timeToSpread -= Time::deltaTime();
}

void DebuffSpreader::OnTriggerStay(Collider& other) {
    if (timeToSpread > 0) return;
    IHittable* target = other.gameObject().GetComponent<IHittable>();
    if (dynamic_cast<PlayerController*>(target)) return;
    if (IHittable* own = hittable.Get(); own && target) {
        const std::vector<Ref<DebuffInfo>> active = own->GetDebuffs();
        for (MagicSchool school : spreadableDebuffs) {
            for (const Ref<DebuffInfo>& debuff : active) {
                if (!debuff || debuff->debuffSchool != school) continue;
                target->ApplyDebuff(debuff.Get());
                if (school == MagicSchool::Electricity)
                    target->GetDamage(ElectricityDamage, MagicSchool::Electricity, false);
                // Only the first active debuff of each school is passed on, so a target receives
                // at most two per turn, fire before electricity.
                break;
            }
        }
    }
    timeToSpread = SpreadPeriod;
}

}  // namespace sky
