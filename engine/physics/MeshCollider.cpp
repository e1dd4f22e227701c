/*
 * Stores a triangle mesh, checks its indices, and describes it to the physics code as a shape that
 * points into the stored arrays.
 */
#include "engine/physics/MeshCollider.h"

#include <string>

namespace sky {

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    ShapeChanged();
}

std::string MeshCollider::Validate() const {
    if (triangles_.empty()) return "the mesh has no triangles";
    if (triangles_.size() % 3 != 0)
        return "the mesh has " + std::to_string(triangles_.size()) + " indices, not a multiple of 3";
    // Valid indices run from 0 to the vertex count less one: with 4 vertices, 3 passes and 4 is
    // reported.
    for (std::size_t i = 0; i < triangles_.size(); ++i)
        if (triangles_[i] < 0 || static_cast<std::size_t>(triangles_[i]) >= vertices_.size())
            return "triangle index " + std::to_string(i) + " (" + std::to_string(triangles_[i]) +
                   ") is outside the " + std::to_string(vertices_.size()) + " vertices";
    return {};
}

ColliderShape MeshCollider::LocalShape(const Vector3& scale) const {
    ColliderShape s;
    s.type = ColliderShape::Type::Mesh;
    s.meshScale = scale;
    // The shape borrows both arrays, so it must not outlive this collider, and a later SetMesh
    // changes what it points to.
    s.meshVertices = &vertices_;
    s.meshTriangles = &triangles_;
    return s;
}

void MeshCollider::Describe(TypeBuilder<MeshCollider>& t) {
    t.Base<Collider>();
    t.Field("vertices", &MeshCollider::vertices_);
    t.Field("triangles", &MeshCollider::triangles_);
}

}  // namespace sky
