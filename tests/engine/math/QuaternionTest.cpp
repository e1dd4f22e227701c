/*
 * Tests rotations mainly by what they do to vectors, because q and -q describe the same rotation
 * and many angle triples share one. SameRotation and Near therefore carry most checks, while exact
 * equality is kept for results that should be the identity, a given target or a fixed default.
 * Angles are in degrees, in a frame where +Z is forward, +Y up and +X right. Beyond ordinary
 * cases, the tests go to the spots where formulas break down: zero vectors, opposite directions,
 * pitch at 90 degrees and nearly equal rotations.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/SeededRandom.h"

namespace sky {
namespace {

using test::Near;
using test::SameRotation;

// One rotation in degrees and the vector that in must become.
struct EulerCase {
    Vector3 euler;
    Vector3 in;
    Vector3 out;
};

// Each mixed case gives a different answer if the order Z, X, Y is changed.
TEST(Quaternion, EulerAppliesZThenXThenY) {
    // Tracing {90, 90, 0}: pitch leaves right alone, then yaw turns right to back. With yaw first,
    // right would become back and pitch would then lift it to up.
    const EulerCase cases[] = {
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},  // positive pitch looks down
        {{-90, 0, 0}, Vector3::forward(), Vector3::up()},
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},  // positive yaw turns right
        {{0, 90, 0}, Vector3::right(), Vector3::back()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},       // positive roll lifts the right side
        {{0, 0, 90}, Vector3::up(), Vector3::left()},
        {{90, 90, 0}, Vector3::right(), Vector3::back()},    // X before Y (else up)
        {{0, 90, 90}, Vector3::right(), Vector3::up()},      // Z before Y (else back)
        {{90, 0, 90}, Vector3::right(), Vector3::forward()}, // Z before X (else up)
        {{0, 180, 0}, Vector3::forward(), Vector3::back()},
        {{0, 0, 0}, Vector3(1, 2, 3), Vector3(1, 2, 3)},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.in, c.out)) << "Euler" << c.euler.ToString() << " * " << c.in.ToString();
        // Products apply from right to left, so the z factor on the right acts first and the y
        // factor last.
        const Quaternion composed = Quaternion::AngleAxis(c.euler.y, Vector3::up()) *
                                    Quaternion::AngleAxis(c.euler.x, Vector3::right()) *
                                    Quaternion::AngleAxis(c.euler.z, Vector3::forward());
        EXPECT_TRUE(SameRotation(Quaternion::Euler(c.euler), composed));
    }
    EXPECT_TRUE(SameRotation(Quaternion::Euler(10, 20, 30), Quaternion::Euler(Vector3(10, 20, 30))));
}

TEST(Quaternion, EulerAnglesKnownValues) {
    // Returned angles are brought into 0 to 360, so -10 comes back as 350. At pitch 90 yaw and
    // roll turn about the same axis, and only their difference survives: 20 - 30 = -10, reported
    // as y = 350 with z = 0.
    const struct {
        Vector3 in;
        Vector3 out;
    } cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 370, 0}, {0, 10, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{90, 20, 0}, {90, 20, 0}},  // at the singularity z folds into y
        {{90, 20, 30}, {90, 350, 0}},
        {{-90, 0, 0}, {270, 0, 0}},
    };
    for (const auto& c : cases) {
        const Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        // Near measures the length of the difference, so 0.02 degrees is the limit for the three
        // angles together.
        EXPECT_TRUE(Near(e, c.out, 2e-2f)) << "Euler" << c.in.ToString() << " -> " << e.ToString();
    }
}

TEST(Quaternion, EulerAnglesRoundTripInRange) {
    // A fixed seed makes a failing triple appear again on the next run.
    SeededRandom rng(1234);
    // ASSERT macros return from the enclosing function, which must return void. Here that leaves
    // only the lambda, so the loops below go on to the next input.
    auto check = [](const Vector3& in) {
        const Quaternion q = Quaternion::Euler(in);
        const Vector3 e = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            ASSERT_GE(e[i], 0.0f) << in.ToString();
            ASSERT_LT(e[i], 360.0f) << in.ToString();
        }
        // Compares rotations and not angles, since the input triple may be one of several that
        // describe the same rotation.
        ASSERT_TRUE(SameRotation(Quaternion::Euler(e), q, 0.1f)) << in.ToString() << " -> " << e.ToString();
    };
    for (int i = 0; i < 2000; ++i) {
        // NextDouble lies in [0, 1), so each angle falls between -360 and 360 and wrapping is
        // exercised in both directions.
        check(Vector3(static_cast<float>(rng.NextDouble() * 720.0 - 360.0), static_cast<float>(rng.NextDouble() * 720.0 - 360.0),
                      static_cast<float>(rng.NextDouble() * 720.0 - 360.0)));
    }
    // Near and at the pitch singularity, and tiny negatives that must not come out as 360.
    for (float x : {89.99f, 90.0f, 90.01f, -90.0f, 270.0f, -89.999f})
        for (float yz : {0.0f, 45.0f, -30.0f, 179.0f}) check(Vector3(x, yz, -yz));
    // Floats near 360 are about 0.00003 apart, so 360 - 0.00001 rounds to exactly 360 and would
    // break the upper limit unless handled after the wrap.
    check(Vector3(-1e-5f, -1e-5f, -1e-5f));
    check(Vector3(0, 0, -1e-7f));
}

TEST(Quaternion, AngleAxisRoundTrip) {
    // The axis has length 2 on purpose: it must be normalised, or the result would not be a unit
    // quaternion.
    const Quaternion q = Quaternion::AngleAxis(60.0f, Vector3(0, 2, 0));
    EXPECT_TRUE(Near(q * Vector3::forward(), Vector3(std::sin(Mathf::PI / 3), 0, std::cos(Mathf::PI / 3))));
    float angle = 0.0f;
    Vector3 axis;
    q.ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 60.0f, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3::up()));

    Quaternion::identity().ToAngleAxis(angle, axis);
    // A rotation by zero has no axis of its own, so a fixed one, right, is returned to give
    // callers a usable unit vector.
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, Vector3::right());
    EXPECT_EQ(Quaternion::AngleAxis(45.0f, Vector3::zero()), Quaternion::identity());
}

TEST(Quaternion, LookRotationCases) {
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward()), Quaternion::identity()));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::back()), Quaternion::Euler(0, 180, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::down()), Quaternion::Euler(90, 0, 0)));
    // The up argument controls roll: a roll of -90 carries up onto right, the direction asked for.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward(), Vector3::right()), Quaternion::Euler(0, 0, -90)));
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());

    const Vector3 dirs[] = {{1, 1, 1}, {-3, 0.5f, 2}, {0, -1, 0.01f}, {0.2f, 0, -5}};
    for (const Vector3& d : dirs) {
        const Quaternion q = Quaternion::LookRotation(d);
        EXPECT_TRUE(Near(q * Vector3::forward(), d.normalized())) << d.ToString();
        const Vector3 up = q * Vector3::up();
        // After the rotation, up must be perpendicular to the view direction, even though world up
        // generally is not.
        EXPECT_NEAR(Vector3::Dot(up, d.normalized()), 0.0f, 1e-5f);
        EXPECT_GE(up.y, 0.0f) << "up stays on the upper side for " << d.ToString();
        // A right vector with no y part stays level with the horizon, which together with the
        // check on up pins the roll completely.
        EXPECT_NEAR((q * Vector3::right()).y, 0.0f, 1e-5f) << "no roll for " << d.ToString();
    }
    // Up parallel to forward: still looks along forward.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up()));
}

TEST(Quaternion, FromToRotationMapsDirections) {
    // Besides ordinary pairs there are two exact opposites, where the cross product is zero and
    // gives no axis, and a parallel pair. Lengths differ in several, because only directions
    // should matter.
    const Vector3 pairs[][2] = {{{1, 0, 0}, {0, 1, 0}}, {{1, 2, 3}, {-2, 0, 1}}, {{0, 0, 1}, {0, 0, -1}}, {{0, 1, 0}, {0, -2, 0}}, {{1, 0, 0}, {3, 0, 0}}};
    for (const auto& p : pairs)
        EXPECT_TRUE(Near(Quaternion::FromToRotation(p[0], p[1]) * p[0].normalized(), p[1].normalized()))
            << p[0].ToString() << " -> " << p[1].ToString();
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity());
}

TEST(Quaternion, CompositionInverseAndAngle) {
    const Quaternion a = Quaternion::Euler(30, -40, 10);
    const Quaternion b = Quaternion::Euler(-5, 75, 60);
    const Vector3 v(1, -2, 0.5f);
    // Composition must match applying b first and then a.
    EXPECT_TRUE(Near((a * b) * v, a * (b * v)));
    EXPECT_TRUE(Near(Quaternion::Inverse(a) * (a * v), v));
    EXPECT_TRUE(SameRotation(a * Quaternion::Inverse(a), Quaternion::identity()));
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
    EXPECT_EQ(Quaternion::Angle(a, a), 0.0f);
    const Quaternion negated(-a.x, -a.y, -a.z, -a.w);
    // Negating the four components leaves the rotation unchanged, so the measured angle must be 0
    // and not 360.
    EXPECT_EQ(Quaternion::Angle(a, negated), 0.0f);
    EXPECT_NEAR((a * v).magnitude(), v.magnitude(), 1e-5f);
}

TEST(Quaternion, EqualityIsDotBased) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_TRUE(q == Quaternion(q.x + 1e-5f, q.y, q.z, q.w).normalized());
    // One degree of roll gives a dot product of cos(0.5 degrees), about 0.99996, which must
    // already count as different.
    EXPECT_FALSE(q == Quaternion::Euler(10, 20, 31));
    // The same rotation with the opposite sign compares unequal; use Angle for that.
    EXPECT_FALSE(q == Quaternion(-q.x, -q.y, -q.z, -q.w));
    EXPECT_EQ(Quaternion(), Quaternion::identity());
}

TEST(Quaternion, InterpolationTakesShortPath) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    // The same end rotation, but its dot product with a is negative. Blending without flipping one
    // sign would travel the 270 degree way round and miss the 45 degree midpoint.
    const Quaternion bNeg(-b.x, -b.y, -b.z, -b.w);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, bNeg, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, bNeg, 0.5f), Quaternion::Euler(0, 45, 0)));
    // The factor is clamped to 0 to 1, so 7 ends at b and -1 stays at a.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 7.0f), b));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, -1.0f), a));
    // For almost equal inputs the slerp weights divide by a sine close to zero; the result must
    // still have unit length.
    const Quaternion s = Quaternion::Slerp(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 10.001f, 0), 0.5f);
    EXPECT_NEAR(std::sqrt(Quaternion::Dot(s, s)), 1.0f, 1e-6f);
}

TEST(Quaternion, RotateTowardsLimitsStep) {
    const Quaternion from = Quaternion::identity();
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    const Quaternion step = Quaternion::RotateTowards(from, to, 10.0f);
    EXPECT_NEAR(Quaternion::Angle(from, step), 10.0f, 1e-2f);
    // The step uses 10 of the 90 degrees along the direct arc, which leaves 80.
    EXPECT_NEAR(Quaternion::Angle(step, to), 80.0f, 1e-2f);
    // A step larger than the remaining angle returns the target itself, and so does a remaining
    // angle of zero below.
    EXPECT_EQ(Quaternion::RotateTowards(from, to, 100.0f), to);
    EXPECT_EQ(Quaternion::RotateTowards(to, to, 1.0f), to);
}

TEST(Quaternion, NormalizedAndText) {
    // A zero quaternion has no length to divide by, so the identity stands in for it.
    EXPECT_EQ(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity());
    const Quaternion q = Quaternion(0, 2, 0, 0).normalized();
    EXPECT_FLOAT_EQ(q.y, 1.0f);
    EXPECT_EQ(Quaternion::identity().ToString(), "(0.00000, 0.00000, 0.00000, 1.00000)");
}

} // namespace
} // namespace sky
