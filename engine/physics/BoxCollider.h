#pragma once
// Box collider: a box of `size` centred at `center` in the object's local space.
#include "engine/core/MathCodecs.h"
#include "engine/physics/Collider.h"

namespace sky {

class BoxCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c);
    Vector3 size() const { return size_; }
    void SetSize(const Vector3& s);

    static void Describe(TypeBuilder<BoxCollider>& t);

protected:
    ColliderShape LocalShape(const Vector3& scale) const override;

private:
    Vector3 center_ = Vector3::zero();
    Vector3 size_ = Vector3::one();
};

}  // namespace sky
