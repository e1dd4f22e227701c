#pragma once
// Mesh asset: vertex arrays and a triangle index list. Front faces wind
// clockwise seen from the side the normal points to (the left-handed
// convention). The GL backend uploads a mesh on first draw and again when
// version() grows.
//
// Primitives (shared instances, one per type; copy before editing):
//   Cube 1x1x1, Sphere diameter 1, Capsule height 2 / radius 0.5 along Y,
//   Cylinder height 2 / radius 0.5 along Y, Plane 10x10 in XZ facing +Y,
//   Quad 1x1 in XY facing -Z; all centred on the origin.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EnumTable.h"
#include "engine/core/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace sky {

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

class Mesh : public Object {
public:
    Mesh();
    // A copy of another mesh's arrays.
    Mesh(const Mesh& source);

    static const std::shared_ptr<Mesh>& Primitive(PrimitiveType type);

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<int>& triangles() const { return triangles_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    // Setting vertices keeps the other arrays; arrays whose length then
    // differs from the vertex count are ignored when drawing (normals are
    // recomputed, uvs read as 0, colours as white).
    void SetVertices(std::vector<Vector3> v);
    void SetNormals(std::vector<Vector3> n);
    void SetUV(std::vector<Vector2> uv);
    void SetColors(std::vector<Color> c);
    // Indices outside the vertex range, or a count not divisible by 3, log
    // an error and leave the triangles unchanged (returns false).
    bool SetTriangles(std::vector<int> triangles);
    void Clear();

    void RecalculateNormals();
    // The normals drawing uses: the mesh's own when there is one per vertex,
    // else smooth ones from the faces.
    std::vector<Vector3> DrawnNormals() const;
    // Per vertex, the unit sum of the distinct drawn normals of every vertex
    // at the same position, so a hull pushed out along them stays closed at
    // hard edges (the own normal where they cancel out).
    std::vector<Vector3> WeldedNormals() const;
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }

    std::uint32_t version() const { return version_; }

private:
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<int> triangles_;
    Bounds bounds_;
    std::uint32_t version_ = 1;
};

template <>
struct EnumTraits<PrimitiveType> {
    static constexpr EnumMember<PrimitiveType> members[] = {
        {PrimitiveType::Sphere, "Sphere"}, {PrimitiveType::Capsule, "Capsule"},
        {PrimitiveType::Cylinder, "Cylinder"}, {PrimitiveType::Cube, "Cube"},
        {PrimitiveType::Plane, "Plane"}, {PrimitiveType::Quad, "Quad"}};
};

}  // namespace sky
