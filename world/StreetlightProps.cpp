/*
 * Turns a fixed lamp into a falling body that hurts what it touches. ResetProps holds the body
 * still, TryHitBot frees it, pushes it and starts the timer, and Update runs that timer down.
 * Collisions are handled apart from this state and pass on the damage and the debuffs held.
 */
#include "world/StreetlightProps.h"

#include "bots/PatrollingBot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "hero/DebuffInfo.h"
#include "world/ContactTarget.h"

namespace sky {

void StreetlightProps::Describe(TypeBuilder<StreetlightProps>& t) {
    t.Base<BaseDestructibleProps>();
    t.Field("maxAutoAimDistance", &StreetlightProps::maxAutoAimDistance).NonNegative();
    t.Field("activeLiveDuration", &StreetlightProps::activeLiveDuration).Positive();
    t.Field("rb", &StreetlightProps::rb);
    t.Field("damage", &StreetlightProps::damage).NonNegative();
}

void StreetlightProps::ResetProps(PropsRespawner* respawner, const PresetDestructibleProps& preset) {
    BaseDestructibleProps::ResetProps(respawner, preset);
    if (Rigidbody* body = rb.Get()) {
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
    }
    timer = 0.0f;
}

void StreetlightProps::TryHitBot(const std::vector<Ref<PatrollingBot>>& bots) {
    const Vector3 position = transform().position();
    const PatrollingBot* target = nullptr;
    // The first bot in list order within range wins, not the nearest: with bots listed at 2.5 m
    // and 1 m and a limit of 3 m, the one at 2.5 m is chosen.
    for (const Ref<PatrollingBot>& b : bots) {
        const PatrollingBot* bot = b.Get();
        if (bot && (bot->transform().position() - position).magnitude() < maxAutoAimDistance) {
            target = bot;
            break;
        }
    }
    if (Rigidbody* body = rb.Get()) {
        // The body must stop being kinematic before the impulses, since a kinematic body does not
        // respond to forces.
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
        body->AddForce(Vector3::up() * UpwardImpulse, ForceMode::Impulse);
        // Normalizing gives the same push at any distance; without a target only the upward kick
        // is applied.
        if (target)
            body->AddForce((target->transform().position() - position).normalized() * FallImpulse, ForceMode::Impulse);
    }
    timer = activeLiveDuration;
}

void StreetlightProps::OnCollisionEnter(const Collision& collision) {
    // A dead bot does not end the handling here; the contact goes on to the prop test below.
    if (PatrollingBot* bot = ContactTarget<PatrollingBot>(collision); bot && !bot->IsDead()) {
        bot->GetDamage(damage, MagicSchool::None, false);
        for (const Ref<DebuffInfo>& d : debuffs.Keys()) bot->ApplyDebuff(d.Get());
        return;
    }
    BaseDestructibleProps* props = ContactTarget<BaseDestructibleProps>(collision);
    // Contact with its own parts must not make the lamp damage itself.
    if (!props || props == this) return;
    props->GetDamage(damage, MagicSchool::None, false);
    for (const Ref<DebuffInfo>& d : debuffs.Keys()) props->ApplyDebuff(d.Get());
}

void StreetlightProps::Update() {
    BaseDestructibleProps::Update();
    RunDownLiveTime(timer);
}

}  // namespace sky
