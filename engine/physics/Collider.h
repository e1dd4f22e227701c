#pragma once
// Collider: the shape of an object for the physics world. Solid colliders
// under a Rigidbody (on its object or a descendant) form that body's shape;
// other solid colliders are static (moving the transform moves them).
// Triggers report overlaps instead of colliding. `enabled` and `isTrigger`
// may change at any time; the shape follows the transform's scale.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Bounds.h"
#include "engine/physics/ColliderShape.h"

namespace sky {

class PhysicsSystem;
class Rigidbody;
namespace detail {
struct ColliderSim;
}

class Collider : public Behaviour {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);

    // The enabled Rigidbody on this object or its nearest ancestor that has
    // one; null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World axis-aligned bounds of the shape.
    Bounds bounds() const;
    // Nearest point of the collider to `position`; `position` itself when it
    // lies inside (box, sphere, capsule).
    Vector3 ClosestPoint(const Vector3& position) const;

    // The shape in world space, and as it would be with the transform at a given pose.
    ColliderShape GetWorldShape() const;
    ColliderShape GetShapeAt(const Vector3& position, const Quaternion& rotation) const;
    // Appends the world-space surface triangles (see ColliderShape::AppendTriangles).
    void GetWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const;

    // Part of its world's simulation (enabled, on an active object).
    bool isSimulated() const { return sim_ != nullptr; }

    static void Describe(TypeBuilder<Collider>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnAfterLoad() override;

    // The shape in the transform's frame: `center` is the offset from the
    // transform's position and `rotation` relative to its rotation; sizes
    // already multiplied by `scale` (the transform's lossy scale).
    virtual ColliderShape LocalShape(const Vector3& scale) const = 0;
    // Upright shapes (the character capsule) ignore the transform's rotation.
    virtual bool followsRotation() const { return true; }
    // A shape field changed: the simulation rebuilds the shape before its next step or query.
    void ShapeChanged();

private:
    friend class PhysicsSystem;
    friend class CharacterController;

    bool isTrigger_ = false;
    PhysicsSystem* system_ = nullptr;
    std::unique_ptr<detail::ColliderSim> sim_;
};

}  // namespace sky
