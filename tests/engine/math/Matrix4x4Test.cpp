/*
 * Fixes the matrix conventions that the rest of the maths relies on: column-major storage, column
 * vectors multiplied on the right, and a view space looking down -Z. Transforms are checked
 * against the same result reached another way, such as separate translate, rotate and scale
 * matrices or direct quaternion arithmetic, so a mistake in one path shows up as a disagreement.
 * Projections are checked by sending known frustum corners to the -1 to 1 cube. Results that pass
 * through trigonometry or inversion are compared through NearMatrix or Near.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "MathTestUtil.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"

namespace sky {
namespace {

using test::Near;

::testing::AssertionResult NearMatrix(const Matrix4x4& a, const Matrix4x4& b, float tol = 1e-4f) {
    // Stops at the first element that is off; index i stands for row i % 4 of column i / 4.
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.m[i] - b.m[i]) > tol)
            return ::testing::AssertionFailure() << "element " << i << ": " << a.m[i] << " vs " << b.m[i] << "\n"
                                                 << a.ToString() << "vs\n" << b.ToString();
    return ::testing::AssertionSuccess();
}

TEST(Matrix4x4, ColumnMajorLayout) {
    const Matrix4x4 t = Matrix4x4::Translate(Vector3(1, 2, 3));
    // Element (row, column) is stored at row + 4 * column, so the translation in column 3 fills
    // m[12] to m[14].
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_EQ(t.GetColumn(3), Vector4(1, 2, 3, 1));
    EXPECT_EQ(t.GetRow(0), Vector4(1, 0, 0, 1));
    EXPECT_EQ(t.transpose().GetRow(3), Vector4(1, 2, 3, 1));

    Matrix4x4 m = Matrix4x4::identity();
    m.SetColumn(1, Vector4(5, 6, 7, 8));
    EXPECT_EQ(m(2, 1), 7.0f);
    m.SetRow(0, Vector4(9, 9, 9, 9));
    // Rows and columns share storage: writing row 0 replaces the 5 that SetColumn put at (0, 1).
    EXPECT_EQ(m(0, 1), 9.0f);
    // Valid indexes run from 0 to 3, so both one past the end and one before the start must throw.
    EXPECT_THROW((void)m.GetColumn(4), std::out_of_range);
    EXPECT_THROW(m.SetRow(-1, Vector4()), std::out_of_range);
    EXPECT_EQ(Matrix4x4(), Matrix4x4::zero());
}

TEST(Matrix4x4, TRSMatchesQuaternionRotation) {
    // The cases cover a plain turn, mixed angles, uneven scale and a mirroring scale of -1, so a
    // wrong order of the three parts cannot hide behind symmetry.
    const struct {
        Vector3 pos;
        Vector3 euler;
        Vector3 scale;
    } cases[] = {
        {{0, 0, 0}, {0, 90, 0}, {1, 1, 1}},
        {{1, 2, 3}, {30, -45, 10}, {2, 2, 2}},
        {{-5, 0, 7}, {90, 0, 90}, {1, 3, 0.5f}},
        {{0, 1, 0}, {-20, 200, 5}, {-1, 1, 1}},
    };
    const Vector3 points[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1.5f, -2, 0.25f}};
    for (const auto& c : cases) {
        const Quaternion q = Quaternion::Euler(c.euler);
        const Matrix4x4 m = Matrix4x4::TRS(c.pos, q, c.scale);
        // The rightmost factor acts first: scale, then rotate, then translate.
        EXPECT_TRUE(NearMatrix(m, Matrix4x4::Translate(c.pos) * Matrix4x4::Rotate(q) * Matrix4x4::Scale(c.scale)));
        for (const Vector3& p : points) {
            EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), c.pos + q * Vector3::Scale(c.scale, p)));
            EXPECT_TRUE(Near(m.MultiplyPoint(p), c.pos + q * Vector3::Scale(c.scale, p)));
            // MultiplyVector leaves out the translation, which is why c.pos is missing here.
            EXPECT_TRUE(Near(m.MultiplyVector(p), q * Vector3::Scale(c.scale, p)));
            const Vector4 h = m * Vector4(p, 1.0f);
            // With w = 1 the full 4D product must agree with the 3x4 shortcut, and an affine
            // matrix keeps w at 1.
            EXPECT_TRUE(Near(Vector3(h), m.MultiplyPoint3x4(p)));
            EXPECT_FLOAT_EQ(h.w, 1.0f);
        }
    }
}

TEST(Matrix4x4, InverseUndoesTransform) {
    const Matrix4x4 m = Matrix4x4::TRS(Vector3(3, -1, 2), Quaternion::Euler(15, 70, -30), Vector3(2, 0.5f, 4));
    EXPECT_TRUE(NearMatrix(m * m.inverse(), Matrix4x4::identity()));
    EXPECT_TRUE(NearMatrix(m.inverse() * m, Matrix4x4::identity()));
    const Vector3 p(0.3f, 8, -2);
    EXPECT_TRUE(Near(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p));
    // Only the scale changes volume: 2 * 0.5 * 4 = 4, while rotation and translation contribute a
    // factor of 1.
    EXPECT_NEAR(m.determinant(), 4.0f, 1e-4f);
    // A flattening matrix has no inverse.
    EXPECT_EQ(Matrix4x4::Scale(Vector3(1, 0, 1)).inverse(), Matrix4x4::zero());
}

TEST(Matrix4x4, PerspectiveMapsFrustumToClipCube) {
    const float fov = 60.0f, aspect = 16.0f / 9.0f, n = 0.5f, f = 200.0f;
    const Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, n, f);
    // Half the height of the frustum at distance 1, about 0.577 for 60 degrees. Multiplying by the
    // depth gives the top edge there, and by the aspect the side edge.
    const float tanHalf = std::tan(fov * 0.5f * Mathf::Deg2Rad);
    // View space looks down -Z.
    EXPECT_TRUE(Near(p.MultiplyPoint(Vector3(0, 0, -n)), Vector3(0, 0, -1)));
    // The far plane maps to +1 and is given a looser tolerance than the near plane.
    EXPECT_TRUE(Near(p.MultiplyPoint(Vector3(0, 0, -f)), Vector3(0, 0, 1), 1e-3f));
    EXPECT_TRUE(Near(p.MultiplyPoint(Vector3(0, n * tanHalf, -n)), Vector3(0, 1, -1)));
    EXPECT_TRUE(Near(p.MultiplyPoint(Vector3(-10 * tanHalf * aspect, -10 * tanHalf, -10)),
                     Vector3(-1, -1, p.MultiplyPoint(Vector3(0, 0, -10)).z)));
    const Vector4 clip = p * Vector4(0, 0, -10, 1);
    // The bottom row copies -z into w, so a point 10 units ahead gets w = 10 and the later divide
    // shrinks distant objects.
    EXPECT_FLOAT_EQ(clip.w, 10.0f);

    // The arguments are left, right, bottom, top, near and far. Near and far are distances ahead,
    // so they correspond to z = -1 and z = -11.
    const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
    EXPECT_TRUE(Near(o.MultiplyPoint(Vector3(4, 2, -1)), Vector3(1, 1, -1)));
    EXPECT_TRUE(Near(o.MultiplyPoint(Vector3(-4, -2, -11)), Vector3(-1, -1, 1)));
}

TEST(Matrix4x4, LookAtPlacesObjectFacingTarget) {
    const Vector3 from(1, 2, 3), to(4, 2, 3);
    const Matrix4x4 m = Matrix4x4::LookAt(from, to, Vector3::up());
    // The matrix takes local space to the world, with the local origin landing on from; it is not
    // the inverse, a view matrix. The target lies along +X, so local forward becomes right.
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(Vector3::zero()), from));
    EXPECT_TRUE(Near(m.MultiplyVector(Vector3::forward()), Vector3::right()));
    EXPECT_TRUE(Near(m.MultiplyVector(Vector3::up()), Vector3::up()));
}

TEST(Matrix4x4, MultiplyPointDividesByW) {
    Matrix4x4 m = Matrix4x4::identity();
    // Makes w equal 2 for each point. MultiplyPoint divides by it, so (2, 4, 6) becomes (1, 2, 3),
    // while MultiplyPoint3x4 ignores the bottom row.
    m.SetRow(3, Vector4(0, 0, 0, 2));
    EXPECT_TRUE(Near(m.MultiplyPoint(Vector3(2, 4, 6)), Vector3(1, 2, 3)));
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(Vector3(2, 4, 6)), Vector3(2, 4, 6)));
}

} // namespace
} // namespace sky
