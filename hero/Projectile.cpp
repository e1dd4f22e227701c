/*
 * Flies a pooled missile from Launch until it goes back to the pool. OnEnable clears the last
 * flight, Launch arms the next, and Update counts the clocks, steers and moves. The trigger
 * handlers deal damage and then explode, fixate or let it fly on; once it is fixated, Update just
 * watches for the end while LateUpdate holds it to its pivot. Explode adds an effect and then
 * shares ResetAndPark with the endings where the target is lost.
 */
#include "hero/Projectile.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "bots/IEnemiesManager.h"
#include "bots/PatrollingBot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/TrailRenderer.h"
#include "flow/IGameController.h"
#include "framework/PoolSystem.h"
#include "framework/SystemsManager.h"
#include "hero/DebuffInfo.h"
#include "hero/IHittable.h"
#include "hero/ITelekinetic.h"
#include "hero/TargetTimers.h"

namespace sky {

void Projectile::Describe(TypeBuilder<Projectile>& t) {
    t.Base<MonoBehaviour>();
    t.Field("damageMin", &Projectile::damageMin).NonNegative();
    t.Field("damageMax", &Projectile::damageMax).NonNegative();
    t.Field("speed", &Projectile::speed).NonNegative();
    t.Field("isGuiding", &Projectile::isGuiding);
    t.Field("isDynamicGuiding", &Projectile::isDynamicGuiding);
    t.Field("isSingleGuiding", &Projectile::isSingleGuiding);
    t.Field("dynamicGuidingInterval", &Projectile::dynamicGuidingInterval);
    // At most 1, since steering weighs the present heading by 1 - guidingForce, which must not
    // turn negative.
    t.Field("guidingForce", &Projectile::guidingForce).NonNegative().AtMost(1.0f);
    t.Field("guidingSpeed", &Projectile::guidingSpeed).NonNegative();
    t.Field("guidingAngle", &Projectile::guidingAngle).NonNegative().AtMost(180.0f);
    t.Field("guidingMaxDist", &Projectile::guidingMaxDist);
    t.Field("lifetime", &Projectile::lifetime).NonNegative();
    t.Field("explosionDelay", &Projectile::explosionDelay).NonNegative();
    t.Field("explodeEffect", &Projectile::explodeEffect);
    t.Field("dieAfterTargetDistance", &Projectile::dieAfterTargetDistance);
    t.Field("explodeOnCollision", &Projectile::explodeOnCollision);
    t.Field("pullForce", &Projectile::pullForce);
    t.Field("gravityForce", &Projectile::gravityForce);
    t.Field("trail", &Projectile::trail);
    t.Field("debuffInfo", &Projectile::debuffInfo);
    t.Field("damageAreaToSpawn", &Projectile::damageAreaToSpawn);
    t.Field("magicSchool", &Projectile::magicSchool);
    t.Inject("enemiesManager", &Projectile::enemiesManager);
    t.Inject("gameController", &Projectile::gameController);
}

// Rolled anew on each call, so two targets of one flight can lose different amounts; modifier 2
// with the default 5 to 10 gives 10 to 20.
float Projectile::Damage() const { return damageModifier * Random::Range(damageMin, damageMax); }

void Projectile::SetOwner(IHittable* value) { owner = Ref<IHittable>(value); }

namespace {

Transform* PivotOf(const IHittable& h) {
    Transform* pivot = h.GetHitPivot();
    return pivot ? pivot : h.GetTransform();
}

}  // namespace

// --- Life cycle ---------------------------------------------------------------

void Projectile::Start() { SystemsManager::InjectSystemsTo(this); }

// A pooled instance returns with leftovers of its last flight, so they are reset here, before
// Launch. The lifetime is set here too but runs down only from Launch, as Update returns early
// until then.
void Projectile::OnEnable() {
    target = Ref<Transform>();
    targetHittable = Ref<IHittable>();
    timeToDeath = lifetime;
    isLaunched = false;
    isFixated = false;
    waitTargetDeath = false;
    stuckTo = Ref<Transform>();
    stuckToTarget = false;
    timeToChangeTarget = 0.0f;
    targetSelected = false;
    affectedHittables.clear();
}

// Covers a switch-off that bypasses ResetAndPark, after which bots would stay pulled. Following
// ResetAndPark the list is already empty.
void Projectile::OnDisable() { EndPulls(); }

void Projectile::Launch(IHittable* newTarget, float modifier) {
    targetHittable = Ref<IHittable>(newTarget);
    // Without a target there is no distance to fly: only the lifetime ends it.
    distanceLeft = std::numeric_limits<float>::infinity();
    if (newTarget) {
        Transform* pivot = PivotOf(*newTarget);
        target = Ref<Transform>(pivot);
        // Measured once, so a target that moves later does not change it: 20 m at speed 10 ends
        // the flight after 2 s.
        if (dieAfterTargetDistance && pivot) distanceLeft = Vector3::Distance(transform().position(), pivot->position());
    }
    if (TrailRenderer* t = trail.Get()) t->emitting = true;
    damageModifier = modifier;
    isLaunched = true;
    isFixated = false;
    // Set even for a null target, so a launched flight searches only with isDynamicGuiding on and
    // isSingleGuiding off.
    targetSelected = true;
}

// --- Flight -------------------------------------------------------------------

void Projectile::Update() {
    if (!isLaunched) return;
    const float dt = Time::deltaTime();
    if (dieAfterTargetDistance) {
        distanceLeft -= speed * dt;
        if (distanceLeft <= 0) {
            Explode();
            return;
        }
    }
    timeToDeath -= dt;
    if (timeToChangeTarget > 0) timeToChangeTarget -= dt;
    // Stands before the clock check, so a lost pivot parks the projectile without an effect even
    // in the frame its delay runs out. One stopped by the ground has no pivot and skips this.
    if (isFixated && stuckToTarget) {
        const Transform* pivot = stuckTo.Get();
        if (!pivot || !pivot->gameObject().activeInHierarchy()) {
            ResetAndPark();  // its target was switched off or destroyed
            return;
        }
    }
    if (timeToDeath <= 0 && !waitTargetDeath) {
        Explode();
        return;
    }
    // FixateOnTarget leaves timeToDeath at 0 in this mode, which is why the clock check above
    // excludes it.
    if (waitTargetDeath) {
        const IHittable* h = targetHittable.Get();
        if (!h) {
            ResetAndPark();
            return;
        }
        if (h->IsDead()) {
            Explode();
            return;
        }
    }
    if (isFixated) return;

    Transform& self = transform();
    if (isGuiding) {
        const bool search = guidingForce > 0 && (!isSingleGuiding || !targetSelected) &&
                            (timeToChangeTarget <= 0 || !target) && (isDynamicGuiding || (!target && !targetSelected));
        if (search) {
            const IEnemiesManager* enemies = enemiesManager.Get();
            const Ref<PatrollingBot> bot = enemies ? enemies->GetNearestAliveEnemy(owner.Get(), self.position(), &self,
                                                                                 guidingAngle, guidingMaxDist)
                                                   : Ref<PatrollingBot>();
            PatrollingBot* found = bot.Get();
            IHittable* h = dynamic_cast<IHittable*>(found);
            targetHittable = Ref<IHittable>(h);
            if (found) {
                target = Ref<Transform>(h ? PivotOf(*h) : &found->transform());
                targetSelected = true;
                timeToChangeTarget = dynamicGuidingInterval;
            }
        }
    }

    bool steering = false;
    if (const Transform* aim = target.Get();
        isGuiding && guidingForce > 0 && aim && Vector3::Distance(aim->position(), self.position()) < guidingMaxDist) {
        const Vector3 to = aim->position() - self.position();
        const float length = to.magnitude();
        // On top of the target the direction becomes zero, so the test for a point ahead fails and
        // the target is dropped, with no division by zero.
        const Vector3 d = length < 0.00001f ? Vector3::zero() : to / length;
        const Vector3 local = self.InverseTransformDirection(d);
        // The angle is in radians against an arc authored in degrees, so any
        // point ahead qualifies for arcs of pi or more (the default included).
        if (local.z > 0 && std::atan2(local.z, local.x) < guidingAngle) {
            // At guidingForce 0.4 the wanted heading is 0.4 target direction and 0.6 present
            // heading. The turn toward it covers guidingSpeed * dt, 0.08 at 4 and 0.02 s, capped
            // at 1 against overshoot.
            m_targetRot = Quaternion::LookRotation(d * guidingForce + self.forward() * (1.0f - guidingForce), Vector3::up());
            self.SetRotation(Quaternion::Lerp(self.rotation(), m_targetRot, std::min(1.0f, guidingSpeed * dt)));
            steering = true;
        } else {
            target = Ref<Transform>();
        }
    }
    // Also reached when the target is out of range or homing is off, so targetHittable may outlast
    // target. Gravity then pitches the nose down: from level flight, speed 10 and gravityForce 10
    // give 45 degrees. The move below uses the turned axis, so the dive steepens from frame to
    // frame.
    if (!steering) {
        target = Ref<Transform>();
        if (gravityForce > 0) {
            const Vector3 heading = dt * (self.forward() * speed + Vector3::down() * gravityForce);
            if (heading.sqrMagnitude() > 0) self.SetRotation(Quaternion::LookRotation(heading));
        }
    }
    self.SetPosition(self.position() + dt * (self.forward() * speed + Vector3::down() * gravityForce));
}

void Projectile::LateUpdate() {
    if (!isFixated) return;
    if (const Transform* pivot = stuckTo.Get())
        transform().SetPositionAndRotation(pivot->TransformPoint(stuckLocalPosition),
                                           pivot->rotation() * stuckLocalRotation);
}

// --- Contacts -----------------------------------------------------------------

bool Projectile::IsOwnCollider(const Collider& other) const {
    // Compares transforms, so a collider on a child object of the owner does not count as its own;
    // without an owner none does.
    const IHittable* self = owner.Get();
    return self && self->GetTransform() == &other.transform();
}

void Projectile::OnTriggerEnter(Collider& other) {
    if (!isLaunched) return;
    const bool own = IsOwnCollider(other);
    if (!own && (other.CompareTag(EnemyTag) || other.CompareTag(PlayerTag) || other.CompareTag(ObstaclesTag))) {
        IHittable* h = other.GetComponentInParent<IHittable>();
        // A dead target is flown through, without damage or explosion, and so is a tagged collider
        // that has no hittable.
        if (!h || h->IsDead()) return;
        const InstanceId id = TargetTimers::IdOf(*h);
        // A target with several colliders can enter more than once; the shared id keeps it to one
        // hit.
        if (std::find(affectedHittables.begin(), affectedHittables.end(), id) != affectedHittables.end()) return;
        affectedHittables.push_back(id);
        // Taken before the damage, which may destroy the target; the debuff and StickTo then see
        // null instead of a dangling pointer.
        const Ref<IHittable> hit(h);
        const Ref<Transform> pivot(PivotOf(*h));
        h->GetDamage(Damage(), magicSchool, true);
        if (DebuffInfo* debuff = debuffInfo.Get())
            if (IHittable* still = hit.Get()) still->ApplyDebuff(debuff);
        if (!explodeOnCollision) return;  // flies on: each target once a flight
        const bool enemy = other.CompareTag(EnemyTag);
        // A bot goes on to stick even with explosionDelay 0: its clock then starts at 0 and the
        // next Update explodes. The hero or a prop explodes at once with delay 0, while with 2 it
        // holds the projectile until its death, however long that takes.
        if (explosionDelay <= 0 && !enemy) {
            Explode();
            return;
        }
        StickTo(pivot.Get());
        // Must precede FixateOnTarget, which waits for a death only if targetHittable is set.
        targetHittable = hit;
        FixateOnTarget(!enemy);
        return;
    }
    if (!explodeOnCollision || own || other.CompareTag(TriggerTag)) return;
    static const int groundLayer = LayerMask::NameToLayer("Ground");
    if (damageAreaToSpawn && other.gameObject().layer() == groundLayer)
        if (DamageArea* area = PoolSystem::GetInstanceAtPosition(damageAreaToSpawn, transform().position())) {
            area->SetOwner(owner.Get());
            area->SetDamageModifier(damageModifier);
        }
    if (explosionDelay <= 0)
        Explode();
    else
        FixateOnTarget(false);  // stops where it is
}

ITelekinetic* Projectile::PullableBot(const Collider& other) const {
    if (IsOwnCollider(other) || !other.CompareTag(EnemyTag)) return nullptr;
    IHittable* h = other.GetComponentInParent<IHittable>();
    if (!h || h->IsDead()) return nullptr;
    return dynamic_cast<ITelekinetic*>(h);
}

void Projectile::OnTriggerStay(Collider& other) {
    if (pullForce == 0 || !isLaunched) return;
    ITelekinetic* bot = PullableBot(other);
    if (!bot) return;
    bot->Pull(pullForce, transform().position(), false);
    // Stay repeats while the bot is inside, so it is pulled each time but listed once for its
    // release.
    if (std::find(pulled.begin(), pulled.end(), bot) == pulled.end()) pulled.emplace_back(bot);
}

// Has no isLaunched test, so a bot can still be let go after the flight has ended. Empty refs are
// swept out along with it.
void Projectile::OnTriggerExit(Collider& other) {
    if (pullForce == 0) return;
    ITelekinetic* bot = PullableBot(other);
    if (!bot) return;
    std::erase_if(pulled, [bot](const Ref<ITelekinetic>& r) { return !r || r == bot; });
    bot->EndPulling();
}

void Projectile::EndPulls() {
    // Moved out first, so a callback from EndPulling that reaches this projectile cannot change
    // the vector being walked, and a second call finds nothing to release.
    const std::vector<Ref<ITelekinetic>> bots = std::move(pulled);
    pulled.clear();
    for (const Ref<ITelekinetic>& bot : bots)
        if (ITelekinetic* b = bot.Get()) b->EndPulling();
}

// --- Sticking and the end of a flight ------------------------------------------

void Projectile::StickTo(Transform* pivot) {
    stuckTo = Ref<Transform>(pivot);
    stuckToTarget = pivot != nullptr;
    if (!pivot) return;
    stuckLocalPosition = pivot->InverseTransformPoint(transform().position());
    // Keeps the rotation relative to the pivot: at yaw 50 on a pivot at 30 it stores 20, and once
    // the pivot has turned to 90, LateUpdate yields 110.
    stuckLocalRotation = Quaternion::Inverse(pivot->rotation()) * transform().rotation();
}

void Projectile::FixateOnTarget(bool untilTargetDeath) {
    if (TrailRenderer* t = trail.Get()) {
        t->Clear();
        t->emitting = false;
    }
    waitTargetDeath = untilTargetDeath && static_cast<bool>(targetHittable);
    timeToDeath = waitTargetDeath ? 0.0f : explosionDelay;
    isFixated = true;
}

void Projectile::ResetAndPark() {
    EndPulls();
    target = Ref<Transform>();
    timeToDeath = lifetime;
    timeToChangeTarget = 0.0f;
    targetSelected = false;
    isLaunched = false;
    isFixated = false;
    waitTargetDeath = false;
    stuckTo = Ref<Transform>();
    stuckToTarget = false;
    if (TrailRenderer* t = trail.Get()) t->Clear();
    affectedHittables.clear();
    // Comes last, so the pool receives an instance that is already reset. Update returns right
    // after it, so a parked projectile is not moved any further.
    PoolSystem::ReturnToPool(this);
}

void Projectile::Explode() {
    if (explodeEffect) PoolSystem::GetInstanceAtPosition(explodeEffect, transform().position());
    ResetAndPark();
}

}  // namespace sky
