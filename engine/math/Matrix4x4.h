#pragma once
// 4x4 float matrix, column-major (m[col * 4 + row], the layout OpenGL takes
// directly). Points are column vectors: M * p, so A * B applies B first.
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace sky {

struct Matrix4x4 {
    // Zero matrix by default; use identity() for the neutral transform.
    float m[16] = {};

    constexpr Matrix4x4() = default;
    // From four columns.
    constexpr Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
        : m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

    static constexpr Matrix4x4 identity() {
        return {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    }
    static constexpr Matrix4x4 zero() { return {}; }

    // Translation * rotation * scale: scales first, then rotates, then moves.
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& v);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(const Vector3& v);
    // OpenGL clip matrix (as gluPerspective): the view space looks down -Z,
    // depth maps near -> -1, far -> +1. A left-handed camera's view matrix is
    // Scale(1, 1, -1) * inverse(camera TRS).
    static Matrix4x4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
    // OpenGL clip matrix (as glOrtho), same depth convention as Perspective.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // Object-to-world transform placed at from with +Z towards to (not a view
    // matrix): TRS(from, LookRotation(to - from, up), one).
    static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);

    // Inverse; a singular matrix gives the zero matrix.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;

    float& operator()(int row, int col) { return m[col * 4 + row]; }
    float operator()(int row, int col) const { return m[col * 4 + row]; }
    // Column / row 0..3; other indices throw std::out_of_range.
    Vector4 GetColumn(int i) const;
    void SetColumn(int i, const Vector4& v);
    Vector4 GetRow(int i) const;
    void SetRow(int i, const Vector4& v);

    // Full transform with projective divide (w == 0 leaves x, y, z undivided).
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Affine transform: ignores the projective row. Faster; use for TRS matrices.
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    // Direction: rotation and scale only.
    Vector3 MultiplyVector(const Vector3& v) const;

    const float* data() const { return m; }
    std::string ToString() const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, const Vector4& v);
// Exact comparison of all elements.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);

} // namespace sky
