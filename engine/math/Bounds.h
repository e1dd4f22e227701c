#pragma once
// Axis-aligned box by centre and half-size (extents). Faces count as inside.
#include <string>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace sky {

struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    // size is the full edge length.
    constexpr Bounds(const Vector3& center_, const Vector3& size_) : center(center_), extents(size_ * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    void SetMinMax(const Vector3& min, const Vector3& max);

    bool Contains(const Vector3& point) const;
    // Grows to include point / other box.
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
    // Grows the size (not the extents) by amount on every axis.
    void Expand(float amount);
    void Expand(const Vector3& amount);
    // Boxes touching on a face intersect.
    bool Intersects(const Bounds& other) const;
    // The point itself when inside.
    Vector3 ClosestPoint(const Vector3& point) const;
    float SqrDistance(const Vector3& point) const;
    bool IntersectRay(const Ray& ray) const;
    // distance: along the ray to the entry point, 0 when the origin is inside.
    bool IntersectRay(const Ray& ray, float& distance) const;
    std::string ToString() const;
};

constexpr bool operator==(const Bounds& a, const Bounds& b) { return a.center == b.center && a.extents == b.extents; }

} // namespace sky
