/*
 * Flies a pooled projectile from a start point to a fixed target point and ends the flight once.
 * Init arms it; each physics step checks its lifetime, then arrival, then sweeps the way ahead
 * before moving. Sweep hits and engine trigger contacts meet in OnTriggerEnter, which hurts the
 * hero, and endings by contact or arrival pass through HitSomething to DeinitArrow. The inited
 * flag is true only during a flight and makes late contacts harmless.
 */
#include "bots/BotProjectile.h"

#include <array>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "flow/IGameController.h"
#include "framework/AudioSourceType.h"
#include "framework/ISoundManager.h"
#include "framework/PoolSystem.h"
#include "hero/PlayerController.h"
#include "ui/IGameUIController.h"

namespace sky {

void BotProjectile::Describe(TypeBuilder<BotProjectile>& t) {
    t.Base<MonoBehaviour>();
    t.Field("damage", &BotProjectile::damage).NonNegative();
    t.Field("hitPlayerSound", &BotProjectile::hitPlayerSound);
    t.Field("speed", &BotProjectile::speed).Positive();
    t.Field("lifeTime", &BotProjectile::lifeTime).Positive();
    t.Field("trail", &BotProjectile::trail).NotEmpty();
    t.Field("hitEffect", &BotProjectile::hitEffect);
    t.Field("arrowVisual", &BotProjectile::arrowVisual);
}

std::string BotProjectile::GetName() const { return gameObject().name(); }
void BotProjectile::SetName(const std::string& value) { gameObject().SetName(value); }

void BotProjectile::Init(const Vector3& targetPosition, const Vector3& startPosition, IGameController* game,
                         IGameUIController* ui, ISoundManager* sounds, float modifier) {
    soundManager = Ref<ISoundManager>(sounds);
    gameController = Ref<IGameController>(game);
    gameUIController = Ref<IGameUIController>(ui);
    damageModifier = modifier;
    pointToMove = targetPosition;
    destroyTime = Time::time() + lifeTime;
    transform().SetPosition(startPosition);
    // Steps are a share of the whole path from here to the target, so a flight takes 1 / speed
    // seconds at any distance: speed 2 over 10 m covers 0.4 m in a 0.02 s step.
    startPos = startPosition;
    if ((targetPosition - startPosition).sqrMagnitude() > 0) transform().LookAt(targetPosition);
    // HitSomething hid the visual at the end of an earlier flight, so a reused projectile must
    // show it again.
    if (GameObject* visual = arrowVisual.Get()) visual->SetActive(true);
    triggered = false;
    inited = true;
    isMoving = true;
    // A raycast goes by its mask, not by the layer collision settings, so those are copied into
    // bits: colliding with layers 0 and 8 only gives 1 + 256 = 257.
    std::uint32_t mask = 0;
    const int own = gameObject().layer();
    for (int layer = 0; layer < 32; ++layer)
        if (!Physics::GetIgnoreLayerCollision(own, layer)) mask |= 1u << layer;
    sweepMask = static_cast<int>(mask);
}

bool BotProjectile::IsFlownThrough(const GameObject& go) {
    return go.CompareTag(TriggerTag) || go.CompareTag(EnemyTag) || go.CompareTag(ObstaclesTag);
}

bool BotProjectile::SweepTo(const Vector3& next) {
    const Vector3 from = transform().position();
    const Vector3 travel = next - from;
    const float length = travel.magnitude();
    // Written as a negation so that a NaN length is refused along with 0, before the division.
    if (!(length > 0)) return false;
    std::array<RaycastHit, 8> hits;
    const int count = Physics::RaycastNonAlloc(from, travel / length, hits, length, sweepMask,
                                               QueryTriggerInteraction::Collide);
    for (int i = 0; i < count && inited; ++i) {
        Collider* other = hits[static_cast<std::size_t>(i)].collider();
        if (!other || &other->gameObject() == &gameObject() || IsFlownThrough(other->gameObject())) continue;
        // Moved to the point of contact first, so that the hit effect is not left behind at the
        // start of the step.
        transform().SetPosition(hits[static_cast<std::size_t>(i)].point);
        OnTriggerEnter(*other);
        return true;
    }
    return false;
}

void BotProjectile::FixedUpdate() {
    if (!inited) return;
    // A flight that runs out of time ends quietly, without the hit effect.
    if (Time::time() > destroyTime) {
        DeinitArrow();
        return;
    }
    if (!isMoving) return;
    // The threshold is compared with a squared distance.
    if ((transform().position() - pointToMove).sqrMagnitude() < MinDistanceToPlayer) {
        HitSomething();
        return;
    }
    // The step can be longer than what it crosses: what lies on the way is met first.
    const Vector3 next = transform().position() + (pointToMove - startPos) * speed * Time::deltaTime();
    // After a sweep hit the projectile is already back in the pool and must not be moved.
    if (SweepTo(next)) return;
    transform().SetPosition(next);
}

void BotProjectile::OnTriggerEnter(Collider& other) {
    if (IsFlownThrough(other.gameObject())) return;
    if (!inited) return;
    // The hero's collider may sit on a child object, hence the search through parents. The
    // triggered flag limits a flight to one dose of damage.
    if (!triggered)
        if (PlayerController* hero = other.GetComponentInParent<PlayerController>()) {
            triggered = true;
            hero->GetDamage(damage * damageModifier, MagicSchool::None, false);
            if (ISoundManager* sounds = soundManager.Get()) sounds->PlayClip(hitPlayerSound, AudioSourceType::Effects);
        }
    triggered = true;
    HitSomething();
}

// A solid collision ends the flight without damage.
void BotProjectile::OnCollisionEnter(const Collision&) {
    triggered = true;
    HitSomething();
}

void BotProjectile::HitSomething() {
    if (!inited) return;
    if (TrailRenderer* t = trail.Get()) t->Clear();
    if (ParticleSystem* effect = hitEffect.Get()) effect->Play();
    if (GameObject* visual = arrowVisual.Get()) visual->SetActive(false);
    isMoving = false;
    DeinitArrow();
}

void BotProjectile::DeinitArrow() {
    if (!inited) return;
    // Cleared before the return to the pool, so that a second call for the same flight cannot
    // return it twice.
    inited = false;
    PoolSystem::ReturnToPool(this);
    if (TrailRenderer* t = trail.Get()) t->Clear();
}

}  // namespace sky
