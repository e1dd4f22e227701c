/*
 * Hurts and shoves whatever hittable stays inside a trap's trigger volume. OnTriggerStay damages
 * and pushes a target and then lists it in `affected`; LateUpdate halts listed bots and drops
 * entries older than pushTime. The list thus acts as a cooldown, and a target still inside is hit
 * again once its entry is gone.
 */
#include "hero/SpikeDamage.h"

#include <algorithm>

#include "bots/PatrollingBot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "hero/IHittable.h"
#include "hero/PlayerController.h"
#include "hero/TargetTimers.h"

namespace sky {

void SpikeDamage::Describe(TypeBuilder<SpikeDamage>& t) {
    t.Base<MonoBehaviour>();
    t.Field("pushTime", &SpikeDamage::pushTime).NonNegative();
    t.Field("pushDistance", &SpikeDamage::pushDistance).NonNegative();
    t.Field("damageAmount", &SpikeDamage::damageAmount).NonNegative();
    t.Field("magicSchool", &SpikeDamage::magicSchool);
    t.Field("damagePlayer", &SpikeDamage::damagePlayer);
    t.Field("root", &SpikeDamage::root);
}

Transform& SpikeDamage::Root() const {
    Transform* r = root.Get();
    return r ? *r : transform();
}

// An entry whose target has been destroyed does not match.
bool SpikeDamage::IsAffected(const IHittable& target) const {
    const InstanceId id = TargetTimers::IdOf(target);
    return std::any_of(affected.begin(), affected.end(), [id](const Affected& a) { return a.id == id && a.target; });
}

void SpikeDamage::OnTriggerStay(Collider& other) {
    // Only bodies: another volume (the hero's wide prop activator) is no target.
    if (other.isTrigger()) return;
    IHittable* h = other.GetComponentInParent<IHittable>();
    if (!h || IsAffected(*h) || h->IsDead()) return;
    Transform* body = h->GetTransform();
    if (!body) return;
    const Transform& trap = Root();
    // Picks the side of the trap the target stands on: 2 m to the left gives -1, so a pushDistance
    // of 3 shoves the hero 3 to the left. Dead centre counts as right.
    const float side = Vector3::Dot(body->position() - trap.position(), trap.right()) >= 0 ? 1.0f : -1.0f;
    const Ref<IHittable> hit(h);
    const Ref<PatrollingBot> bot(body->gameObject().GetComponent<PatrollingBot>());
    const Ref<PlayerController> hero(body->gameObject().GetComponent<PlayerController>());
    // A bot loses half its current health and a hero a twentieth of the maximum, 10 of 200;
    // damageAmount serves for other targets.
    float damage = damageAmount;
    if (bot)
        damage = bot->currentHealth / 2.0f;
    else if (hero)
        damage = hero->GetMaxHP() / 20.0f;
    // The hit may destroy the target, so the code below goes through the refs taken above.
    h->GetDamage(damage, magicSchool, false);
    if (PatrollingBot* b = bot.Get())
        b->Push(BotPushForce, trap.position(), BotPushRadius, b->currentHealth / 2.0f, 3.0f, nullptr);
    else if (PlayerController* p = hero.Get())
        p->Push(trap.right() * side * pushDistance, true);
    if (hit) affected.push_back(Affected{hit, TargetTimers::IdOf(*hit.Get()), Time::time()});
}

void SpikeDamage::LateUpdate() {
    const float now = Time::time();
    for (const Affected& a : affected)
        if (IHittable* h = a.target.Get())
            if (Transform* t = h->GetTransform())
                if (PatrollingBot* bot = t->gameObject().GetComponent<PatrollingBot>()) bot->StopForcedMovement();
    // With pushTime 0.5, a hit at 10.0 s is dropped in the first frame after 10.5 s.
    std::erase_if(affected, [now, this](const Affected& a) { return !a.target || now - a.time > pushTime; });
}

}  // namespace sky
