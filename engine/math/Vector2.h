/*
 * Provides a small value type of two floats, with the cheap arithmetic inline and constexpr and
 * the heavier functions only declared. Binary operators and static helpers return new vectors,
 * while compound assignments and Normalize change the object in place. Since == is a tolerance
 * test, equality is not transitive, which matters before using it for keys or deduplication.
 */
#pragma once
// 2D vector (screen, UI and planar maths). Same rules as Vector3: == is a
// tolerance test, normalising a vector of length <= 1e-5 gives zero.
#include <string>

namespace sky {

// A forward declaration is enough for the reference below, and Vector3.h includes this header, so
// including it here would be circular.
struct Vector3;

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    // Left non-explicit so that functions can return a braced pair such as {x, y}.
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    // Drops z.
    explicit Vector2(const Vector3& v);

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    // 0 -> x, 1 -> y; any other index throws std::out_of_range.
    float& operator[](int i);
    // Returns a copy, so elements of a const vector cannot be assigned through it.
    float operator[](int i) const;

    float magnitude() const;
    // Needs no square root, so comparing lengths is cheaper with squares: (3, 4) gives 25, to be
    // tested against the squared limit.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    Vector2 normalized() const;
    void Normalize() { *this = normalized(); }
    std::string ToString() const;

    constexpr Vector2& operator+=(const Vector2& o) { x += o.x; y += o.y; return *this; }
    constexpr Vector2& operator-=(const Vector2& o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vector2& operator*=(const Vector2& o) { x *= o.x; y *= o.y; return *this; }
    // Divides per component without a zero check; a zero in o gives infinity or NaN in that
    // component.
    constexpr Vector2& operator/=(const Vector2& o) { x /= o.x; y /= o.y; return *this; }
    constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    // The divisor is taken by value, so v /= v.x works: (2, 4) becomes (1, 2) even though x
    // changes first.
    constexpr Vector2& operator/=(float s) { x /= s; y /= s; return *this; }

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b);
    // Unsigned angle in degrees, 0 when either vector is (almost) zero.
    static float Angle(const Vector2& from, const Vector2& to);
    // Angle in degrees, positive when turning from -> to is counter-clockwise.
    static float SignedAngle(const Vector2& from, const Vector2& to);
    // Clamps t to [0, 1], so the result stays between a and b.
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
    // Extrapolates when t is outside [0, 1]: from 0 to 10 with t = 1.5 a component becomes 15.
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // Lands exactly on target once it is within reach; a negative delta moves away from it.
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    static Vector2 Reflect(const Vector2& inDirection, const Vector2& inNormal);
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    // Works per component, so the result may equal neither input: (1, 5) and (3, 2) give (1, 2).
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
    }
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
    // currentVelocity is both read and written, so callers must keep it between steps and use a
    // separate one per smoothed value.
    static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);
};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
constexpr Vector2 operator+(const Vector2& a) { return a; }
// Component-wise.
constexpr Vector2 operator*(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
constexpr Vector2 operator/(const Vector2& a, const Vector2& b) { return {a.x / b.x, a.y / b.y}; }
constexpr Vector2 operator*(const Vector2& a, float s) { return {a.x * s, a.y * s}; }
constexpr Vector2 operator*(float s, const Vector2& a) { return {a.x * s, a.y * s}; }
constexpr Vector2 operator/(const Vector2& a, float s) { return {a.x / s, a.y / s}; }
// Equal when the squared distance is below 1e-10.
constexpr bool operator==(const Vector2& a, const Vector2& b) { return (a - b).sqrMagnitude() < 9.99999944e-11f; }

} // namespace sky
