/*
 * Reacts to colliders entering the puddle. Each one is tested first as a projectile, which may
 * freeze the hydrant, and then as a bot, whose fate depends on whether the hydrant is frozen. The
 * puddle holds no state of its own: it reads and changes the hydrant's, and does nothing without
 * one.
 */
#include "world/HydrantPuddle.h"

#include "bots/FallBotState.h"
#include "bots/PatrollingBot.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "hero/DebuffInfo.h"
#include "hero/Projectile.h"
#include "world/ContactTarget.h"
#include "world/HydrantProps.h"

namespace sky {

void HydrantPuddle::Describe(TypeBuilder<HydrantPuddle>& t) {
    t.Base<MonoBehaviour>();
    t.Field("hydrantProps", &HydrantPuddle::hydrantProps).NotEmpty();
    t.Field("freezeDebuffInfo", &HydrantPuddle::freezeDebuffInfo);
}

void HydrantPuddle::OnTriggerEnter(Collider& other) {
    HydrantProps* hydrant = hydrantProps.Get();
    if (!hydrant) return;
    // A collider tagged as a projectile without the component is ignored.
    if (other.gameObject().CompareTag(ProjectileTag))
        if (const Projectile* projectile = ContactTarget<Projectile>(&other))
            if (DebuffInfo* debuff = projectile->GetDebuffInfo(); debuff && debuff->debuffSchool == MagicSchool::Frost)
                hydrant->ApplyDebuff(debuff);
    PatrollingBot* bot = ContactTarget<PatrollingBot>(&other);
    if (!bot || bot->IsDead()) return;
    if (hydrant->Frozen()) {
        // This debuff is the puddle's own field, not the one from the projectile that froze the
        // hydrant.
        bot->ApplyDebuff(freezeDebuffInfo.Get());
        bot->Die();
    } else {
        bot->SwitchState<FallBotState>();
    }
}

}  // namespace sky
