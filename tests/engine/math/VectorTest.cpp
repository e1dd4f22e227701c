/*
 * Checks the arithmetic, geometry and text output of the two-, three- and four-component vectors
 * against hand-computed results. Vector3 carries the bulk of the cases, and the other two appear
 * where the same rule should hold for them. The tests share no state, so their order does not
 * matter. EXPECT_EQ on whole vectors goes through their operator==, which is tolerant, so it
 * proves closeness and not bitwise identity; Near and EXPECT_NEAR compare within a separate
 * tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "MathTestUtil.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace sky {
namespace {

using test::Near;

// The cyclic order right, up, forward fixes the handedness. Cross products change sign when their
// operands are swapped, so a swap in Cross or a flipped axis constant breaks these lines.
TEST(Vector3, AxesAreLeftHanded) {
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
    EXPECT_EQ(-Vector3::forward(), Vector3::back());
    EXPECT_EQ(-Vector3::right(), Vector3::left());
    EXPECT_EQ(-Vector3::up(), Vector3::down());
}

// The cutoff applies to the squared distance: an offset of 5e-6 squares to 2.5e-11 and counts as
// equal, while 1e-4 squares to 1e-8 and does not.
TEST(Vector3, EqualityUsesSquaredDistanceTolerance) {
    const Vector3 a(1.0f, 2.0f, 3.0f);
    EXPECT_TRUE(a == Vector3(1.0f, 2.0f, 3.000005f));
    EXPECT_FALSE(a == Vector3(1.0f, 2.0f, 3.0001f));
    EXPECT_TRUE(a != Vector3(1.0f, 2.0f, 3.0001f));
    EXPECT_EQ(Vector2(1.0f, 1.0f), Vector2(1.0f, 1.000005f));
    EXPECT_NE(Vector4(0, 0, 0, 0), Vector4(0, 0, 0, 0.001f));
}

TEST(Vector3, ArithmeticAndIndexing) {
    Vector3 v(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(v + Vector3::one(), Vector3(2, 3, 4));
    EXPECT_EQ(v - Vector3::one(), Vector3(0, 1, 2));
    EXPECT_EQ(2.0f * v, v * 2.0f);
    EXPECT_EQ(v / 2.0f, Vector3(0.5f, 1.0f, 1.5f));
    // Vector times vector works per component: (1*2, 2*3, 3*4) is (2, 6, 12), and halving that
    // gives (1, 3, 6).
    v *= Vector3(2, 3, 4);
    EXPECT_EQ(v, Vector3(2, 6, 12));
    v /= 2.0f;
    EXPECT_EQ(v, Vector3(1, 3, 6));
    v[2] = 9.0f;
    EXPECT_EQ(v.z, 9.0f);
    // The const reference selects the read-only index operator, while the write to v[2] above
    // needs the mutable one. Both have to check their range, at the upper end and for negative
    // indices.
    const Vector3& cv = v;
    EXPECT_EQ(cv[1], 3.0f);
    EXPECT_THROW((void)cv[3], std::out_of_range);
    EXPECT_THROW((void)v[-1], std::out_of_range);
    EXPECT_THROW((void)Vector2()[2], std::out_of_range);
    EXPECT_THROW((void)Vector4()[4], std::out_of_range);
}

// A vector of length 1e-5 or less becomes zero instead of being blown up to unit length. Just
// above that, 2e-5 already yields a full unit vector; (3, 0, 4) has length 5 and gives (0.6, 0,
// 0.8).
TEST(Vector3, NormalisingTinyVectorsGivesZero) {
    const struct {
        Vector3 in;
        Vector3 out;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{1e-6f, 0, 0}, {0, 0, 0}},
        {{0, 0, 1e-5f}, {0, 0, 0}},  // boundary is inclusive
        {{0, 2e-5f, 0}, {0, 1, 0}},
        {{3, 0, 4}, {0.6f, 0, 0.8f}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Near(c.in.normalized(), c.out, 1e-6f)) << c.in.ToString();
        // Normalize() changes its object, so it runs on a copy of the const table entry and must
        // agree with normalized().
        Vector3 v = c.in;
        v.Normalize();
        EXPECT_TRUE(Near(v, c.out, 1e-6f));
    }
    EXPECT_EQ(Vector2(1e-6f, 0).normalized(), Vector2::zero());
    EXPECT_EQ(Vector4(0, 0, 0, 1e-6f).normalized(), Vector4::zero());
    EXPECT_FLOAT_EQ(Vector4(0, 0, 0, 5e-5f).normalized().w, 1.0f);
}

// A zero vector has no direction, so the angle is defined as 0 instead of NaN. The last row shows
// the cutoff: the vectors are perpendicular, but 1e-8 * 1e-8 = 1e-16 is too small to divide by.
TEST(Vector3, AngleInDegreesAndZeroForDegenerateVectors) {
    const struct {
        Vector3 a, b;
        float deg;
    } cases[] = {
        {Vector3::right(), Vector3::up(), 90},
        {Vector3::right(), Vector3::left(), 180},
        {Vector3::forward(), Vector3::forward() * 5.0f, 0},
        {Vector3(1, 0, 0), Vector3(1, 1, 0), 45},
        {Vector3::zero(), Vector3::up(), 0},
        {Vector3::zero(), Vector3::zero(), 0},
        {Vector3(1e-8f, 0, 0), Vector3(0, 1e-8f, 0), 0},  // |a||b| below 1e-15
    };
    for (const auto& c : cases) EXPECT_NEAR(Vector3::Angle(c.a, c.b), c.deg, 1e-3f) << c.a.ToString() << c.b.ToString();
    EXPECT_NEAR(Vector2::Angle(Vector2::right(), Vector2::up()), 90.0f, 1e-4f);
    EXPECT_EQ(Vector2::Angle(Vector2::zero(), Vector2::up()), 0.0f);
}

TEST(Vector3, SignedAngleFollowsAxis) {
    // Turning forward to the right about +Y is positive (a clockwise turn seen from above).
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f, 1e-4f);
    // The sign depends on the axis as well as the order of the vectors: forward x right points up,
    // so the same quarter turn is +90 about up and -90 about down.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::down()), -90.0f, 1e-4f);
    // Parallel vectors: no turn, sign irrelevant.
    EXPECT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::forward(), Vector3::up()), 0.0f);
    // In 2D there is no axis argument, and counterclockwise (right to up) is the positive
    // direction.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90.0f, 1e-4f);
}

// The step is clamped to the remaining distance, so 11 over a gap of 10 lands on the target, and a
// zero gap returns it unchanged. A negative step is not clamped and moves away from the target.
TEST(Vector3, MoveTowardsStopsAtTarget) {
    const Vector3 a(0, 0, 0), b(0, 0, 10);
    EXPECT_TRUE(Near(Vector3::MoveTowards(a, b, 4.0f), Vector3(0, 0, 4)));
    EXPECT_EQ(Vector3::MoveTowards(a, b, 11.0f), b);
    EXPECT_EQ(Vector3::MoveTowards(b, b, 1.0f), b);
    EXPECT_TRUE(Near(Vector3::MoveTowards(a, b, -1.0f), Vector3(0, 0, -1)));
    // The gap is 5 long, so a step of 2.5 covers half of it: (1.5, 2). Widening to Vector3 sets z
    // to 0.
    EXPECT_TRUE(Near(Vector3(Vector2::MoveTowards(Vector2(0, 0), Vector2(3, 4), 2.5f)), Vector3(1.5f, 2, 0)));
    EXPECT_EQ(Vector4::MoveTowards(Vector4(), Vector4(0, 0, 0, 2), 5.0f), Vector4(0, 0, 0, 2));
}

// Angle and length have separate budgets, the angle in radians. Here 45 of the 90 degrees are used
// up and the length goes from 1 to 1.5 on its way to 2.
TEST(Vector3, RotateTowardsLimitsAngleAndLength) {
    const Vector3 current = Vector3::right();
    const Vector3 target(0, 0, 2);
    const Vector3 r = Vector3::RotateTowards(current, target, Mathf::PI / 4.0f, 0.5f);
    EXPECT_NEAR(r.magnitude(), 1.5f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(r, current), 45.0f, 1e-2f);
    EXPECT_NEAR(Vector3::Angle(r, target), 45.0f, 1e-2f);
    EXPECT_NEAR(r.y, 0.0f, 1e-5f);  // stays in the plane of the two vectors

    // Enough budget: arrives exactly.
    EXPECT_TRUE(Near(Vector3::RotateTowards(current, target, 10.0f, 10.0f), target));
    // Opposite directions still turn (about some perpendicular axis).
    const Vector3 half = Vector3::RotateTowards(Vector3::right(), Vector3::left(), Mathf::PI / 2.0f, 0.0f);
    // The turning axis is not unique for opposite vectors, so only the angle and the length are
    // checked, not the direction. A length budget of 0 keeps the length at 1.
    EXPECT_NEAR(Vector3::Angle(half, Vector3::right()), 90.0f, 1e-2f);
    EXPECT_NEAR(half.magnitude(), 1.0f, 1e-5f);
    // A zero vector has no direction: only the length moves.
    EXPECT_TRUE(Near(Vector3::RotateTowards(Vector3::zero(), target, 1.0f, 0.5f), Vector3(0, 0, 0.5f)));
}

// Length and direction are blended separately: halfway between lengths 1 and 3 is 2, and halfway
// through 90 degrees is 45. Slerp and Lerp clamp the factor to 0..1; LerpUnclamped extrapolates.
TEST(Vector3, SlerpInterpolatesDirectionAndLength) {
    const Vector3 mid = Vector3::Slerp(Vector3::right(), Vector3(0, 0, 3), 0.5f);
    EXPECT_NEAR(mid.magnitude(), 2.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(mid, Vector3::right()), 45.0f, 1e-2f);
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::right(), Vector3::forward(), 2.0f), Vector3::forward()));
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::right(), Vector3::forward(), -1.0f), Vector3::right()));
    EXPECT_TRUE(Near(Vector3::Lerp(Vector3::zero(), Vector3::one(), 3.0f), Vector3::one()));
    EXPECT_TRUE(Near(Vector3::LerpUnclamped(Vector3::zero(), Vector3::one(), 3.0f), Vector3(3, 3, 3)));
}

TEST(Vector3, ProjectionsAndReflection) {
    const Vector3 v(3, 4, 5);
    // The length of the second vector cancels out: 40 / 100 * (0, 10, 0) is (0, 4, 0). For a zero
    // vector that would be 0 / 0, hence the defined zero result below.
    EXPECT_TRUE(Near(Vector3::Project(v, Vector3(0, 10, 0)), Vector3(0, 4, 0)));
    EXPECT_EQ(Vector3::Project(v, Vector3::zero()), Vector3::zero());
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane(v, Vector3::up()), Vector3(3, 0, 5)));
    EXPECT_TRUE(Near(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up()), Vector3(1, 1, 0)));
    EXPECT_TRUE(Near(Vector3(Vector2::Reflect(Vector2(1, -1), Vector2::up())), Vector3(1, 1, 0)));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude(Vector3(0, 0, 10), 2.0f), Vector3(0, 0, 2)));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 1, 0), 2.0f), Vector3(0, 1, 0));
    EXPECT_EQ(Vector3::Scale(v, Vector3(2, 0, -1)), Vector3(6, 0, -5));
    EXPECT_EQ(Vector3::Min(v, Vector3(4, 0, 5)), Vector3(3, 0, 5));
    EXPECT_EQ(Vector3::Max(v, Vector3(4, 0, 5)), Vector3(4, 4, 5));
    EXPECT_FLOAT_EQ(Vector3::Distance(Vector3::zero(), Vector3(0, 3, 4)), 5.0f);
}

// The velocity is passed by reference and carries the motion from one call to the next, so each
// moving point needs its own variable. 300 steps of 0.02 s make 6 s, or 24 times the smoothing
// time of 0.25 s.
TEST(Vector3, SmoothDampSettlesOnTarget) {
    Vector3 p;
    Vector3 velocity;
    const Vector3 target(4, 0, -3);
    for (int i = 0; i < 300; ++i) {
        p = Vector3::SmoothDamp(p, target, velocity, 0.25f, Mathf::Infinity, 0.02f);
        // The target is 5 from the origin where p starts, so a greater distance from the origin
        // would mean an overshoot.
        ASSERT_LE(Vector3::Distance(p, Vector3::zero()), 5.0f + 1e-4f);  // never past the target
    }
    EXPECT_TRUE(Near(p, target, 1e-3f));
    EXPECT_LT(velocity.magnitude(), 1e-2f);

    Vector2 q;
    Vector2 v2;
    for (int i = 0; i < 300; ++i) q = Vector2::SmoothDamp(q, Vector2(1, 1), v2, 0.25f, Mathf::Infinity, 0.02f);
    EXPECT_EQ(q, Vector2(1, 1));
}

// Narrowing drops the extra components; w is discarded and not divided by, so (1, 2, 3, 4) becomes
// (1, 2, 3). Text has two decimals per component.
TEST(Vector3, ConversionsAndText) {
    EXPECT_EQ(Vector2(Vector3(1, 2, 3)), Vector2(1, 2));
    EXPECT_EQ(Vector3(Vector2(1, 2)), Vector3(1, 2, 0));
    EXPECT_EQ(Vector3(Vector4(1, 2, 3, 4)), Vector3(1, 2, 3));
    EXPECT_EQ(Vector4(Vector3(1, 2, 3), 1.0f), Vector4(1, 2, 3, 1));
    EXPECT_EQ(Vector3(1, 2, 3).ToString(), "(1.00, 2.00, 3.00)");
    EXPECT_EQ(Vector2(-0.5f, 2).ToString(), "(-0.50, 2.00)");
    EXPECT_EQ(Vector4(1, 2, 3, 4).ToString(), "(1.00, 2.00, 3.00, 4.00)");
}

// The static_asserts force evaluation at compile time, so losing constexpr on the constructor, Dot
// or the axis constants breaks the build, not just the test.
TEST(Vector3, DefaultsAreZero) {
    constexpr Vector3 v;
    static_assert(v.x == 0.0f && v.y == 0.0f && v.z == 0.0f);
    static_assert(Vector3::Dot(Vector3::right(), Vector3::up()) == 0.0f);
    EXPECT_EQ(Vector2(), Vector2::zero());
    EXPECT_EQ(Vector4(), Vector4::zero());
}

} // namespace
} // namespace sky
