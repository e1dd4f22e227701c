/*
 * Does the geometry for box, sphere, capsule and mesh shapes: bounds, closest point, surface
 * triangles and volume, each chosen by a switch on the shape's type. Results are in the space of
 * the shape's centre and rotation, with box, sphere and capsule sizes taken as already scaled.
 * Mesh vertices are the exception and are scaled on every read through MeshVertex. Capsules are
 * treated as a line segment with a radius, so capsuleHalfSegment and capsuleAxis feed all their
 * calculations.
 */
#include "engine/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace sky {
namespace {

Vector3 MeshVertex(const ColliderShape& s, const Vector3& v) {
    // Scale comes first, along the mesh's own axes, then rotation, then the offset.
    return s.center + s.rotation * Vector3::Scale(s.meshScale, v);
}

Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 ab = b - a;
    const float len2 = ab.sqrMagnitude();
    // A segment of no length would divide by zero, so its single point is the answer.
    if (len2 <= 0) return a;
    // From a = (0, 0, 0) to b = (4, 0, 0), the point (6, 1, 0) gives 24 / 16 = 1.5, clamped to 1,
    // which is b.
    const float t = Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2);
    return a + ab * t;
}

// Closest point on triangle abc to p (Ericson, Real-Time Collision Detection 5.1.5).
Vector3 ClosestOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
    const Vector3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    // The tests run corner, corner, edge, corner, edge, edge, and then the interior. Each return
    // rules out a region, so the final formula is reached only for points above or below the face.
    if (d1 <= 0 && d2 <= 0) return a;
    const Vector3 bp = p - b;
    const float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    // Nearest to edge ab. With a at the origin, b = (4, 0, 0), c = (0, 4, 0) and p = (1, -2, 0),
    // d1 is 4 and d3 is -12, so the fraction is 4 / 16 and the result (1, 0, 0).
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const Vector3 cp = p - c;
    const float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // va, vb and vc are weights for the three corners. For the same triangle and p = (1, 1, 3)
    // they are 128, 64 and 64, so ab and ac each count a quarter and the result is (1, 1, 0).
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// Unit sphere points: rings from +axis to -axis; a capsule splits the rings
// of its two halves apart along the axis.
void AppendRoundShape(const ColliderShape& s, float halfSegment, std::vector<Vector3>& verts, std::vector<int>& idx) {
    constexpr int kRings = 8;  // even, so the equator is a ring
    constexpr int kSegments = 12;
    // The lists may already hold other shapes, so new indices start from the current vertex count.
    const int base = static_cast<int>(verts.size());
    // Shape frame: the round axis is local Y; map it to the capsule axis.
    Quaternion frame = s.rotation;
    // Turning by -90 degrees about Z takes local Y to X; the next line's 90 degrees about X takes
    // Y to Z.
    if (s.type == ColliderShape::Type::Capsule && s.axis == 0) frame = s.rotation * Quaternion::AngleAxis(-90, Vector3::forward());
    if (s.type == ColliderShape::Type::Capsule && s.axis == 2) frame = s.rotation * Quaternion::AngleAxis(90, Vector3::right());
    verts.push_back(s.center + frame * Vector3(0, s.radius + halfSegment, 0));
    for (int r = 1; r < kRings; ++r) {
        // phi runs from one pole to the other, with r = 4 at a right angle. The poles are single
        // vertices pushed separately, so the loop leaves out both ends.
        const float phi = Mathf::PI * static_cast<float>(r) / kRings;
        const float y = std::cos(phi) * s.radius;
        const float ring = std::sin(phi) * s.radius;
        // The equator ring is doubled for a capsule (top and bottom hemisphere).
        const int copies = (r == kRings / 2 && halfSegment > 0) ? 2 : 1;
        for (int c = 0; c < copies; ++c) {
            // Rings of the upper half move up by the half segment and those of the lower half move
            // down. The first equator copy goes up and the second down, and the strip between them
            // is the cylinder wall.
            const float offset = (r < kRings / 2 || (r == kRings / 2 && c == 0)) ? halfSegment : -halfSegment;
            for (int k = 0; k < kSegments; ++k) {
                const float theta = 2.0f * Mathf::PI * static_cast<float>(k) / kSegments;
                verts.push_back(s.center + frame * Vector3(ring * std::cos(theta), y + offset, ring * std::sin(theta)));
            }
        }
    }
    verts.push_back(s.center + frame * Vector3(0, -s.radius - halfSegment, 0));
    // 7 rings for a sphere and 8 for a capsule with a straight part. This must agree with the
    // doubling above, or the triangles would join the wrong vertices.
    const int ringCount = kRings - 1 + (halfSegment > 0 ? 1 : 0);
    const int top = base;
    const int bottom = static_cast<int>(verts.size()) - 1;
    // Skips the top pole, and wraps k so that the last segment joins back to the first.
    auto at = [&](int ring, int k) { return base + 1 + ring * kSegments + (k % kSegments); };
    for (int k = 0; k < kSegments; ++k) {
        // The two caps list their ring vertices in opposite order, so that their winding matches
        // the side strips and the whole surface faces one way.
        idx.insert(idx.end(), {top, at(0, k + 1), at(0, k)});
        idx.insert(idx.end(), {bottom, at(ringCount - 1, k), at(ringCount - 1, k + 1)});
    }
    for (int r = 0; r + 1 < ringCount; ++r)
        for (int k = 0; k < kSegments; ++k) {
            idx.insert(idx.end(), {at(r, k), at(r, k + 1), at(r + 1, k + 1)});
            idx.insert(idx.end(), {at(r, k), at(r + 1, k + 1), at(r + 1, k)});
        }
}

}  // namespace

// The height includes both caps: height 2 and radius 0.5 leave 1 between the cap centres, so half
// is 0.5. A height under twice the radius gives 0, which is a sphere.
float ColliderShape::capsuleHalfSegment() const { return std::max(0.0f, height * 0.5f - radius); }

Vector3 ColliderShape::capsuleAxis() const {
    // An axis value other than 0 or 2 counts as Y.
    const Vector3 local = axis == 0 ? Vector3::right() : (axis == 2 ? Vector3::forward() : Vector3::up());
    return rotation * local;
}

Bounds ColliderShape::bounds() const {
    Bounds b;
    switch (type) {
        case Type::Box: {
            // Each half extent is rotated as a vector, and the absolute parts are summed per world
            // axis. Half extents of 1 turned 45 degrees about Z give about 1.41 on X and Y, and 1
            // on Z.
            const Vector3 ax = rotation * Vector3(halfExtents.x, 0, 0);
            const Vector3 ay = rotation * Vector3(0, halfExtents.y, 0);
            const Vector3 az = rotation * Vector3(0, 0, halfExtents.z);
            const Vector3 e(std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
                            std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                            std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z));
            b.center = center;
            b.extents = e;
            return b;
        }
        case Type::Sphere:
            b.center = center;
            b.extents = Vector3(radius, radius, radius);
            return b;
        case Type::Capsule: {
            const Vector3 a = capsuleAxis() * capsuleHalfSegment();
            b.center = center;
            // A sphere of this radius swept along the segment reaches the segment's own extent
            // plus the radius on each axis.
            b.extents = Vector3(std::fabs(a.x) + radius, std::fabs(a.y) + radius, std::fabs(a.z) + radius);
            return b;
        }
        case Type::Mesh: {
            if (!meshVertices || meshVertices->empty()) {
                b.center = center;
                return b;
            }
            // Starting from a real vertex keeps the origin out of the bounds. Vertices that no
            // triangle uses still count.
            Vector3 lo = MeshVertex(*this, (*meshVertices)[0]), hi = lo;
            for (const auto& v : *meshVertices) {
                const Vector3 w = MeshVertex(*this, v);
                lo = Vector3::Min(lo, w);
                hi = Vector3::Max(hi, w);
            }
            b.SetMinMax(lo, hi);
            return b;
        }
    }
    return b;
}

Vector3 ColliderShape::ClosestPoint(const Vector3& point) const {
    switch (type) {
        case Type::Box: {
            const Quaternion inv = Quaternion::Inverse(rotation);
            // In the box's own frame the nearest point is a clamp per axis. A point inside is left
            // as it is, apart from rounding in the two rotations.
            Vector3 local = inv * (point - center);
            local.x = Mathf::Clamp(local.x, -halfExtents.x, halfExtents.x);
            local.y = Mathf::Clamp(local.y, -halfExtents.y, halfExtents.y);
            local.z = Mathf::Clamp(local.z, -halfExtents.z, halfExtents.z);
            return center + rotation * local;
        }
        case Type::Sphere: {
            const Vector3 d = point - center;
            const float len = d.magnitude();
            // Returning early for points inside also avoids dividing by a zero length at the
            // centre.
            if (len <= radius) return point;
            return center + d * (radius / len);
        }
        case Type::Capsule: {
            const Vector3 a = capsuleAxis() * capsuleHalfSegment();
            // Once the nearest point on the segment is known, the rest is the sphere case around
            // that point.
            const Vector3 onAxis = ClosestOnSegment(point, center - a, center + a);
            const Vector3 d = point - onAxis;
            const float len = d.magnitude();
            if (len <= radius) return point;
            return onAxis + d * (radius / len);
        }
        case Type::Mesh: {
            // Without one whole triangle there is no surface to measure, so the centre is
            // returned. The same happens when every triangle is skipped for bad indices.
            if (!meshVertices || !meshTriangles || meshTriangles->size() < 3) return center;
            const auto& v = *meshVertices;
            const auto& t = *meshTriangles;
            Vector3 best = center;
            float bestD = Mathf::Infinity;
            const auto bad = [&](int k) { return k < 0 || static_cast<std::size_t>(k) >= v.size(); };
            for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
                if (bad(t[i]) || bad(t[i + 1]) || bad(t[i + 2])) continue;
                // Only the surface is measured, so a point inside a closed mesh is still moved
                // onto it. Each call goes through all the triangles.
                const Vector3 c = ClosestOnTriangle(point, MeshVertex(*this, v[t[i]]), MeshVertex(*this, v[t[i + 1]]),
                                                    MeshVertex(*this, v[t[i + 2]]));
                const float d = (c - point).sqrMagnitude();
                // Squared distances order the same way as distances and save a root. On a tie the
                // earlier triangle wins.
                if (d < bestD) {
                    bestD = d;
                    best = c;
                }
            }
            return best;
        }
    }
    return point;
}

void ColliderShape::AppendTriangles(std::vector<Vector3>& verts, std::vector<int>& idx) const {
    switch (type) {
        case Type::Box: {
            const int base = static_cast<int>(verts.size());
            for (int i = 0; i < 8; ++i) {
                // Corner 5 has bits 1 and 4 set, so it lies at +x, -y, +z.
                const Vector3 c((i & 1) ? halfExtents.x : -halfExtents.x, (i & 2) ? halfExtents.y : -halfExtents.y,
                                (i & 4) ? halfExtents.z : -halfExtents.z);
                verts.push_back(center + rotation * c);
            }
            // Corner index bits: 1 = +x, 2 = +y, 4 = +z; faces -z, +z, -y, +y, -x, +x.
            static constexpr int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                                {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
            for (const auto& f : faces) {
                // Each face is split along the diagonal from its first to its third corner, giving
                // 12 triangles over 8 shared vertices.
                idx.insert(idx.end(), {base + f[0], base + f[1], base + f[2]});
                idx.insert(idx.end(), {base + f[0], base + f[2], base + f[3]});
            }
            return;
        }
        case Type::Sphere:
            AppendRoundShape(*this, 0, verts, idx);
            return;
        case Type::Capsule:
            AppendRoundShape(*this, capsuleHalfSegment(), verts, idx);
            return;
        case Type::Mesh: {
            if (!meshVertices || !meshTriangles) return;
            // Whole triangles with indices in range only (a broken mesh stays usable for tools).
            const auto& t = *meshTriangles;
            const int count = static_cast<int>(meshVertices->size());
            const int base = static_cast<int>(verts.size());
            // Every vertex is appended, used or not, so that mesh index i always lands at base + i
            // even when triangles are skipped below.
            for (const auto& v : *meshVertices) verts.push_back(MeshVertex(*this, v));
            for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
                if (t[i] < 0 || t[i] >= count || t[i + 1] < 0 || t[i + 1] >= count || t[i + 2] < 0 || t[i + 2] >= count)
                    continue;
                idx.insert(idx.end(), {base + t[i], base + t[i + 1], base + t[i + 2]});
            }
            return;
        }
    }
}

float ColliderShape::volume() const {
    switch (type) {
        case Type::Box: return 8.0f * halfExtents.x * halfExtents.y * halfExtents.z;
        case Type::Sphere: return 4.0f / 3.0f * Mathf::PI * radius * radius * radius;
        case Type::Capsule:
            // A cylinder between the cap centres plus one whole sphere for the two caps. Radius
            // 0.5 and height 2 give about 0.785 + 0.524 = 1.309.
            return Mathf::PI * radius * radius * (2.0f * capsuleHalfSegment()) + 4.0f / 3.0f * Mathf::PI * radius * radius * radius;
        // No volume is worked out for a mesh, so callers must not divide by this result.
        case Type::Mesh: return 0;
    }
    return 0;
}

}  // namespace sky
