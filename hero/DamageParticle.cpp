/*
 * Applies a stream's damage from physics stay callbacks and pushes bodies away in a sphere around
 * a point. Play switches the trigger collider on and Stop switches it off. A tick goes through a
 * line-of-sight test from the muzzle, a cooldown test and the target mask, and may then hand over
 * to Explode. Both ways of hurting share one table of per-target cooldowns, which Update runs
 * down, so a hit by one can hold back the other.
 */
#include "hero/DamageParticle.h"

#include "bots/PatrollingBot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "hero/DebuffInfo.h"
#include "hero/IceCube.h"
#include "hero/IHittable.h"
#include "hero/ITelekinetic.h"
#include "hero/PlayerController.h"
#include "hero/WeaponController.h"
#include "world/BaseDestructibleProps.h"
#include "world/DamageActivator.h"
#include "world/FillCube.h"

namespace sky {

void DamageParticle::Describe(TypeBuilder<DamageParticle>& t) {
    t.Base<MonoBehaviour>();
    t.Field("damageMin", &DamageParticle::damageMin).NonNegative();
    t.Field("damageMax", &DamageParticle::damageMax).NonNegative();
    // The period divides the damage figures.
    t.Field("damagePeriod", &DamageParticle::damagePeriod).Positive();
    t.Field("explosionForce", &DamageParticle::explosionForce).NonNegative();
    t.Field("explosionRadius", &DamageParticle::explosionRadius).NonNegative();
    t.Field("lifetime", &DamageParticle::lifetime).NonNegative();
    t.Field("maxExplosionTargets", &DamageParticle::maxExplosionTargets).AtLeast(1);
    t.Field("damageMask", &DamageParticle::damageMask);
    t.Field("obstaclesMask", &DamageParticle::obstaclesMask);
    t.Field("rootPart", &DamageParticle::rootPart);
    t.Field("magicSchool", &DamageParticle::magicSchool);
    t.Field("debuffInfo", &DamageParticle::debuffInfo);
    t.Method("Stop", &DamageParticle::Stop);
}

float DamageParticle::Damage() const { return damageModifier * Random::Range(damageMin, damageMax); }

void DamageParticle::SetWeaponController(WeaponController* controller) {
    weaponController = Ref<WeaponController>(controller);
}

// Does nothing until Start has looked up the collider.
void DamageParticle::SetColliderState(bool state) {
    if (Collider* c = ownCollider.Get()) c->SetEnabled(state);
}

// --- Life cycle ---------------------------------------------------------------

void DamageParticle::Awake() {
    // These layers narrow the sphere query in Explode; direct ticks choose their victims by type
    // in PassesMask instead.
    switch (damageMask) {
    case DamageMask::Player: layerMask = LayerMask::GetMask("Player"); break;
    case DamageMask::Enemies: layerMask = LayerMask::GetMask("Enemy"); break;
    default: layerMask = LayerMask::GetMask("Player", "Enemy"); break;
    }
    // The buffer is sized once, so a later change of maxExplosionTargets does not resize it. This
    // has to happen in Awake, because OnEnable may call Explode before Start has run, and Explode
    // needs both the buffer and the layer mask.
    collidersBuffer.assign(static_cast<std::size_t>(std::max(maxExplosionTargets, 1)), Ref<Collider>());
}

void DamageParticle::OnEnable() {
    if (explosionRadius > 0) Explode(transform().position());
}

void DamageParticle::Start() {
    ownCollider = Ref<Collider>(GetComponent<Collider>());
    // Start switches the volume off and resets the modifier, so Play and SetDamageModifier keep
    // their effect only when called after it.
    SetColliderState(false);
    damageModifier = 1.0f;
}

void DamageParticle::Update() { damageCooldowns.Tick(Time::deltaTime(), true); }

void DamageParticle::Play() {
    if (ParticleSystem* p = rootPart.Get()) p->Play(true);
    SetColliderState(true);
    // The call goes by name, so this string must match the one registered in Describe.
    if (lifetime > 0) Invoke("Stop", lifetime);
}

void DamageParticle::Stop() {
    if (ParticleSystem* p = rootPart.Get()) p->Stop(true);
    SetColliderState(false);
}

// --- Ticks ----------------------------------------------------------------------

bool DamageParticle::PassesMask(IHittable& target) const {
    if (dynamic_cast<BaseDestructibleProps*>(&target) || dynamic_cast<DamageActivator*>(&target) ||
        dynamic_cast<FillCube*>(&target) || dynamic_cast<IceCube*>(&target))
        return true;
    // A hittable that is neither the hero nor a patrolling bot, and is not one of the exempt types
    // above, is hurt only under Everyone.
    switch (damageMask) {
    case DamageMask::Everyone: return true;
    case DamageMask::Player: return dynamic_cast<PlayerController*>(&target) != nullptr;
    case DamageMask::Enemies: return dynamic_cast<PatrollingBot*>(&target) != nullptr;
    }
    return false;
}

void DamageParticle::OnTriggerStay(Collider& other) {
    const WeaponController* controller = weaponController.Get();
    if (!controller) return;
    IHittable* h = other.GetComponent<IHittable>();
    // A dead target is treated like plain scenery: it takes no damage, but touching it can still
    // set off the knock-back below.
    if (h && h->IsDead()) h = nullptr;
    const TargetTimers::Entry* cooldown = h ? damageCooldowns.Find(*h) : nullptr;
    const bool cooling = cooldown && cooldown->timeLeft > 0;

    const Vector3 muzzle = controller->MuzzleTransform()->position();
    Vector3 aim = other.transform().position() - muzzle;
    // Aim at the nearest point of the target's own surface, so what stands
    // behind that surface does not block the view.
    if (h && aim.sqrMagnitude() > 0) {
        // The ray sees only the target's own layer and reaches no further than the target's
        // position. If the target is not among the hits that fit in the buffer, the aim stays on
        // that position. For example, a target positioned 10 units away with its surface at 9 is
        // checked for obstacles over 9 units only.
        const int n = Physics::RaycastNonAlloc(muzzle, aim.normalized(), hitsBuffer, aim.magnitude(),
                                               1 << other.gameObject().layer(), QueryTriggerInteraction::Collide);
        for (int i = 0; i < n; ++i) {
            const Collider* c = hitsBuffer[static_cast<std::size_t>(i)].collider();
            if (c && &c->transform() == &other.transform()) aim = hitsBuffer[static_cast<std::size_t>(i)].point - muzzle;
        }
    }
    // A zero-length aim has no direction to cast along, so a target right at the muzzle counts as
    // visible.
    if (aim.sqrMagnitude() > 0 &&
        Physics::Raycast(muzzle, aim.normalized(), aim.magnitude(), obstaclesMask, QueryTriggerInteraction::Ignore))
        return;
    // A cooling target ends the callback here, so its contact does not set off the knock-back
    // either.
    if (cooling) return;

    if (h) {
        const Ref<IHittable> hit(h);
        // The cooldown starts before the mask test, so it also limits how often a target that the
        // mask rejects can set off the knock-back.
        if (!cooldown) damageCooldowns.Add(*h).timeLeft = damagePeriod;
        if (PassesMask(*h)) {
            // Rolled once, so both charges of a switch carry the same amount.
            const float damage = Damage();
            h->GetDamage(damage, magicSchool, true);
            if (dynamic_cast<DamageActivator*>(h))
                if (IHittable* still = hit.Get()) still->GetDamage(damage, magicSchool, true);
            if (DebuffInfo* debuff = debuffInfo.Get())
                if (IHittable* still = hit.Get()) still->ApplyDebuff(debuff);
        }
    }
    if (explosionRadius > 0) Explode(other.transform().position());
}

void DamageParticle::Explode(const Vector3& position) {
    if (collidersBuffer.empty()) return;
    // The query fills no more slots than the buffer has, so further bodies in the sphere are left
    // out of this pass.
    const int n = Physics::OverlapSphereNonAlloc(position, explosionRadius, collidersBuffer, layerMask);
    for (int i = 0; i < n; ++i) {
        Collider* c = collidersBuffer[static_cast<std::size_t>(i)].Get();
        IHittable* h = c ? c->GetComponent<IHittable>() : nullptr;
        if (!h || h->IsDead()) continue;
        // The order of the query's results matters: with A, B and C found in that order and B
        // still cooling, A is hit and C is not reached.
        if (damageCooldowns.Find(*h)) break;  // the first target still cooling down ends the pass
        damageCooldowns.Add(*h).timeLeft = damagePeriod;
        const Ref<IHittable> hit(h);
        // A telekinetic body gets its damage figure through Push, together with the force and the
        // centre to be thrown from. Anything else takes plain damage with no school, whatever the
        // stream's own school is.
        if (ITelekinetic* body = dynamic_cast<ITelekinetic*>(h))
            body->Push(explosionForce, position, explosionRadius, Damage(), 3.0f, nullptr);
        else
            h->GetDamage(Damage(), MagicSchool::None, false);
        if (DebuffInfo* debuff = debuffInfo.Get())
            if (IHittable* still = hit.Get()) still->ApplyDebuff(debuff);
    }
}

}  // namespace sky
