#pragma once
// The root of a breakable structure: collects the parts under it when it
// starts and, the first time one part is loosened, throws all the others
// with the explosion's force at radius x explosionRadiusMultiplier.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector3.h"

namespace sky {

class ExplodableProps;

class ExplodablePropsHolder : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<ExplodablePropsHolder>& t);

    float explosionRadiusMultiplier = 5.0f;

    // Once: every part gets Push(force, position, radius x multiplier, 0, 3, none).
    virtual void Destruct(float explosionForce, const Vector3& explosionPosition, float explosionRadius);

    const std::vector<Ref<ExplodableProps>>& Parts() const { return parts; }
    bool IsDestructed() const { return destructed; }

protected:
    void Start() override;

    std::vector<Ref<ExplodableProps>> parts;
    bool destructed = false;
};

}  // namespace sky
