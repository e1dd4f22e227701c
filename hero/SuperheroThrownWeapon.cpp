/*
 * Carries a pooled weapon through one flight, with launched as its state: Launch frees the body,
 * pushes it and sets the flag, the physics step spins the weapon while it is set, and the first
 * accepted touch clears it in Stick. Stick parents the weapon to what it touched, makes the body
 * kinematic and schedules the return, so the next Launch has to undo both.
 */
#include "hero/SuperheroThrownWeapon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "framework/PoolSystem.h"
#include "hero/IHittable.h"
#include "hero/PlayerController.h"

namespace sky {

void SuperheroThrownWeapon::Describe(TypeBuilder<SuperheroThrownWeapon>& t) {
    t.Base<SuperheroBulletObject>();
    t.Field("body", &SuperheroThrownWeapon::body).NotEmpty();
    t.Field("transformComponent", &SuperheroThrownWeapon::transformComponent).NotEmpty();
    t.Field("particleCollision", &SuperheroThrownWeapon::particleCollision);
    t.Field("movingSpeed", &SuperheroThrownWeapon::movingSpeed).NonNegative();
    t.Field("minDamage", &SuperheroThrownWeapon::minDamage).NonNegative();
    t.Field("maxDamage", &SuperheroThrownWeapon::maxDamage).NonNegative();
    t.Field("timeToDestroy", &SuperheroThrownWeapon::timeToDestroy).NonNegative();
    t.Field("rotatingSpeed", &SuperheroThrownWeapon::rotatingSpeed);
    t.Check([](const SuperheroThrownWeapon& w) {
        // Equal bounds are accepted; an empty Refusal means no objection.
        if (w.minDamage > w.maxDamage) return Refusal{"minDamage", "must not be above maxDamage"};
        return Refusal{};
    });
}

Vector3 SuperheroThrownWeapon::HeroForward() const {
    const Transform* hero = playerTransform.Get();
    return hero ? hero->forward() : transform().forward();
}

Vector3 SuperheroThrownWeapon::LaunchDirection(Camera*, IGameUIController*) const { return HeroForward(); }

void SuperheroThrownWeapon::Launch(Camera* camera, IGameUIController* ui) {
    if (Transform* own = transformComponent.Get()) own->SetParent(nullptr, true);
    Rigidbody* rb = body.Get();
    // Stick leaves the body kinematic, and a kinematic body does not react to an impulse, so this
    // comes before AddForce.
    if (rb) rb->SetIsKinematic(false);
    if (!playerTransform)
        if (const PlayerController* hero = world().FindObjectOfType<PlayerController>())
            playerTransform = Ref<Transform>(hero->GetTransform());
    // The direction is read before ApplyPose, so a pose that turns the weapon cannot bend a
    // direction taken from its own forward axis.
    if (rb) rb->AddForce(LaunchDirection(camera, ui) * movingSpeed, ForceMode::Impulse);
    ApplyPose();
    launched = true;
}

void SuperheroThrownWeapon::FixedUpdate() {
    if (launched) Spin();
}

bool SuperheroThrownWeapon::Accepts(const Collider& other) const {
    if (other.transform().IsChildOf(transform())) return false;
    return !other.gameObject().CompareTag(PlayerTag);
}

// Only this path does damage; OnCollisionEnter just sticks. Whichever comes first clears launched,
// so one flight hurts at most one target.
void SuperheroThrownWeapon::OnTriggerEnter(Collider& other) {
    if (!launched || !Accepts(other)) return;
    if (IHittable* target = other.gameObject().GetComponent<IHittable>())
        target->GetDamage(Random::Range(minDamage, maxDamage), MagicSchool::None, false);
    Stick(other.transform());
}

void SuperheroThrownWeapon::OnCollisionEnter(const Collision& collision) {
    Collider* other = collision.collider();
    if (!launched || !other || !Accepts(*other)) return;
    Stick(other->transform());
}

void SuperheroThrownWeapon::Stick(Transform& to) {
    transform().SetParent(&to, true);
    launched = false;
    if (Rigidbody* rb = body.Get()) rb->SetIsKinematic(true);
    OnStuck();
    // The call is made by name, so the name a derived weapon gives must lead to its own return to
    // the pool.
    Invoke(ReturnCallName(), timeToDestroy);
}

void SuperheroThrownWeapon::ReturnToPool() { PoolSystem::ReturnToPool(this); }

}  // namespace sky
