/*
 * Carries a projectile along a fixed line in physics steps until it touches something or its time
 * runs out, hurting what it strikes if that can be hit.
 */
#include "hero/PlayerProjectile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "framework/AudioSourceType.h"
#include "framework/ISoundManager.h"
#include "hero/IHittable.h"

namespace sky {

void PlayerProjectile::OnTriggerEnter(Collider& other) {
    if (!inited) return;  // already struck in this step, or parked
    if (other.gameObject().CompareTag(PlayerTag)) return;
    // Damage is dealt at most once while triggered stays set; a further contact only reaches
    // HitSomething.
    if (!triggered)
        if (IHittable* target = other.gameObject().GetComponent<IHittable>()) {
            target->GetDamage(damage, MagicSchool::None, false);
            if (ISoundManager* sounds = soundManager.Get()) sounds->PlayClip(hitPlayerSound, AudioSourceType::Effects);
        }
    triggered = true;
    HitSomething();
}

void PlayerProjectile::FixedUpdate() {
    if (!inited) return;
    if (Time::time() > destroyTime) {
        DeinitArrow();
        return;
    }
    // The offset is not normalized: points 10 apart at speed 2 give 20 units a second.
    if (isMoving)
        transform().SetPosition(transform().position() + (pointToMove - startPos) * speed * Time::deltaTime());
}

}  // namespace sky
