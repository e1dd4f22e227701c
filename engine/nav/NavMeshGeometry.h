#pragma once
// World-space triangle soup that a navigation mesh is baked from. Each
// triangle is walkable (its upward faces, within the slope limit) or only
// blocks. Boxes are added with outward faces; triangles keep their winding:
// a face is up when Cross(b - a, c - a) points up (clockwise seen from
// above, the winding collider triangles come with).
//
// Solids (boxes and other closed convex shapes) are filled in by the bake:
// only their outside is surface, so no mesh appears inside a building or
// on the floor it stands on. Plain triangles are surface only.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace sky {

class NavMeshGeometry {
public:
    // Degenerate and non-finite triangles are dropped.
    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, bool walkable = true);
    // Solid box of `size` centred at `center`, in the space of `localToWorld`.
    void AddBox(const Matrix4x4& localToWorld, const Vector3& center, const Vector3& size, bool walkable = true);
    // Closed convex shape as world-space triangles with outward faces.
    void AddSolid(std::span<const Vector3> vertices, std::span<const int> indices, bool walkable = true);
    // Indexed triangles in the space of `localToWorld`; indices out of range
    // drop their triangle.
    void AddMesh(const Matrix4x4& localToWorld, std::span<const Vector3> vertices, std::span<const int> indices,
                 bool walkable = true);

    void Clear();
    bool empty() const { return walkable_.empty(); }
    int triangleCount() const { return static_cast<int>(walkable_.size()); }
    int vertexCount() const { return static_cast<int>(vertices_.size() / 3); }
    // Flat x, y, z triples and three indices per triangle (the layout Recast reads).
    const std::vector<float>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    const std::vector<std::uint8_t>& walkable() const { return walkable_; }
    Bounds bounds() const;
    // Triangle ranges [first, first + count) of the solids.
    struct Range {
        int first;
        int count;
    };
    const std::vector<Range>& solids() const { return solids_; }

private:
    int AddVertex(const Vector3& v);
    // Adds a face of a convex shape, turned to face away from `inside`.
    void AddOutward(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& inside, bool walkable);

    std::vector<float> vertices_;
    std::vector<int> indices_;
    std::vector<std::uint8_t> walkable_;
    std::vector<Range> solids_;
};

}  // namespace sky
