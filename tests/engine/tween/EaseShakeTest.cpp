/*
 * Checks easing curves as plain functions of progress, then shake and punch tweens on an object's
 * local transform. The ease tests compare EaseEvaluate with known values, and one of them also
 * runs a tween with a custom curve. The ShakeWorld tests step a world in 0.02 s frames and compare
 * the object with its rest pose. SetUp seeds the random generator before a shake is made, so a run
 * gives the same numbers each time.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/tween/Tweens.h"

namespace sky {
namespace {

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (const auto& m : EnumMembers<Ease>()) {
        EXPECT_NEAR(EaseEvaluate(m.value, 0.0f), 0.0f, 1e-6f) << m.name;
        // The default overshoot rounds to two flashes: the Flash eases end where they began.
        const bool flash = m.value == Ease::Flash || m.value == Ease::InFlash || m.value == Ease::OutFlash ||
                           m.value == Ease::InOutFlash;
        EXPECT_NEAR(EaseEvaluate(m.value, 1.0f), flash ? 0.0f : 1.0f, 1e-5f) << m.name;
        EXPECT_NEAR(EaseEvaluate(m.value, 2.0f), EaseEvaluate(m.value, 1.0f), 1e-6f) << m.name;  // clamped
    }
}

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValues, Known) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(EaseEvaluate(c.ease, c.t), c.expected, 1e-4f) << EnumName(c.ease) << " at " << c.t;
}

// The In and Out rows mirror each other: InBounce at 0.5 is 1 - 0.765625 = 0.234375, and InBack at
// 0.4 is 1 - 1.09935 = -0.09935. Unset must match OutQuad, 1 - 0.5 * 0.5 = 0.75. Flash with its
// two default flashes climbs to 1 at 0.5 and falls again, so 0.25 and 0.75 both give 0.5.
INSTANTIATE_TEST_SUITE_P(
    Table, EaseValues,
    ::testing::Values(EaseCase{Ease::Linear, 0.3f, 0.3f}, EaseCase{Ease::InQuad, 0.5f, 0.25f},
                      EaseCase{Ease::OutQuad, 0.5f, 0.75f}, EaseCase{Ease::Unset, 0.5f, 0.75f},
                      EaseCase{Ease::InOutQuad, 0.25f, 0.125f}, EaseCase{Ease::InOutQuad, 0.75f, 0.875f},
                      EaseCase{Ease::InCubic, 0.5f, 0.125f}, EaseCase{Ease::OutCubic, 0.5f, 0.875f},
                      EaseCase{Ease::InOutCubic, 0.5f, 0.5f}, EaseCase{Ease::InSine, 0.5f, 0.29289f},
                      EaseCase{Ease::OutSine, 0.5f, 0.70711f}, EaseCase{Ease::InOutSine, 0.5f, 0.5f},
                      EaseCase{Ease::OutBounce, 0.5f, 0.765625f}, EaseCase{Ease::InBounce, 0.5f, 0.234375f},
                      // OutBack overshoots past 1 before settling.
                      EaseCase{Ease::OutBack, 0.6f, 1.09935f}, EaseCase{Ease::InBack, 0.4f, -0.09935f},
                      EaseCase{Ease::OutExpo, 0.5f, 0.96875f},
                      EaseCase{Ease::Flash, 0.25f, 0.5f}, EaseCase{Ease::Flash, 0.75f, 0.5f},
                      EaseCase{Ease::Flash, 0.5f, 1.0f}));

TEST(EaseTest, ElasticAmplitudeAndPeriod) {
    // Amplitude 1, period 0.3: a quarter period in, 1 + 2^-1.5.
    EXPECT_NEAR(EaseEvaluate(Ease::OutElastic, 0.15f, 1.0f, 0.3f), 1.0f + std::pow(2.0f, -1.5f), 1e-5f);
    // A period of 0 must give the same result as a period of 0.3.
    EXPECT_NEAR(EaseEvaluate(Ease::OutElastic, 0.15f, 1.0f, 0.0f), 1.0f + std::pow(2.0f, -1.5f), 1e-5f);
    // Amplitude 2 shifts the phase by asin(1/2): at 0.2 the swing is below 1 instead of above.
    EXPECT_NEAR(EaseEvaluate(Ease::OutElastic, 0.2f, 1.0f), 1.125f, 1e-5f);
    // The envelope at 0.2 is 2^-2 = 0.25. Amplitude 1 has sine 0.5 there, giving 1.125; amplitude
    // 2 has sine -0.5, giving 1 - 2 * 0.25 * 0.5 = 0.75.
    EXPECT_NEAR(EaseEvaluate(Ease::OutElastic, 0.2f, 2.0f), 0.75f, 1e-5f);
}

TEST(EaseTest, FlashCountAndCustomEase) {
    EXPECT_NEAR(EaseEvaluate(Ease::Flash, 1.0f, 3.0f), 1.0f, 1e-6f);  // odd count ends at the end value
    EXPECT_NEAR(EaseEvaluate(Ease::Flash, 0.5f, 3.0f), 0.5f, 1e-6f);  // going back in the second blink
    World world;
    world.SetFrameDelta(0.1f);
    float v = 0.0f;
    Tweens::To([&] { return v; }, [&](float n) { v = n; }, 1.0f, 1.0f).SetEase([](float t) { return t * t * t; });
    // Five 0.1 s frames put progress at 0.5, and the custom curve cubes it to 0.125.
    world.StepFrames(5);
    EXPECT_NEAR(v, 0.125f, 1e-5f);
}

struct ShakeWorld : ::testing::Test {
    World world;
    GameObject* go = nullptr;
    void SetUp() override {
        world.SetFrameDelta(0.02f);
        Random::InitState(7);
        go = &GameObject::Create("icon");
        // A rest position away from the origin shows that the motion is relative and ends where it
        // began, not at zero.
        go->transform().SetLocalPosition({1, 2, 3});
    }
    Vector3 Offset() const { return go->transform().localPosition() - Vector3(1, 2, 3); }
};

TEST_F(ShakeWorld, ShakeStaysWithinStrengthFadesAndReturns) {
    Tween shake = Tweens::DOShakePosition(go->transform(), 1.0f, 0.5f, 10, 90.0f, false, true);
    float early = 0.0f, late = 0.0f, most = 0.0f;
    // Fifty frames of 0.02 s span the whole second. Frames 0 to 14 count as early and 35 to 49 as
    // late; the gap between them makes the fade easy to tell apart.
    for (int i = 0; i < 50; ++i) {
        world.StepFrames(1);
        const float m = Offset().magnitude();
        most = std::max(most, m);
        if (i < 15) early = std::max(early, m);
        else if (i >= 35) late = std::max(late, m);
    }
    EXPECT_GT(early, 0.1f);
    EXPECT_LE(most, 0.5f + 1e-4f);
    EXPECT_LT(late, early);  // fading out
    // Fifty float steps of 0.02 need not add up to exactly 1 s, so one more frame makes sure the
    // end is reached.
    world.StepFrames(1);
    EXPECT_EQ(Offset(), Vector3::zero());
    EXPECT_FALSE(shake.IsActive());
}

TEST_F(ShakeWorld, ScaleShakeReturnsAndIsRepeatableWithASeed) {
    // Each run reseeds the generator and resets the scale, so both start from the same state.
    // Without the reseed the second shake would draw later random numbers and the comparison would
    // mean nothing.
    auto run = [&] {
        Random::InitState(3);
        go->transform().SetLocalScale(Vector3::one());
        Tweens::DOShakeScale(go->transform(), 0.5f, 0.1f, 6, 90.0f, true, ShakeRandomnessMode::Full);
        world.StepFrames(7);
        const Vector3 mid = go->transform().localScale();
        // 7 + 20 frames are 0.54 s, just past the 0.5 s shake.
        world.StepFrames(20);
        EXPECT_EQ(go->transform().localScale(), Vector3::one());
        return mid;
    };
    const Vector3 a = run();
    const Vector3 b = run();
    EXPECT_EQ(a, b);
    // Guards against two runs being equal merely because nothing moved.
    EXPECT_NE(a, Vector3::one());
}

TEST_F(ShakeWorld, PunchGoesOutThenSpringsBack) {
    // 1 s, vibrato 4: out to the punch at 0.25 s, back past the start at 0.5 s, home at the end.
    Tweens::DOPunchPosition(go->transform(), {0, 2, 0}, 1.0f, 4, 1.0f);
    world.StepFrames(13);  // 0.26 s: just past the peak
    EXPECT_GT(Offset().y, 1.8f);
    world.StepFrames(12);  // 0.5 s
    EXPECT_LT(Offset().y, -0.5f);
    // 51 frames in total, 1.02 s, so the punch has ended.
    world.StepFrames(26);
    EXPECT_EQ(Offset(), Vector3::zero());
    Tweens::DOPunchScale(go->transform(), {1, 1, 1}, 0.4f, 5, 0.0f);
    world.StepFrames(30);
    EXPECT_EQ(go->transform().localScale(), Vector3::one());
}

}  // namespace
}  // namespace sky
