#pragma once
// A box volume in its object's local space: containment, top and bottom
// halves, sphere intersection and random points.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Bounds.h"
#include "framework/IBox.h"
#include "framework/Sphere.h"

namespace sky {

class SpatialBounds : public MonoBehaviour, public IBox {
public:
    static void Describe(TypeBuilder<SpatialBounds>& t);

    Vector3 Size() const override { return size; }
    void SetSize(const Vector3& value) { size = value; }
    Vector3 Center() const override { return center; }
    void SetCenter(const Vector3& value) { center = value; }
    // The object's world rotation.
    Quaternion Rotation() const override;
    Matrix4x4 LocalToWorldMatrix() const override;
    // The box in local space.
    Bounds Value() const { return Bounds(center, size); }

    // Inside center +- size / 2 on every local axis, faces included.
    bool ContainsWorldPoint(const Vector3& value) const override;
    // Inside, and above / below the centre's height (local).
    bool PointOnTopOfBound(const Vector3& value) const;
    bool PointOnBottomOfBound(const Vector3& value) const;
    // The sphere's centre, taken into local space, is nearer than its radius
    // to the box (the radius is compared with unscaled local distances).
    bool IsIntersection(const Sphere& sphere) const;
    Vector3 GetPosition() const;
    // Per axis x, y, z: center + Random[-size, size] / 2; plus the object's
    // world position when hasPosition (rotation and scale are not applied).
    Vector3 GetRandomPoint(bool hasPosition) const;
    // Local point: per flagged axis center + Random[-size, size] / 2, else center.
    Vector3 GetRandomPoint(bool randomX, bool randomY, bool randomZ) const;

protected:
    Vector3 size = Vector3::one();
    Vector3 center = Vector3::zero();

private:
    Vector3 LocalPoint(const Vector3& world) const;
};

}  // namespace sky
