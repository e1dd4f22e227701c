#pragma once
// Capsule collider along a local axis (`direction` 0 = X, 1 = Y, 2 = Z).
// `height` is the total height, caps included; a height below 2 * radius is
// a sphere. The axis scale stretches the height, the larger of the other two
// scales the radius.
#include "engine/core/MathCodecs.h"
#include "engine/physics/Collider.h"

namespace sky {

class CapsuleCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c);
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    int direction() const { return direction_; }
    void SetDirection(int axis);  // clamped to 0..2

    static void Describe(TypeBuilder<CapsuleCollider>& t);

protected:
    ColliderShape LocalShape(const Vector3& scale) const override;
    void OnAfterLoad() override;

private:
    Vector3 center_ = Vector3::zero();
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace sky
