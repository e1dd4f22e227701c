#pragma once
// Sphere collider. With a non-uniform scale the largest axis scales the radius.
#include "engine/core/MathCodecs.h"
#include "engine/physics/Collider.h"

namespace sky {

class SphereCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c);
    float radius() const { return radius_; }
    void SetRadius(float r);

    static void Describe(TypeBuilder<SphereCollider>& t);

protected:
    ColliderShape LocalShape(const Vector3& scale) const override;

private:
    Vector3 center_ = Vector3::zero();
    float radius_ = 0.5f;
};

}  // namespace sky
