/*
 * Links the parts to itself in Start and passes the first explosion on to them. A loosened part
 * calls Destruct again from inside the loop, so the flag is set before the first Push.
 */
#include "world/ExplodablePropsHolder.h"

#include "engine/core/GameObject.h"
#include "world/ExplodableProps.h"

namespace sky {

void ExplodablePropsHolder::Describe(TypeBuilder<ExplodablePropsHolder>& t) {
    t.Base<MonoBehaviour>();
    t.Field("explosionRadiusMultiplier", &ExplodablePropsHolder::explosionRadiusMultiplier).NonNegative();
}

void ExplodablePropsHolder::Start() {
    std::vector<ExplodableProps*> found;
    gameObject().GetComponentsInChildren(found, false);
    for (ExplodableProps* part : found) {
        parts.emplace_back(part);
        part->SetHolder(this);
    }
}

void ExplodablePropsHolder::Destruct(float explosionForce, const Vector3& explosionPosition, float explosionRadius) {
    if (destructed) return;
    destructed = true;
    const std::vector<Ref<ExplodableProps>> snapshot = parts;
    // The force is not raised, so a part with a higher threshold stays fixed. A radius of 2 at
    // multiplier 5 becomes 10.
    for (const Ref<ExplodableProps>& p : snapshot)
        if (ExplodableProps* part = p.Get())
            part->Push(explosionForce, explosionPosition, explosionRadius * explosionRadiusMultiplier, 0.0f, 3.0f,
                       nullptr);
}

}  // namespace sky
