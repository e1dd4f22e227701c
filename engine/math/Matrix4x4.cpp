/*
 * Builds transform and projection matrices and applies them to points, directions and other
 * matrices. Composition, products and element access are written out here, while projection,
 * inverse, transpose and determinant go through GLM by copying the 16 floats across. That copy
 * relies on both sides storing columns contiguously. TRS starts from Rotate, and LookAt is TRS
 * with a rotation from Quaternion::LookRotation.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>

#include "engine/math/Mathf.h"

namespace sky {

namespace {

glm::mat4 ToGlm(const Matrix4x4& a) { return glm::make_mat4(a.m); }

Matrix4x4 FromGlm(const glm::mat4& g) {
    Matrix4x4 r;
    std::memcpy(r.m, glm::value_ptr(g), sizeof r.m);
    return r;
}

// Guards the row and column accessors; operator() does no such check.
void CheckIndex(int i) {
    if (i < 0 || i > 3) throw std::out_of_range("Matrix4x4 row/column must be 0..3");
}

} // namespace

Matrix4x4 Matrix4x4::TRS(const Vector3& p, const Quaternion& q, const Vector3& s) {
    Matrix4x4 r = Rotate(q);
    // Scaling the columns of the rotation equals multiplying by a scale matrix on the right,
    // without a full product. The scale therefore acts along the object's own axes before
    // rotation.
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= s.x;
        r(row, 1) *= s.y;
        r(row, 2) *= s.z;
    }
    r(0, 3) = p.x;
    r(1, 3) = p.y;
    r(2, 3) = p.z;
    return r;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
    Matrix4x4 r = identity();
    r(0, 3) = v.x;
    r(1, 3) = v.y;
    r(2, 3) = v.z;
    return r;
}

// Expects a unit quaternion and does not normalise it; another length would distort the matrix.
// Each column is the image of an axis. For 90 degrees about y, q = (0, 0.7071, 0, 0.7071) gives yy
// = wy = 1, so column 2 becomes (1, 0, 0) and +Z turns to +X.
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix4x4 r = identity();
    r(0, 0) = 1.0f - (yy + zz);
    r(1, 0) = xy + wz;
    r(2, 0) = xz - wy;
    r(0, 1) = xy - wz;
    r(1, 1) = 1.0f - (xx + zz);
    r(2, 1) = yz + wx;
    r(0, 2) = xz + wy;
    r(1, 2) = yz - wx;
    r(2, 2) = 1.0f - (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& v) {
    Matrix4x4 r = identity();
    r(0, 0) = v.x;
    r(1, 1) = v.y;
    r(2, 2) = v.z;
    return r;
}

// The angle is the full vertical field of view, converted to radians for GLM. zNear and zFar must
// differ, since the depth terms divide by their difference.
Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
    return FromGlm(glm::perspectiveRH_NO(fovYDeg * Mathf::Deg2Rad, aspect, zNear, zFar));
}

// Each pair of opposite limits must differ, because the scale on that axis divides by their
// difference.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    return FromGlm(glm::orthoRH_NO(left, right, bottom, top, zNear, zFar));
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

Matrix4x4 Matrix4x4::inverse() const {
    const glm::mat4 g = ToGlm(*this);
    // Only a determinant of exactly 0 counts as singular. A uniform scale of 0.001 has a
    // determinant near 1e-9 and still has a useful inverse, so a tolerance here would reject valid
    // small transforms.
    if (glm::determinant(g) == 0.0f) return zero();
    return FromGlm(glm::inverse(g));
}

Matrix4x4 Matrix4x4::transpose() const { return FromGlm(glm::transpose(ToGlm(*this))); }

float Matrix4x4::determinant() const { return glm::determinant(ToGlm(*this)); }

Vector4 Matrix4x4::GetColumn(int i) const {
    CheckIndex(i);
    return {m[i * 4], m[i * 4 + 1], m[i * 4 + 2], m[i * 4 + 3]};
}

void Matrix4x4::SetColumn(int i, const Vector4& v) {
    CheckIndex(i);
    m[i * 4] = v.x;
    m[i * 4 + 1] = v.y;
    m[i * 4 + 2] = v.z;
    m[i * 4 + 3] = v.w;
}

Vector4 Matrix4x4::GetRow(int i) const {
    CheckIndex(i);
    // Elements of one row lie four floats apart, whereas a column is four floats in a run.
    return {m[i], m[4 + i], m[8 + i], m[12 + i]};
}

void Matrix4x4::SetRow(int i, const Vector4& v) {
    CheckIndex(i);
    m[i] = v.x;
    m[4 + i] = v.y;
    m[8 + i] = v.z;
    m[12 + i] = v.w;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const Matrix4x4& a = *this;
    Vector3 r(a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
              a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
              a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3));
    const float w = a(3, 0) * p.x + a(3, 1) * p.y + a(3, 2) * p.z + a(3, 3);
    // w is 1 for affine matrices, so the divide changes nothing there; it matters for projections.
    // The test avoids dividing by zero.
    if (w != 0.0f) r /= w;
    return r;
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

// Leaves out column 3, so translation has no effect. The result keeps any scale and is not
// normalised.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

std::string Matrix4x4::ToString() const {
    std::string s;
    char buf[96];
    // Prints by row although storage is by column, with a newline after each row, including the
    // last.
    for (int row = 0; row < 4; ++row) {
        std::snprintf(buf, sizeof buf, "%.5f\t%.5f\t%.5f\t%.5f\n", static_cast<double>((*this)(row, 0)),
                      static_cast<double>((*this)(row, 1)), static_cast<double>((*this)(row, 2)),
                      static_cast<double>((*this)(row, 3)));
        s += buf;
    }
    return s;
}

// The result is built in a separate matrix, so assigning it back to an operand is fine. Translate
// by 3 times Scale by 2 sends x = 1 to 5; the swapped order sends it to 8.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
            r(row, col) = a(row, 0) * b(0, col) + a(row, 1) * b(1, col) + a(row, 2) * b(2, col) + a(row, 3) * b(3, col);
    return r;
}

// Does no projective divide: w = 1 picks up the translation, w = 0 ignores it, and the resulting w
// is left to the caller.
Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
            a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i]) return false;
    return true;
}

} // namespace sky
