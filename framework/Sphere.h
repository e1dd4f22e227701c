#pragma once
// A sphere in world space (centre and radius).
#include "framework/ISphere.h"

namespace sky {

class Sphere : public ISphere {
public:
    Sphere() = default;
    Sphere(const Vector3& position, float radius) : center_(position), radius_(radius) {}

    Vector3 Center() const override { return center_; }
    float Radius() const override { return radius_; }
    Matrix4x4 LocalToWorldMatrix() const override { return Matrix4x4::identity(); }
    // True distance from the centre below the radius.
    bool ContainsWorldPoint(const Vector3& value) const override;

private:
    Vector3 center_;
    float radius_ = 0.0f;
};

}  // namespace sky
