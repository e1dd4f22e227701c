/*
 * Loosens a kinematic part by Push or Pull and counts timeToDeath down in Update until the object
 * is destroyed. The body's kinematic flag doubles as the "still fixed" state that Push tests. Push
 * clears it before calling the holder, because the holder pushes this part again with the rest and
 * that second call must be turned away.
 */
#include "world/ExplodableProps.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "world/DragJoint.h"
#include "world/ExplodablePropsHolder.h"

namespace sky {

void ExplodableProps::Describe(TypeBuilder<ExplodableProps>& t) {
    t.Base<BaseDestructibleProps>();
    t.Field("pushCoef", &ExplodableProps::pushCoef).NonNegative();
    t.Field("neededExplosionForce", &ExplodableProps::neededExplosionForce).NonNegative();
    t.Field("deathTime", &ExplodableProps::deathTime).Positive();
}

void ExplodableProps::Start() {
    if (!initialized) InitState();
    body = Ref<Rigidbody>(GetComponent<Rigidbody>());
    timeToDeath = 0.0f;
}

void ExplodableProps::SetHolder(ExplodablePropsHolder* value) { holder = Ref<ExplodablePropsHolder>(value); }

void ExplodableProps::Update() {
    BaseDestructibleProps::Update();
    if (timeToDeath <= 0) return;
    timeToDeath -= Time::deltaTime();
    if (timeToDeath <= 0) Destroy(&gameObject());
}

void ExplodableProps::Push(float explosionForce, const Vector3& explosionPosition, float explosionRadius, float,
                           float upwardsModifier, DebuffInfo*) {
    Rigidbody* own = body.Get();
    // The raw force is compared, before pushCoef: with a threshold of 5, a force of 4.9 does
    // nothing.
    if (!own || explosionForce < neededExplosionForce || !own->isKinematic()) return;
    own->SetIsKinematic(false);
    own->AddExplosionForce(pushCoef * explosionForce, explosionPosition, explosionRadius, upwardsModifier);
    // The holder also gets the raw force, so each part applies its own pushCoef.
    if (ExplodablePropsHolder* structure = holder.Get())
        structure->Destruct(explosionForce, explosionPosition, explosionRadius);
    timeToDeath = deathTime;
}

void ExplodableProps::Pull(float pullForce, const Vector3& pullPosition, bool) {
    Rigidbody* own = body.Get();
    if (!own) return;
    DragJoint::Stop(*own, ForcedMovementAngularDrag);
    const Vector3 toPoint = pullPosition - transform().position();
    // Within 1 unit a fixed part stays kinematic, yet its countdown still starts. Beyond that the
    // flag is cleared, and later Pushes return early.
    if (toPoint.magnitude() > 1.0f) {
        own->SetIsKinematic(false);
        own->AddForce(toPoint.normalized() * pullForce);
    }
    timeToDeath = deathTime;
}

void ExplodableProps::ForcedMoveTo(const Vector3& position) {
    Rigidbody* own = body.Get();
    if (!own) return;
    DragJoint::Stop(*own, ForcedMovementAngularDrag);
    own->MovePosition(position);
}

}  // namespace sky
