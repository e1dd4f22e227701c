/*
 * Checks the scalar helpers at the places where implementations tend to differ: ties, signed zero,
 * values outside the int range, reversed or empty intervals, and angles across the 0/360 seam.
 * Most tests are tables or single calls on pure functions. The two SmoothDamp tests instead
 * simulate a run of frames, feeding the position and velocity of each call into the next. Expected
 * values are exact where the result should be the target or a limit itself, and approximate
 * elsewhere.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/math/Mathf.h"

namespace sky {
namespace {

TEST(Mathf, Constants) {
    EXPECT_EQ(Mathf::Epsilon, std::numeric_limits<float>::denorm_min());
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    EXPECT_FLOAT_EQ(180.0f * Mathf::Deg2Rad, Mathf::PI);
    EXPECT_FLOAT_EQ(Mathf::PI * Mathf::Rad2Deg, 180.0f);
    EXPECT_FALSE(Mathf::IsFinite(Mathf::Infinity));
}

// Holds two inputs and the expected verdict, which must be the same in either argument order.
struct ApproxCase {
    float a, b;
    bool equal;
};

TEST(Mathf, ApproximatelyTable) {
    const ApproxCase cases[] = {
        {1.0f, 1.0f, true},
        {1.0f, 1.0000001f, true},
        {1.0f, 1.00001f, false},
        {1000.0f, 1000.0005f, true},  // relative tolerance scales with size
        {1000.0f, 1000.01f, false},
        {0.0f, 0.0f, true},
        {0.0f, Mathf::Epsilon, true},
        {0.0f, 7.0f * Mathf::Epsilon, true},
        {0.0f, 1e-30f, false},  // tiny but far above the denormal floor
        {1e-30f, 1.0000001e-30f, true},
        {1e-30f, 1.1e-30f, false},
        {-1.0f, 1.0f, false},
        {-5.0f, -5.000001f, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.equal) << c.a << " vs " << c.b;
        // Swapping the arguments catches a tolerance that is scaled by only one of them.
        EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.equal) << "symmetric: " << c.b << " vs " << c.a;
    }
}

TEST(Mathf, RoundingTiesGoToEven) {
    // Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. The entry 0.49999997 is the
    // largest float below 0.5; adding 0.5 to it rounds to 1.0, so a floor(x + 0.5) implementation
    // would wrongly return 1.
    const struct {
        float in;
        int out;
    } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2}, {-2.5f, -2},
                 {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}, {0.49999997f, 0}, {7.0f, 7}};
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
        // Negative zero compares equal to zero, so the -0.5 row passes whichever sign Round
        // returns.
        EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.out)) << c.in;
    }
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::CeilToInt(1.0001f), 2);
}

TEST(Mathf, RoundingOutOfRangeSaturates) {
    // Casting a float outside the int range is undefined in C++, so the limits have to be applied
    // before the conversion. NaN has no nearest limit and gives 0.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(Mathf::RoundToInt(-1e20f), std::numeric_limits<int>::min());
    EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(Mathf::FloorToInt(Mathf::Infinity), std::numeric_limits<int>::max());
}

TEST(Mathf, SignOfZeroIsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
}

TEST(Mathf, InterpolationClampsUnlessUnclamped) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, 2.0f), 4.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    // No clamping here: 2 + (4 - 2) * 2 = 6.
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 2.0f), 6.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
    // A reversed interval works too: (3.5 - 4) / (2 - 4) = 0.25.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(4.0f, 2.0f, 3.5f), 0.25f);
    // An interval of zero width returns 0 instead of dividing 0 by 0.
    EXPECT_EQ(Mathf::InverseLerp(3.0f, 3.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.0f), 0.0f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 1.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    // Linear interpolation would give 1.0 at this factor, so a smaller value proves the slow
    // start.
    EXPECT_LT(Mathf::SmoothStep(0.0f, 10.0f, 0.1f), 1.0f);  // eases in
}

TEST(Mathf, AnglesWrapTheShortWay) {
    // Results lie above -180 and up to 180 inclusive: a half turn stays +180, 540 wraps to 180,
    // and 181 becomes -179.
    const struct {
        float from, to, delta;
    } cases[] = {{350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, 540, 180}, {0, -90, -90}, {720, 45, 45}, {0, 181, -179}};
    for (const auto& c : cases) EXPECT_NEAR(Mathf::DeltaAngle(c.from, c.to), c.delta, 1e-4f) << c.from << " -> " << c.to;

    // Half of the +20 degree difference is added to the start, 350 + 10, and the sum is not
    // wrapped back to 0.
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(10.0f, 350.0f, 0.5f), 0.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
    // The step of 30 covers the remaining 20 degrees, so the target is returned as given, 10 and
    // not 370.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
}

TEST(Mathf, RepeatAndPingPong) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(7.0f, 3.0f), 1.0f);
    // The result takes the sign of the length: -1 lies two units above -3, the multiple of 3 below
    // it.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(3.0f, 3.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(2.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(4.0f, 3.0f), 2.0f);
    // One full cycle is twice the length, so 7 acts like 7 - 6 = 1; in the line above, 4 is on the
    // way back, 3 - 1 = 2.
    EXPECT_FLOAT_EQ(Mathf::PingPong(7.0f, 3.0f), 1.0f);
}

TEST(Mathf, MoveTowardsNeverOvershoots) {
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 30.0f), 10.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, -2.0f), -2.0f);  // negative step moves away
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
}

TEST(Mathf, SmoothDampApproachesWithoutOvershoot) {
    float x = 0.0f;
    float velocity = 0.0f;
    float previous = x;
    for (int i = 0; i < 200; ++i) {
        // Velocity is passed by reference and updated, so it must live outside the loop. The 200
        // steps of 0.02 make 4 seconds, over 13 times the smoothing time of 0.3.
        x = Mathf::SmoothDamp(x, 10.0f, velocity, 0.3f, Mathf::Infinity, 0.02f);
        ASSERT_LE(x, 10.0f);
        ASSERT_GE(x, previous);
        previous = x;
    }
    EXPECT_NEAR(x, 10.0f, 1e-3f);
}

TEST(Mathf, SmoothDampRespectsMaxSpeed) {
    float x = 0.0f;
    float velocity = 0.0f;
    for (int i = 0; i < 50; ++i) {
        const float before = x;
        x = Mathf::SmoothDamp(x, 1000.0f, velocity, 0.1f, 5.0f, 0.02f);
        // The speed cap allows 5 * 0.02 = 0.1 per step; the extra one percent absorbs float
        // rounding.
        ASSERT_LE(x - before, 5.0f * 0.02f * 1.01f);
    }
    EXPECT_GT(x, 0.0f);
}

} // namespace
} // namespace sky
