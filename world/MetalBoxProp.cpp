/*
 * Turns a resting box into a thrown one that damages what it strikes. Until it is activated,
 * damage goes to the base class; TryHitBot then frees the body, chooses its push and starts timer.
 * OnCollisionEnter passes damage and debuffs on, and a struck box records who hit it, so one box
 * can set off the next. ResetProps puts the body to rest and forgets the activator.
 */
#include "world/MetalBoxProp.h"

#include "bots/PatrollingBot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "hero/DebuffInfo.h"
#include "hero/Projectile.h"
#include "world/ContactTarget.h"

namespace sky {

void MetalBoxProp::Describe(TypeBuilder<MetalBoxProp>& t) {
    t.Base<BaseDestructibleProps>();
    t.Field("rb", &MetalBoxProp::rb);
    t.Field("maxAutoAimDistance", &MetalBoxProp::maxAutoAimDistance).NonNegative();
    t.Field("activeLiveDuration", &MetalBoxProp::activeLiveDuration).Positive();
}

void MetalBoxProp::ResetProps(PropsRespawner* respawner, const PresetDestructibleProps& preset) {
    BaseDestructibleProps::ResetProps(respawner, preset);
    if (Rigidbody* body = rb.Get()) {
        // Kinematic and without gravity, the box stays where it is placed until TryHitBot releases
        // it.
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
    }
    activatingMetalBox = Ref<MetalBoxProp>();
    activatedByMetalBox = false;
    timer = 0.0f;
}

void MetalBoxProp::GetDamage(float amount, Projectile* projectile) {
    if (!activated) {
        BaseDestructibleProps::GetDamage(amount, projectile);
        return;
    }
    // Once activated, the amount no longer matters: a projectile only shoves the box directly away
    // from itself.
    Rigidbody* body = rb.Get();
    if (!body || !projectile) return;
    const Vector3 away = (transform().position() - projectile->transform().position()).normalized();
    body->AddForce(away * BoxTrowForce, ForceMode::Impulse);
}

void MetalBoxProp::GetDamage(int damage, MetalBoxProp* activatingBox) {
    // Both fields are set before the damage is dealt, so they are ready if it leads to TryHitBot,
    // which reads them to choose the push.
    activatedByMetalBox = true;
    activatingMetalBox = Ref<MetalBoxProp>(activatingBox);
    GetDamage(static_cast<float>(damage), MagicSchool::None, false);
}

void MetalBoxProp::TryHitBot(const std::vector<Ref<PatrollingBot>>& bots) {
    Rigidbody* body = rb.Get();
    if (body) {
        // The body must stop being kinematic before the impulses below, as a kinematic body
        // doesn't respond to forces.
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
    }
    const Vector3 position = transform().position();
    const PatrollingBot* target = nullptr;
    // Takes the first live bot within range in list order, not the nearest: with a limit of 10,
    // bots at 8 and then 3 give the one at 8.
    for (const Ref<PatrollingBot>& b : bots) {
        const PatrollingBot* bot = b.Get();
        if (bot && !bot->IsDead() && (bot->transform().position() - position).magnitude() < maxAutoAimDistance) {
            target = bot;
            break;
        }
    }
    if (body) {
        if (target) body->AddForce((target->transform().position() - position).normalized() * BoxTrowForce,
                                   ForceMode::Impulse);
        const Projectile* projectile = projectileActivator.Get();
        // Without a target, a projectile pushes the box away from itself. The other branch also
        // runs when there is a target, so a box set off by another box gets both impulses: toward
        // the bot and away from that box.
        if (!target && projectile) {
            body->AddForce((position - projectile->transform().position()).normalized() * BoxTrowForce,
                           ForceMode::Impulse);
        } else if (const MetalBoxProp* other = activatingMetalBox.Get(); activatedByMetalBox && other) {
            const Vector3 push = (position - other->transform().position()).normalized();
            body->AddForce(push * BoxTrowForce, ForceMode::Impulse);
            // The cross product gives a level axis at right angles to the push, so the box
            // tumbles. For a push straight up or down it is zero and has no direction to
            // normalize, hence the test before the torque.
            const Vector3 axis = Vector3::Cross(push, Vector3::up());
            if (axis.sqrMagnitude() > 0) body->AddTorque(axis.normalized() * SpinImpulse, ForceMode::Impulse);
        }
    }
    timer = activeLiveDuration;
}

void MetalBoxProp::OnCollisionEnter(const Collision& collision) {
    // A live bot ends the handling here; a dead one takes no damage and falls through to the props
    // test.
    if (PatrollingBot* bot = ContactTarget<PatrollingBot>(collision); bot && !bot->IsDead()) {
        bot->GetDamage(ContactDamage, MagicSchool::None, false);
        return;
    }
    BaseDestructibleProps* props = ContactTarget<BaseDestructibleProps>(collision);
    if (!props || props == this) return;
    // Another box gets the overload that records this one as its activator; other props take plain
    // damage.
    if (auto* box = dynamic_cast<MetalBoxProp*>(props))
        box->GetDamage(static_cast<int>(ContactDamage), this);
    else
        props->GetDamage(ContactDamage, MagicSchool::None, false);
    for (const Ref<DebuffInfo>& d : debuffs.Keys()) props->ApplyDebuff(d.Get());
}

void MetalBoxProp::Update() {
    BaseDestructibleProps::Update();
    RunDownLiveTime(timer);
}

}  // namespace sky
