/*
 * Generates the built-in primitive shapes and holds mesh data, keeping triangle indices within the
 * vertex array. Each shape function fills a Builder with vertices and triangles, and Build passes
 * the arrays through the public Mesh setters. Changes to the data raise version_. Normals may be
 * missing or differ in number from the vertices; DrawnNormals then derives them from the faces,
 * and WeldedNormals starts from that result.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "engine/core/EnumTable.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"

namespace sky {

namespace {

// Scratch arrays for one shape. v, n and uv grow together in Add, so one index addresses all
// three; t holds three indices per triangle.
struct Builder {
    std::vector<Vector3> v;
    std::vector<Vector3> n;
    std::vector<Vector2> uv;
    std::vector<int> t;

    // Returns the new vertex's index for use in Tri and QuadFace. The normal is normalised here,
    // so callers may pass any length.
    int Add(const Vector3& p, const Vector3& normal, const Vector2& tex) {
        v.push_back(p);
        n.push_back(normal.normalized());
        uv.push_back(tex);
        return static_cast<int>(v.size()) - 1;
    }
    // Adds a triangle wound clockwise as seen from the side its vertex
    // normals point to, whatever order the corners come in.
    void Tri(int a, int b, int c) {
        const Vector3 face = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
        const Vector3 normal = n[a] + n[b] + n[c];
        // The cross product points to one side of the face and the summed vertex normals to the
        // outside. If they disagree, swapping two corners flips the winding, so the shape
        // functions need not track corner order. Normals must be set before this runs.
        if (Vector3::Dot(face, normal) < 0.0f) std::swap(b, c);
        t.insert(t.end(), {a, b, c});
    }
    void QuadFace(int a, int b, int c, int d) {  // corners in ring order
        Tri(a, b, c);
        Tri(a, c, d);
    }
    // Grid of (cols + 1) x (rows + 1) vertices from a surface function.
    template <class F>
    void Grid(int cols, int rows, F&& surface) {
        // Offset of this grid's first vertex, so a grid can follow other geometry in the same
        // builder.
        const int base = static_cast<int>(v.size());
        // Both loops include the end value. On a closed shape the last column repeats the first
        // column's positions but has u = 1 instead of 0, which keeps the texture from running
        // backwards across the seam.
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= cols; ++c) {
                const float u = static_cast<float>(c) / cols, w = static_cast<float>(r) / rows;
                Vector3 p, normal;
                surface(u, w, p, normal);
                Add(p, normal, {u, w});
            }
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                // Corners in ring order. With 20 columns a row has 21 vertices, so the first cell
                // uses 0, 1, 22 and 21.
                const int i0 = base + r * (cols + 1) + c;
                const int i1 = i0 + 1, i2 = i0 + cols + 2, i3 = i0 + cols + 1;
                // Skip degenerate triangles at the poles.
                if ((v[i0] - v[i1]).sqrMagnitude() > 1e-12f) Tri(i0, i1, i2);
                // The two edges are tested separately: at a sphere's bottom row i0 and i1 coincide
                // and just this triangle remains, while at the top row i2 and i3 coincide and just
                // the other one does.
                if ((v[i2] - v[i3]).sqrMagnitude() > 1e-12f) Tri(i0, i2, i3);
            }
    }
    // A flat cap as a fan around a centre vertex. The rim has segments + 1 vertices, the last on
    // top of the first, so first + s + 1 needs no wrap-around.
    void Disc(float y, float radius, int segments, bool up) {
        const Vector3 normal = up ? Vector3::up() : Vector3::down();
        const int centre = Add({0, y, 0}, normal, {0.5f, 0.5f});
        const int first = static_cast<int>(v.size());
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * Mathf::PI * s / segments;
            Add({std::cos(a) * radius, y, std::sin(a) * radius}, normal,
                {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (int s = 0; s < segments; ++s) Tri(centre, first + s, first + s + 1);
    }
    std::shared_ptr<Mesh> Build(const char* name) {
        auto m = std::make_shared<Mesh>();
        m->SetName(name);
        // Vertices must go in before triangles, because SetTriangles checks each index against the
        // vertices already stored. The arrays are moved out, so a builder is good for one Build.
        m->SetVertices(std::move(v));
        m->SetNormals(std::move(n));
        m->SetUV(std::move(uv));
        m->SetTriangles(std::move(t));
        return m;
    }
};

// Each face gets its own four vertices, 24 in all, so normals stay flat and edges look sharp.
std::shared_ptr<Mesh> MakeCube() {
    Builder b;
    const Vector3 dirs[6] = {Vector3::right(), Vector3::left(), Vector3::up(),
                             Vector3::down(), Vector3::forward(), Vector3::back()};
    for (const Vector3& n : dirs) {
        // Two axes spanning the face.
        const Vector3 a = std::fabs(n.y) > 0.5f ? Vector3::right() : Vector3::up();
        const Vector3 c = Vector3::Cross(n, a);
        const Vector3 o = n * 0.5f;
        const int i0 = b.Add(o - a * 0.5f - c * 0.5f, n, {0, 0});
        const int i1 = b.Add(o + a * 0.5f - c * 0.5f, n, {1, 0});
        const int i2 = b.Add(o + a * 0.5f + c * 0.5f, n, {1, 1});
        const int i3 = b.Add(o - a * 0.5f + c * 0.5f, n, {0, 1});
        b.QuadFace(i0, i1, i2, i3);
    }
    return b.Build("Cube");
}

std::shared_ptr<Mesh> MakeSphere() {
    Builder b;
    b.Grid(20, 12, [](float u, float w, Vector3& p, Vector3& n) {
        // theta goes once round the y axis and phi climbs from -90 to 90 degrees. At u = 0.25, w =
        // 0.5 the normal is (0, 0, 1) and the point (0, 0, 0.5), giving a radius of 0.5.
        const float theta = u * 2.0f * Mathf::PI, phi = (w - 0.5f) * Mathf::PI;
        n = {std::cos(phi) * std::cos(theta), std::sin(phi), std::cos(phi) * std::sin(theta)};
        p = n * 0.5f;
    });
    return b.Build("Sphere");
}

std::shared_ptr<Mesh> MakeCylinder() {
    Builder b;
    b.Grid(20, 1, [](float u, float w, Vector3& p, Vector3& n) {
        const float theta = u * 2.0f * Mathf::PI;
        n = {std::cos(theta), 0, std::sin(theta)};
        // Runs from y = -1 to y = 1, so the cylinder is 2 high and 1 wide. The caps add their own
        // rim vertices because their normals differ from the side's.
        p = {n.x * 0.5f, -1.0f + 2.0f * w, n.z * 0.5f};
    });
    b.Disc(1.0f, 0.5f, 20, true);
    b.Disc(-1.0f, 0.5f, 20, false);
    return b.Build("Cylinder");
}

std::shared_ptr<Mesh> MakeCapsule() {
    Builder b;
    // Rows: lower hemisphere (5), the straight part (1), upper hemisphere (5).
    const int hemi = 5;
    const int rows = hemi * 2 + 1;
    b.Grid(20, rows, [&](float u, float w, Vector3& p, Vector3& n) {
        const float theta = u * 2.0f * Mathf::PI;
        // Recovers the row number from the fraction w; rounding is needed because w * rows may
        // land just below a whole number.
        const int r = static_cast<int>(std::lround(w * rows));
        float phi, centreY;
        // Rows 5 and 6 both have phi = 0 but are centred at y = -0.5 and 0.5, so the strip between
        // them is the straight part. The whole capsule spans y = -1 to 1.
        if (r <= hemi) {
            phi = -Mathf::PI * 0.5f + (Mathf::PI * 0.5f) * r / hemi;
            centreY = -0.5f;
        } else {
            phi = (Mathf::PI * 0.5f) * (r - hemi - 1) / hemi;
            centreY = 0.5f;
        }
        n = {std::cos(phi) * std::cos(theta), std::sin(phi), std::cos(phi) * std::sin(theta)};
        p = {n.x * 0.5f, centreY + n.y * 0.5f, n.z * 0.5f};
    });
    return b.Build("Capsule");
}

std::shared_ptr<Mesh> MakePlane() {
    Builder b;
    b.Grid(10, 10, [](float u, float w, Vector3& p, Vector3& n) {
        // Ten by ten cells of one unit each, from -5 to 5 in x and z.
        p = {(u - 0.5f) * 10.0f, 0.0f, (w - 0.5f) * 10.0f};
        n = Vector3::up();
    });
    return b.Build("Plane");
}

std::shared_ptr<Mesh> MakeQuad() {
    Builder b;
    const Vector3 n = Vector3::back();
    const int i0 = b.Add({-0.5f, -0.5f, 0}, n, {0, 0});
    const int i1 = b.Add({0.5f, -0.5f, 0}, n, {1, 0});
    const int i2 = b.Add({0.5f, 0.5f, 0}, n, {1, 1});
    const int i3 = b.Add({-0.5f, 0.5f, 0}, n, {0, 1});
    b.QuadFace(i0, i1, i2, i3);
    return b.Build("Quad");
}

}  // namespace

Mesh::Mesh() { SetName("Mesh"); }

// The new mesh owns separate copies of the arrays. version_ is not carried over, so versions of a
// copy and its source are not comparable.
Mesh::Mesh(const Mesh& source)
    : Object(),
      vertices_(source.vertices_),
      normals_(source.normals_),
      uv_(source.uv_),
      colors_(source.colors_),
      triangles_(source.triangles_),
      bounds_(source.bounds_) {
    SetName(source.name());
}

const std::shared_ptr<Mesh>& Mesh::Primitive(PrimitiveType type) {
    // The order must match the numbering of PrimitiveType, which is the index below. All six are
    // built on the first call and shared afterwards, so an edit to one reaches all its users.
    static const std::array<std::shared_ptr<Mesh>, 6> meshes = {MakeSphere(), MakeCapsule(), MakeCylinder(),
                                                                MakeCube(), MakePlane(), MakeQuad()};
    const auto i = static_cast<std::size_t>(type);
    // A negative type becomes a huge unsigned index, so this one test catches both ends and falls
    // back to the cube.
    return meshes[i < meshes.size() ? i : static_cast<std::size_t>(PrimitiveType::Cube)];
}

// A single index past the new end clears the whole triangle list: shrinking from 24 vertices to 4
// with index 23 in use leaves no triangles. Normals, UVs and colours are not resized, so set them
// again when the count changes.
void Mesh::SetVertices(std::vector<Vector3> v) {
    vertices_ = std::move(v);
    // Triangles that no longer fit the vertex array are dropped.
    for (int i : triangles_)
        if (i >= static_cast<int>(vertices_.size())) {
            triangles_.clear();
            break;
        }
    RecalculateBounds();
    ++version_;
}

void Mesh::SetNormals(std::vector<Vector3> n) { normals_ = std::move(n); ++version_; }
void Mesh::SetUV(std::vector<Vector2> uv) { uv_ = std::move(uv); ++version_; }
void Mesh::SetColors(std::vector<Color> c) { colors_ = std::move(c); ++version_; }

// All checks come before the move, so a rejected list leaves the old triangles and version_ in
// place. An empty list passes and removes all triangles.
bool Mesh::SetTriangles(std::vector<int> triangles) {
    if (triangles.size() % 3 != 0) {
        Log::Error("Mesh {}: {} triangle indices is not a multiple of 3", name(), triangles.size());
        return false;
    }
    for (int i : triangles)
        if (i < 0 || i >= static_cast<int>(vertices_.size())) {
            Log::Error("Mesh {}: triangle index {} outside the {} vertices", name(), i, vertices_.size());
            return false;
        }
    triangles_ = std::move(triangles);
    ++version_;
    return true;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    triangles_.clear();
    bounds_ = Bounds();
    ++version_;
}

namespace {
// Sums the face normals at each vertex without normalising them first. A cross product's length is
// twice the triangle's area, so larger triangles weigh more. Vertices that share a position but
// not an index are not merged.
std::vector<Vector3> FaceNormals(const std::vector<Vector3>& vertices, const std::vector<int>& triangles) {
    std::vector<Vector3> n(vertices.size(), Vector3::zero());
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        const Vector3 face = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        n[a] += face;
        n[b] += face;
        n[c] += face;
    }
    for (auto& x : n) x = x.normalized();
    return n;
}
}  // namespace

void Mesh::RecalculateNormals() {
    normals_ = FaceNormals(vertices_, triangles_);
    ++version_;
}

// Computes a fallback without storing it, so the mesh and version_ stay unchanged; call
// RecalculateNormals to keep the result.
std::vector<Vector3> Mesh::DrawnNormals() const {
    return normals_.size() == vertices_.size() ? normals_ : FaceNormals(vertices_, triangles_);
}

// Gives all vertices at one position the same normal, closing the splits that hard edges and
// texture seams leave. At a cube corner, three face normals combine to about (0.577, 0.577,
// 0.577), signed by the corner. The result keeps vertex order and is not stored.
std::vector<Vector3> Mesh::WeldedNormals() const {
    const std::vector<Vector3> normals = DrawnNormals();
    // Positions within 0.1 mm are one point (seams of generated meshes differ by rounding).
    struct Key {
        std::int64_t x, y, z;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<std::int64_t>()(k.x) ^ (std::hash<std::int64_t>()(k.y) * 31u) ^
                   (std::hash<std::int64_t>()(k.z) * 961u);
        }
    };
    auto keyOf = [](const Vector3& p) {
        // Scaling by 10000 and rounding turns a position into whole-number cells: x = 0.50001 and
        // x = 0.5 both give 5000.
        return Key{std::llround(p.x * 1e4), std::llround(p.y * 1e4), std::llround(p.z * 1e4)};
    };
    std::unordered_map<Key, std::vector<std::size_t>, KeyHash> points;
    for (std::size_t i = 0; i < vertices_.size(); ++i) points[keyOf(vertices_[i])].push_back(i);
    std::vector<Vector3> out(vertices_.size());
    std::vector<Vector3> distinct;
    for (const auto& [key, ids] : points) {
        // Each direction counts once, however many vertices share it.
        distinct.clear();
        for (std::size_t i : ids) {
            const Vector3& n = normals[i];
            bool seen = false;
            // For unit normals, a dot product above 0.9999 means less than about 0.8 degrees
            // apart.
            for (const Vector3& d : distinct) seen = seen || Vector3::Dot(d, n) > 0.9999f;
            if (!seen) distinct.push_back(n);
        }
        Vector3 sum = Vector3::zero();
        for (const Vector3& d : distinct) sum += d;
        // Opposite normals, as on the two sides of a thin sheet, cancel to almost zero and have no
        // usable direction, so each vertex then keeps its own.
        for (std::size_t i : ids) out[i] = sum.sqrMagnitude() > 1e-6f ? sum.normalized() : normals[i];
    }
    return out;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from the first vertex instead of zero keeps the origin out of the box when the mesh
    // lies away from it.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const auto& p : vertices_) {
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    bounds_.SetMinMax(lo, hi);
}

}  // namespace sky
