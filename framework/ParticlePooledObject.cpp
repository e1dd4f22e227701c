/*
 * Hands the object back to PoolSystem from Update once its effect is over; with no live particle
 * system referenced, it never returns itself.
 */
#include "framework/ParticlePooledObject.h"

#include "framework/PoolSystem.h"

namespace sky {

void ParticlePooledObject::Describe(TypeBuilder<ParticlePooledObject>& t) {
    t.Base<MonoBehaviour>();
    t.Field("particleSystem", &ParticlePooledObject::particleSystem);
}

void ParticlePooledObject::Update() {
    if (particleSystem && !particleSystem->IsAlive()) PoolSystem::ReturnToPool(this);
}

}  // namespace sky
