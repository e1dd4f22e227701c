#pragma once
// A sphere volume with caps of equal height cut off at its top and bottom.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "framework/ISphere.h"

namespace sky {

class SphereCapComponent : public MonoBehaviour, public ISphere {
public:
    static void Describe(TypeBuilder<SphereCapComponent>& t);

    Vector3 Center() const override { return center; }
    void SetCenter(const Vector3& value) { center = value; }
    float Radius() const override { return radius; }
    void SetRadius(float value) { radius = value; }
    float IgnoreUpDownCapHeight() const { return ignoreUpDownCapHeight; }
    void SetIgnoreUpDownCapHeight(float value) { ignoreUpDownCapHeight = value; }
    Matrix4x4 LocalToWorldMatrix() const override;

    // Outside when the local height differs from the centre's by more than
    // radius - cap height; otherwise the shared sphere test.
    bool ContainsWorldPoint(const Vector3& value) const override;
    // A sphere at the object's world position with `radius` (the centre offset
    // is not used) meets the other when the centres are nearer than the radii's sum.
    bool IsIntersection(const ISphere& sphere) const;

protected:
    Vector3 center = Vector3::zero();
    float radius = 0.0f;
    float ignoreUpDownCapHeight = 0.0f;
};

}  // namespace sky
