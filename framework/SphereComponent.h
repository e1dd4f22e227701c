#pragma once
// A sphere volume on a scene object (centre in local space).
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "framework/ISphere.h"

namespace sky {

class SphereComponent : public MonoBehaviour, public ISphere {
public:
    static void Describe(TypeBuilder<SphereComponent>& t);

    Vector3 Center() const override { return center; }
    float Radius() const override { return radius; }
    Matrix4x4 LocalToWorldMatrix() const override;
    // The shared sphere test (a cube of edge 2 |radius| around the centre).
    bool ContainsWorldPoint(const Vector3& value) const override;

protected:
    Vector3 center = Vector3::zero();
    float radius = 0.0f;
};

}  // namespace sky
