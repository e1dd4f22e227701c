/*
 * Draws one pooled piece for each template, puts it in place, restarts its life and only then
 * activates and pushes it, so a reused piece comes into play at the new point with a full timer.
 */
#include "world/DestroyedPartsThrower.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "framework/PoolSystem.h"

namespace sky {

void DestroyedPartsThrower::Describe(TypeBuilder<DestroyedPartsThrower>& t) {
    t.Base<MonoBehaviour>();
    t.Field("destroyedParts", &DestroyedPartsThrower::destroyedParts);
    t.Field("throwForce", &DestroyedPartsThrower::throwForce).NonNegative();
}

std::vector<Ref<DestroyedPart>> DestroyedPartsThrower::ThrowParts(const Vector3& position) {
    std::vector<Ref<DestroyedPart>> thrown;
    for (const PrefabTemplate<DestroyedPart>& tmpl : destroyedParts) {
        // A point inside the sphere, so its length also sets the strength: length 0.5 at
        // throwForce 10 gives an impulse of 5.
        const Vector3 direction = Random::insideUnitSphere();
        DestroyedPart* piece = PoolSystem::GetInstance(tmpl);
        // The result can be shorter than the template list.
        if (!piece) continue;
        piece->transform().SetPosition(position);
        piece->Init();
        piece->transform().SetRotation(Quaternion::identity());
        piece->gameObject().SetActive(true);
        if (Rigidbody* body = piece->GetComponent<Rigidbody>()) body->AddForce(direction * throwForce, ForceMode::Impulse);
        thrown.emplace_back(piece);
    }
    return thrown;
}

}  // namespace sky
