/*
 * Drives tweens through a world stepped by hand in 0.1 s frames and checks values, callback counts
 * and handle state after a counted number of frames. Many tests tween a local float through getter
 * and setter lambdas; others move a transform. With Ease::Linear the value shows progress
 * directly, while tweens without SetEase follow the default OutQuad curve. The lambdas refer to
 * locals of the test body, so no frame may run after it returns.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

namespace sky {
namespace {

// A world stepping 0.1 s frames, with one object to move.
struct TweenWorld : ::testing::Test {
    World world;
    GameObject* go = nullptr;
    void SetUp() override {
        world.SetFrameDelta(0.1f);
        go = &GameObject::Create("box");
    }
    Transform& t() { return go->transform(); }
    float x() { return t().position().x; }
};

using TweenTiming = TweenWorld;

TEST_F(TweenTiming, ReachesTheEndAtItsDurationWithTheDefaultEase) {
    int completes = 0;
    Tween tw = Tweens::DOMove(t(), {2, 0, 0}, 1.0f).OnComplete([&] { ++completes; });
    world.StepFrames(5);
    EXPECT_NEAR(x(), 2.0f * 0.75f, 1e-4f);  // OutQuad at half time
    EXPECT_TRUE(tw.IsPlaying());
    world.StepFrames(5);
    EXPECT_NEAR(x(), 2.0f, 1e-5f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(tw.IsActive());
    // Frames after the end must neither fire OnComplete again nor leave the tween counted as
    // active.
    world.StepFrames(3);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// One combination of clock choice and time scale, for a tween from 0 to 1 over 1 s.
struct ClockCase {
    bool unscaled;
    float timeScale;
    float expected;  // progress after 0.5 s of frames
};

// TweenWorld already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class TweenClock : public TweenWorld, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(TweenClock, ScaledTweensFollowTheTimeScaleUnscaledOnesDoNot) {
    const ClockCase& c = GetParam();
    Time::SetTimeScale(c.timeScale);
    float v = 0.0f;
    Tweens::To([&] { return v; }, [&](float n) { v = n; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(c.unscaled);
    // Five frames are 0.5 s of unscaled time. At time scale 0.5 a scaled tween advances 5 * 0.05 =
    // 0.25, and at scale 0 it stands still, while an unscaled one reaches 0.5 in both cases.
    world.StepFrames(5);
    EXPECT_NEAR(v, c.expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Clocks, TweenClock,
                         ::testing::Values(ClockCase{false, 1.0f, 0.5f}, ClockCase{false, 0.0f, 0.0f},
                                           ClockCase{false, 0.5f, 0.25f}, ClockCase{true, 0.0f, 0.5f},
                                           ClockCase{true, 0.5f, 0.5f}));

TEST_F(TweenTiming, DelayPauseAndPlay) {
    float v = 0.0f;
    int starts = 0;
    Tween tw = Tweens::To([&] { return v; }, [&](float n) { v = n; }, 10.0f, 1.0f)
                   .SetEase(Ease::Linear)
                   .SetDelay(0.3f)
                   .OnStart([&] { ++starts; });
    // 0.2 s is still inside the 0.3 s delay, so OnStart has not run.
    world.StepFrames(2);
    EXPECT_EQ(starts, 0);
    v = 4.0f;  // the start value is read when the delay is over
    world.StepFrames(5);  // 0.7 s: 0.4 s past the delay
    EXPECT_EQ(starts, 1);
    // The start value is the 4 written during the delay, not the 0 at creation: 4 + (10 - 4) * 0.4
    // = 6.4.
    EXPECT_NEAR(v, 4.0f + 6.0f * 0.4f, 1e-4f);
    tw.Pause();
    EXPECT_FALSE(tw.IsPlaying());
    world.StepFrames(4);
    EXPECT_NEAR(v, 6.4f, 1e-4f);
    tw.Play();
    world.StepFrames(6);
    EXPECT_NEAR(v, 10.0f, 1e-4f);
    // 17 frames, 1.7 s, have passed since creation. Elapsed leaves out the 0.3 s delay and the 0.4
    // s pause, which gives 1.0.
    EXPECT_NEAR(tw.Elapsed(), 1.0f, 1e-5f);
}

// Expected state after a number of frames for a tween from 1 to 3 that takes 1 s per loop, so the
// value changes by 0.2 a frame.
struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    int frames;
    float expected;
    int steps;  // OnStepComplete calls so far
    bool active;
};

class TweenLoops : public TweenWorld, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, Value) {
    const LoopCase& c = GetParam();
    float v = 1.0f;
    int steps = 0;
    Tween tw = Tweens::To([&] { return v; }, [&](float n) { v = n; }, 3.0f, 1.0f)
                   .SetEase(Ease::Linear)
                   .SetLoops(c.loops, c.type)
                   .OnStepComplete([&] { ++steps; });
    world.StepFrames(c.frames);
    EXPECT_NEAR(v, c.expected, 1e-4f) << c.name;
    EXPECT_EQ(steps, c.steps) << c.name;
    EXPECT_EQ(tw.IsActive(), c.active) << c.name;
}

// YoyoBack: 17 frames are 0.7 s into the return, 3 - 2 * 0.7 = 1.6. Incremental adds the 2 of each
// pass to the next start, 1 to 3 to 5 to 7, so at 2.5 s it is 5 + 1 = 6. Endless uses -1 loops:
// 10.3 s is ten finished loops and 1 + 2 * 0.3 = 1.6. The lambda at the end turns the name field
// into the test name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Loops, TweenLoops,
    ::testing::Values(LoopCase{"RestartMid", 2, LoopType::Restart, 15, 2.0f, 1, true},
                      LoopCase{"RestartEnd", 2, LoopType::Restart, 20, 3.0f, 2, false},
                      LoopCase{"YoyoBack", 2, LoopType::Yoyo, 17, 1.6f, 1, true},
                      LoopCase{"YoyoEndsAtStart", 2, LoopType::Yoyo, 25, 1.0f, 2, false},
                      LoopCase{"Incremental", 3, LoopType::Incremental, 30, 7.0f, 3, false},
                      LoopCase{"IncrementalMid", 3, LoopType::Incremental, 25, 6.0f, 2, true},
                      LoopCase{"Endless", -1, LoopType::Restart, 103, 1.6f, 10, true}),
    [](const ::testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

TEST_F(TweenTiming, KillWithAndWithoutCompleting) {
    float a = 0.0f, b = 0.0f;
    int completes = 0, kills = 0;
    Tween ta = Tweens::To([&] { return a; }, [&](float n) { a = n; }, 1.0f, 1.0f)
                   .SetEase(Ease::Linear)
                   .OnComplete([&] { ++completes; })
                   .OnKill([&] { ++kills; });
    Tween tb = Tweens::To([&] { return b; }, [&](float n) { b = n; }, 1.0f, 1.0f)
                   .SetEase(Ease::Linear)
                   .OnComplete([&] { ++completes; })
                   .OnKill([&] { ++kills; });
    world.StepFrames(3);
    // A plain Kill leaves the value where it is, at 0.3, and fires only OnKill. Kill(true) first
    // jumps to the end value and fires OnComplete as well, hence one completion but two kills.
    ta.Kill();
    tb.Kill(true);
    EXPECT_NEAR(a, 0.3f, 1e-5f);
    EXPECT_NEAR(b, 1.0f, 1e-5f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 2);
    EXPECT_FALSE(ta.IsActive());
    ta.Kill();  // harmless on an ended tween
    world.StepFrames(5);
    EXPECT_NEAR(a, 0.3f, 1e-5f);

    float c = 0.0f;
    Tween tc = Tweens::To([&] { return c; }, [&](float n) { c = n; }, 5.0f, 2.0f).OnComplete([&] { ++completes; });
    world.StepFrames(1);
    // Complete ends the tween at once at its end value, 0.1 s into 2 s, and raises the shared
    // completion count to 2.
    tc.Complete();
    EXPECT_FLOAT_EQ(c, 5.0f);
    EXPECT_EQ(completes, 2);
    EXPECT_FALSE(tc.IsActive());
    // A handle with no tween behind it accepts setters and Kill without effect, and chaining still
    // works.
    Tween empty;
    empty.SetEase(Ease::InBack).Kill();
    EXPECT_FALSE(empty.IsActive());
}

TEST_F(TweenTiming, DiesWithItsTargetOrLink) {
    auto& other = GameObject::Create("other");
    int kills = 0;
    Tween move = Tweens::DOMove(t(), {5, 0, 0}, 1.0f).OnKill([&] { ++kills; });
    Tween scale = Tweens::DOScale(t(), 2.0f, 1.0f);
    float v = 0.0f;
    // This tween writes a plain float and has no object as its target; SetLink ties its life to
    // other.
    Tween linked = Tweens::To([&] { return v; }, [&](float n) { v = n; }, 1.0f, 1.0f).SetLink(other);
    EXPECT_TRUE(Tweens::IsTweening(t()));
    EXPECT_TRUE(Tweens::IsTweening(*go));  // through its transform
    world.StepFrames(2);
    Destroy(go);
    Destroy(&other);
    world.StepFrames(1);  // destroyed at the end of this frame
    world.StepFrames(1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(scale.IsActive());
    EXPECT_FALSE(linked.IsActive());
    // The death of the target ends the tween through the kill path, so OnKill runs once.
    EXPECT_EQ(kills, 1);
    const float frozen = v;
    world.StepFrames(3);
    EXPECT_FLOAT_EQ(v, frozen);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTiming, KillByTarget) {
    auto& other = GameObject::Create("other");
    Tween a = Tweens::DOMove(t(), {1, 0, 0}, 1.0f);
    Tween b = Tweens::DOScale(t(), 3.0f, 1.0f);
    Tween c = Tweens::DOMove(other.transform(), {1, 0, 0}, 1.0f);
    float v = 0.0f;
    Tween d = Tweens::To([&] { return v; }, [&](float n) { v = n; }, 1.0f, 1.0f).SetTarget(t());
    world.StepFrames(1);
    // The count of 3 is the move, the scale and the float tween that SetTarget attached to the
    // same transform. The tween on the other object is untouched and is the one KillAll finds
    // afterwards.
    EXPECT_EQ(Tweens::Kill(*go, true), 3);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(d.IsActive());
    EXPECT_TRUE(c.IsActive());
    EXPECT_EQ(t().localScale(), Vector3(3, 3, 3));  // completed
    EXPECT_EQ(Tweens::KillAll(), 1);
    EXPECT_FALSE(c.IsActive());
}

TEST_F(TweenTiming, TransformAndValueShortcuts) {
    auto& child = GameObject::Create("child", &t());
    t().SetPosition({10, 0, 0});
    Tweens::DOLocalMove(child.transform(), {0, 1, 0}, 1.0f).SetEase(Ease::Linear);
    Tweens::DORotate(t(), {0, 90, 0}, 1.0f).SetEase(Ease::Linear);
    // FastBeyond360 keeps the full 720 degrees; taking the shortest way to the same orientation
    // would mean no turn at all.
    Tweens::DOLocalRotate(child.transform(), {0, 0, 720}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Color color = Color::white();
    Tweens::DOColor([&] { return color; }, [&](Color c) { color = c; }, Color::red(), 1.0f).SetEase(Ease::Linear);
    Color faded = Color(0.2f, 0.4f, 0.6f, 1.0f);
    Tweens::DOFade([&] { return faded; }, [&](Color c) { faded = c; }, 0.0f, 1.0f).SetEase(Ease::Linear);
    std::vector<float> values;
    Tweens::DOValue(10.0f, 20.0f, 1.0f, [&](float v) { values.push_back(v); }).SetEase(Ease::Linear);
    auto& snapped = GameObject::Create("snapped");
    Tweens::DOMove(snapped.transform(), {2, 4, 6}, 1.0f, true);
    world.StepFrames(5);
    EXPECT_NEAR(child.transform().localPosition().y, 0.5f, 1e-5f);
    EXPECT_NEAR(t().eulerAngles().y, 45.0f, 1e-3f);
    // A quaternion's w is the cosine of half the angle: after 360 degrees that is cos 180 = -1,
    // while an object that never turned would have +1.
    EXPECT_NEAR(child.transform().localRotation().w, -1.0f, 1e-4f);  // half of 720: a full turn
    EXPECT_EQ(color, Color(1.0f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(faded, Color(0.2f, 0.4f, 0.6f, 0.5f));
    EXPECT_NEAR(values.back(), 15.0f, 1e-4f);
    // Unsnapped, the position would be (1.5, 3, 4.5); the halves go up to 2 and 5.
    EXPECT_EQ(snapped.transform().position(), Vector3(2, 3, 5));  // OutQuad: 0.75 of (2, 4, 6), snapped
    world.StepFrames(5);
    EXPECT_EQ(t().rotation(), Quaternion::Euler(0, 90, 0));
    // The child's local (0, 1, 0) lies on the parent's turning axis, so the 90 degree turn leaves
    // it in place and only the parent's x of 10 is added.
    EXPECT_EQ(child.transform().position(), Vector3(10, 1, 0));
}

TEST(TweenLifetimeTest, HandlesOutliveTheirWorldAndCallbacksMayStartTweens) {
    // Declared outside the inner block so that the handle is still there after the world has been
    // destroyed.
    Tween kept;
    float v = 0.0f;
    {
        World world;
        world.SetFrameDelta(0.1f);
        Tween second;
        kept = Tweens::To([&] { return v; }, [&](float n) { v = n; }, 1.0f, 0.2f).OnComplete([&] {
            // Starts from inside the completion callback, when v is 1, and runs to -1 over 10 s.
            second = Tweens::To([&] { return v; }, [&](float n) { v = n; }, -1.0f, 10.0f).SetEase(Ease::Linear);
        });
        world.StepFrames(2);
        EXPECT_FLOAT_EQ(v, 1.0f);
        EXPECT_TRUE(second.IsActive());
        world.StepFrames(1);  // the tween made in a callback starts with the next pass
        // One 0.1 s frame is a hundredth of the 10 s, so v drops by 2 * 0.01 to 0.98.
        EXPECT_NEAR(v, 1.0f - 2.0f * 0.01f, 1e-5f);
        // The second tween has most of its time left, so the handle refers to a running tween when
        // the world goes away.
        kept = second;
    }
    EXPECT_FALSE(kept.IsActive());
    // With the world gone these calls do nothing; had they completed the tween, v would be -1 and
    // not 0.98.
    kept.Kill(true);
    kept.Complete();
    EXPECT_NEAR(v, 0.98f, 1e-5f);
}

}  // namespace
}  // namespace sky
