#pragma once
// Throws one pooled piece of each debris template from a point, each with
// an impulse of up to throwForce in a random direction.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/PrefabTemplate.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "world/DestroyedPart.h"

namespace sky {

class DestroyedPartsThrower : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<DestroyedPartsThrower>& t);

    std::vector<PrefabTemplate<DestroyedPart>> destroyedParts;
    float throwForce = 10.0f;

    // The pieces thrown, in template order.
    virtual std::vector<Ref<DestroyedPart>> ThrowParts(const Vector3& position);
};

}  // namespace sky
