/*
 * Four floats with component-wise arithmetic, mostly constexpr so that it can run at compile time;
 * functions that need a square root, a string or an exception are only declared here. Binary
 * operators build a new value, while the compound ones change the object and return it for
 * chaining. Equality goes through subtraction and sqrMagnitude, so it is a tolerance test and not
 * transitive: a == b and b == c do not guarantee a == c.
 */
#pragma once
// 4D vector (homogeneous points, shader parameters). Same equality and
// normalisation rules as Vector3.
#include <string>

#include "engine/math/Vector3.h"

namespace sky {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // w is 0, which in homogeneous use makes this a direction that translation does not affect; a
    // point needs w given as 1.
    constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_), w(0.0f) {}
    // Explicit, so a Vector3 never turns into a Vector4 with w 0 unnoticed.
    constexpr explicit Vector4(const Vector3& v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}
    constexpr explicit Vector4(const Vector2& v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}

    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    // 0..3 -> x, y, z, w; any other index throws std::out_of_range.
    float& operator[](int i);
    float operator[](int i) const;

    float magnitude() const;
    // Needs no square root, so it suits comparing lengths: (1, 2, 2, 4) gives 1 + 4 + 4 + 16 = 25,
    // where magnitude() gives 5.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    Vector4 normalized() const;
    void Normalize() { *this = normalized(); }
    std::string ToString() const;

    constexpr Vector4& operator+=(const Vector4& o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
    constexpr Vector4& operator-=(const Vector4& o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
    constexpr Vector4& operator*=(const Vector4& o) { x *= o.x; y *= o.y; z *= o.z; w *= o.w; return *this; }
    constexpr Vector4& operator/=(const Vector4& o) { x /= o.x; y /= o.y; z /= o.z; w /= o.w; return *this; }
    constexpr Vector4& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
    constexpr Vector4& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }

    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Distance(const Vector4& a, const Vector4& b);
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t);
    // t is used as given, so it can extrapolate: from 0 to 10 at t 1.5 a component becomes 15,
    // where Lerp clamps t first and gives 10.
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta);
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
        // Chosen per component, so the result can equal neither input. A NaN on either side makes
        // the comparison false and b's component is taken; Max behaves the same way.
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z, a.w < b.w ? a.w : b.w};
    }
    static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z, a.w > b.w ? a.w : b.w};
    }
};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vector4 operator-(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
constexpr Vector4 operator+(const Vector4& a) { return a; }
constexpr Vector4 operator*(const Vector4& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
constexpr Vector4 operator*(float s, const Vector4& a) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
constexpr Vector4 operator/(const Vector4& a, float s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }
// Equal when the squared distance is below 1e-10.
constexpr bool operator==(const Vector4& a, const Vector4& b) { return (a - b).sqrMagnitude() < 9.99999944e-11f; }

} // namespace sky
