#pragma once
// World-space geometry of one collider, as the simulation sees it (transform
// pose and scale applied). Tools that bake from colliders (navigation) read it
// through Collider::GetWorldShape / GetWorldTriangles.
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace sky {

struct ColliderShape {
    enum class Type { Box, Sphere, Capsule, Mesh };

    Type type = Type::Box;
    Vector3 center;                          // world centre (mesh: the origin of its vertices)
    Quaternion rotation;                     // world rotation of the shape's frame
    Vector3 halfExtents;                     // Box
    float radius = 0;                        // Sphere, Capsule
    float height = 0;                        // Capsule: total height, caps included
    int axis = 1;                            // Capsule: 0 X, 1 Y, 2 Z of the shape's frame
    Vector3 meshScale = Vector3::one();      // Mesh: vertex = center + rotation * (meshScale * v)
    const std::vector<Vector3>* meshVertices = nullptr;
    const std::vector<int>* meshTriangles = nullptr;

    // Half length of a capsule's inner segment (0 when it is a sphere).
    float capsuleHalfSegment() const;
    Vector3 capsuleAxis() const;  // world unit vector

    // Axis-aligned world box around the shape.
    Bounds bounds() const;
    // Nearest point of the shape to `point`; the point itself when it lies
    // inside a box, sphere or capsule. For a mesh, the nearest surface point.
    Vector3 ClosestPoint(const Vector3& point) const;
    // Appends a triangulated surface: world positions, three indices per
    // triangle into `vertices`, wound so that Cross(b - a, c - a) points out
    // of the shape (mesh triangles are passed through as authored, less any
    // with an index out of range).
    void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const;
    float volume() const;
};

}  // namespace sky
