/*
 * Box maths that works through corners: containment, overlap, closest point and ray tests derive
 * min() and max() from center and extents on each call. Growing to include a point or box takes
 * the corner-wise minimum and maximum and hands them to SetMinMax, which converts back to centre
 * and half-size.
 */
#include "engine/math/Bounds.h"

#include <cmath>
#include <utility>

#include "engine/math/Mathf.h"

namespace sky {

void Bounds::SetMinMax(const Vector3& mn, const Vector3& mx) {
    extents = (mx - mn) * 0.5f;
    center = mn + extents;
}

bool Bounds::Contains(const Vector3& p) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

void Bounds::Encapsulate(const Vector3& point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(Vector3::Min(min(), other.min()), Vector3::Max(max(), other.max()));
}

// Halved because amount applies to the full edge: Expand(2) adds 1 to each extent, so each face
// moves out by 1.
void Bounds::Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }

void Bounds::Expand(const Vector3& amount) { extents += amount * 0.5f; }

bool Bounds::Intersects(const Bounds& o) const {
    const Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

Vector3 Bounds::ClosestPoint(const Vector3& p) const { return Vector3::Min(Vector3::Max(p, min()), max()); }

float Bounds::SqrDistance(const Vector3& p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }

bool Bounds::IntersectRay(const Ray& ray) const {
    float unused = 0.0f;
    return IntersectRay(ray, unused);
}

// Slab test. A direction component of zero keeps that slab only when the
// origin lies within it.
bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    float tNear = -Mathf::Infinity;
    float tFar = Mathf::Infinity;
    for (int i = 0; i < 3; ++i) {
        const float o = ray.origin[i];
        const float d = ray.direction[i];
        if (std::fabs(d) < 1e-12f) {
            if (o < lo[i] || o > hi[i]) {
                distance = 0.0f;
                return false;
            }
            continue;
        }
        float t0 = (lo[i] - o) / d;
        float t1 = (hi[i] - o) / d;
        // A negative direction meets the hi face first. For a slab -1..1 with o = 3 and d = -1, t0
        // = 4 and t1 = 2; the swap restores entry 2, exit 4.
        if (t0 > t1) std::swap(t0, t1);
        tNear = Mathf::Max(tNear, t0);
        tFar = Mathf::Min(tFar, t1);
    }
    // The ray hits only if the three entry-exit intervals overlap; tFar below 0 means the whole
    // box lies behind the origin.
    if (tNear > tFar || tFar < 0.0f) {
        distance = 0.0f;
        return false;
    }
    distance = Mathf::Max(tNear, 0.0f);
    return true;
}

std::string Bounds::ToString() const { return "Center: " + center.ToString() + ", Extents: " + extents.ToString(); }

} // namespace sky
