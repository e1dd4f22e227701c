/*
 * Covers two generators: Random, whose state is shared by the whole process, and SeededRandom,
 * whose objects each keep their own. Tests of Random call InitState first, since whatever drew
 * earlier has moved the shared state. The checks are of two kinds: equal seeds must replay equal
 * sequences, and many draws must stay within their ranges while reaching the whole of them. With
 * the seeds fixed, even the statistical checks give the same outcome on each run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <vector>

#include "MathTestUtil.h"
#include "engine/math/Random.h"
#include "engine/math/SeededRandom.h"

namespace sky {
namespace {

// A mixed draw sequence, so every distribution takes part in the comparison.
std::vector<float> Draws() {
    // Each call advances the shared generator, so two calls match only if the seed is set again in
    // between. One call returns 50 * 6 = 300 values.
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(Random::value());
        out.push_back(Random::Range(-3.0f, 8.0f));
        out.push_back(static_cast<float>(Random::Range(0, 1000)));
        out.push_back(Random::insideUnitSphere().x);
        out.push_back(Random::onUnitSphere().z);
        out.push_back(Random::rotation().w);
    }
    return out;
}

TEST(Random, SameSeedSameSequence) {
    Random::InitState(42);
    const auto a = Draws();
    Random::InitState(42);
    const auto b = Draws();
    EXPECT_EQ(a, b);
    Random::InitState(43);
    EXPECT_NE(Draws(), a);
}

// The generator and our distributions are fixed exactly, so these values
// hold on every platform (mt19937's first output for seed 5489 is 3499211612).
TEST(Random, ValuesArePlatformIndependent) {
    Random::InitState(5489);
    // The raw 32-bit output is divided by 2^32 - 1, so the largest output maps to exactly 1. The
    // first one gives about 0.8147.
    EXPECT_EQ(Random::value(), static_cast<float>(3499211612.0 / 4294967295.0));
    // The call above used up the first output, so the seed is set again to see it once more.
    Random::InitState(5489);
    // An integer range takes the output modulo its width: 3499211612 % 1000 = 612.
    EXPECT_EQ(Random::Range(0, 1000), static_cast<int>(3499211612u % 1000u));
}

TEST(Random, IntRangeExcludesUpperEnd) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(Random::Range(0, 1), 0);
        const int v = Random::Range(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 3);
        seen.insert(v);
        // The width of this range is 2^32 - 1, which overflows a signed int and has to be computed
        // in unsigned or wider arithmetic.
        const int wide = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
    }
    EXPECT_EQ(seen.size(), 6u);  // every value in [-3, 3) shows up
    // An empty or reversed integer range returns its first argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 3), 5);
}

TEST(Random, FloatRangeIncludesBothEnds) {
    Random::InitState(11);
    float lo = 10.0f, hi = -10.0f;
    for (int i = 0; i < 5000; ++i) {
        const float v = Random::Range(0.1f, 0.3f);
        ASSERT_GE(v, 0.1f);
        ASSERT_LE(v, 0.3f);
        const float r = Random::Range(2.0f, -2.0f);  // reversed ends
        ASSERT_GE(r, -2.0f);
        ASSERT_LE(r, 2.0f);
        lo = std::min(lo, r);
        hi = std::max(hi, r);
        const float u = Random::value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    // The range is 4 wide, so about 125 of the 5000 draws should fall within 0.1 of each end.
    EXPECT_LT(lo, -1.9f);
    EXPECT_GT(hi, 1.9f);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, GeometricSamplesStayInShapeAndSpreadEvenly) {
    Random::InitState(3);
    Vector3 sumDir;
    Vector3 sumRotated;
    const int n = 4000;
    for (int i = 0; i < n; ++i) {
        ASSERT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.0f);
        ASSERT_LE(Random::insideUnitSphere().sqrMagnitude(), 1.0f);
        const Vector3 d = Random::onUnitSphere();
        ASSERT_NEAR(d.magnitude(), 1.0f, 1e-5f);
        sumDir += d;
        const Quaternion q = Random::rotation();
        ASSERT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0f, 1e-5f);
        // Turning a fixed vector by uniformly random rotations gives uniformly random directions,
        // so the same mean test shows a bias in rotation().
        sumRotated += q * Vector3::forward();
    }
    // Means of uniform directions are near zero (about 1/sqrt(3n) per axis).
    EXPECT_LT((sumDir / static_cast<float>(n)).magnitude(), 0.05f);
    // The mean of 4000 unit directions has a typical length of about 1 / sqrt(4000) = 0.016, which
    // leaves a wide margin below 0.05.
    EXPECT_LT((sumRotated / static_cast<float>(n)).magnitude(), 0.05f);
}

TEST(SeededRandom, SameSeedSameSequenceIndependentOfEngineRandom) {
    SeededRandom a(99);
    SeededRandom b(99);
    for (int i = 0; i < 200; ++i) {
        Random::value();  // draws elsewhere must not disturb a seeded sequence
        // Both objects make the same kinds of calls in the same order, which is what keeps their
        // sequences in step.
        ASSERT_EQ(a.Next(), b.Next());
        ASSERT_EQ(a.Next(10), b.Next(10));
        ASSERT_EQ(a.NextDouble(), b.NextDouble());
    }
    SeededRandom c(100);
    SeededRandom d(99);
    bool differs = false;
    // Single equal draws are allowed; the test fails only if ten in a row agree. Once a difference
    // is found, no more numbers are drawn.
    for (int i = 0; i < 10; ++i) differs = differs || c.Next() != d.Next();
    EXPECT_TRUE(differs);
}

TEST(SeededRandom, DefaultSeedFollowsEngineState) {
    Random::InitState(2024);
    // Without an argument the seed comes from the shared Random state, so that state is restored
    // before b is built to give it the same seed.
    SeededRandom a;
    Random::InitState(2024);
    SeededRandom b;
    for (int i = 0; i < 20; ++i) ASSERT_EQ(a.Next(), b.Next());
}

TEST(SeededRandom, RangesAndEmptyRangeFallbacks) {
    SeededRandom r(5);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        ASSERT_GE(r.Next(), 0);
        // The argument-free form leaves out INT_MAX itself.
        ASSERT_LT(r.Next(), INT_MAX);
        const int v = r.Next(4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);
        seen.insert(v);
        const int w = r.Next(-10, -7);
        ASSERT_GE(w, -10);
        ASSERT_LT(w, -7);
        // The distance between these limits does not fit in an int, so a plain subtraction would
        // overflow.
        ASSERT_LT(r.Next(INT_MIN, INT_MAX), INT_MAX);
        const double x = r.NextDouble();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(r.Next(1), 0);
    // An upper limit of zero or less yields 0, and a two-sided range whose ends meet or cross
    // yields the first argument, so no modulo or scaling by an empty width takes place.
    EXPECT_EQ(r.Next(0), 0);
    EXPECT_EQ(r.Next(-5), 0);
    EXPECT_EQ(r.Next(3, 3), 3);
    EXPECT_EQ(r.Next(8, 2), 8);
}

} // namespace
} // namespace sky
