/*
 * Collects world-space triangles in flat arrays for the bake. Every shape ends up in AddTriangle,
 * which filters bad input and appends vertices, indices and the walkable flag together, so the
 * arrays stay in step. Boxes and solids also record which run of triangles is theirs, so the bake
 * can fill them.
 */
#include "engine/nav/NavMeshGeometry.h"

#include <array>
#include <cmath>


namespace sky {
namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// Vertices are not shared between triangles; each call appends a new one and returns its index, so
// the first gives 3 / 3 - 1 = 0.
int NavMeshGeometry::AddVertex(const Vector3& v) {
    vertices_.push_back(v.x);
    vertices_.push_back(v.y);
    vertices_.push_back(v.z);
    return static_cast<int>(vertices_.size() / 3) - 1;
}

void NavMeshGeometry::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, bool walkable) {
    if (!Finite(a) || !Finite(b) || !Finite(c)) return;
    // The cross product's length is twice the area, so this drops triangles under about 5e-7
    // square units, whose normal would be unreliable.
    if (Vector3::Cross(b - a, c - a).sqrMagnitude() < 1e-12f) return;
    indices_.push_back(AddVertex(a));
    indices_.push_back(AddVertex(b));
    indices_.push_back(AddVertex(c));
    walkable_.push_back(walkable ? 1 : 0);
}

void NavMeshGeometry::AddOutward(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& inside,
                                 bool walkable) {
    const Vector3 n = Vector3::Cross(b - a, c - a);
    const Vector3 centroid = (a + b + c) / 3.0f;
    // Swapping b and c reverses the normal. Testing against an inside point makes this work for
    // mirrored transforms too.
    if (Vector3::Dot(n, centroid - inside) < 0) AddTriangle(a, c, b, walkable);
    else AddTriangle(a, b, c, walkable);
}

void NavMeshGeometry::AddBox(const Matrix4x4& localToWorld, const Vector3& center, const Vector3& size, bool walkable) {
    const Vector3 h = size * 0.5f;
    std::array<Vector3, 8> p;
    for (int i = 0; i < 8; ++i) {
        const Vector3 local(center.x + ((i & 1) ? h.x : -h.x), center.y + ((i & 2) ? h.y : -h.y),
                            center.z + ((i & 4) ? h.z : -h.z));
        p[i] = localToWorld.MultiplyPoint3x4(local);
    }
    const Vector3 inside = localToWorld.MultiplyPoint3x4(center);
    const int first = triangleCount();
    // Corner index bits: 1 = +x, 2 = +y, 4 = +z.
    static constexpr int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                        {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& f : faces) {
        AddOutward(p[f[0]], p[f[1]], p[f[2]], inside, walkable);
        AddOutward(p[f[0]], p[f[2]], p[f[3]], inside, walkable);
    }
    // The count is taken from what was really added, since AddTriangle may drop faces; an empty
    // range is not recorded.
    if (triangleCount() > first) solids_.push_back({first, triangleCount() - first});
}

void NavMeshGeometry::AddSolid(std::span<const Vector3> vertices, std::span<const int> indices, bool walkable) {
    const int first = triangleCount();
    // Unlike AddBox, the winding is taken as given, so faces must already point outward: the bake
    // skips a solid's downward faces and tests slope on upward ones.
    AddMesh(Matrix4x4::identity(), vertices, indices, walkable);
    if (triangleCount() > first) solids_.push_back({first, triangleCount() - first});
}

void NavMeshGeometry::AddMesh(const Matrix4x4& localToWorld, std::span<const Vector3> vertices,
                              std::span<const int> indices, bool walkable) {
    const int n = static_cast<int>(vertices.size());
    // Leftover indices that do not make a full triangle are ignored.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int ia = indices[i], ib = indices[i + 1], ic = indices[i + 2];
        if (ia < 0 || ib < 0 || ic < 0 || ia >= n || ib >= n || ic >= n) continue;
        AddTriangle(localToWorld.MultiplyPoint3x4(vertices[ia]), localToWorld.MultiplyPoint3x4(vertices[ib]),
                    localToWorld.MultiplyPoint3x4(vertices[ic]), walkable);
    }
}

void NavMeshGeometry::Clear() {
    vertices_.clear();
    indices_.clear();
    walkable_.clear();
    solids_.clear();
}

Bounds NavMeshGeometry::bounds() const {
    Bounds b;
    // Without vertices the default Bounds is returned, so check empty() before relying on it.
    if (vertices_.empty()) return b;
    Vector3 lo(vertices_[0], vertices_[1], vertices_[2]), hi = lo;
    for (std::size_t i = 0; i < vertices_.size(); i += 3) {
        const Vector3 p(vertices_[i], vertices_[i + 1], vertices_[i + 2]);
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    b.SetMinMax(lo, hi);
    return b;
}

}  // namespace sky
