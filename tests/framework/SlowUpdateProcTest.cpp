// Throttled tick: firing sequence, carried lateness, honoured changes.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "framework/SlowUpdateProc.h"

namespace sky {
namespace {

// Drives SlowUpdateProc with fixed deltas and compares both the steps at which it fires and its
// countdown after each step. The countdown starts at zero, and a step fires when it is at or below
// zero on entry; firing adds the period, and the step's delta is subtracted either way. With
// period 1 and delta 0.75 it goes 0, 0.25, -0.5, -0.25, so steps 1 and 3 fire and step 2 does not.
// The other tests cover changes made by the callback and deltas taken from the world.
struct TickCase {
    const char* name;
    float period;
    float delta;
    std::vector<int> firingSteps;      // 1-based, within the first 9 steps
    std::vector<float> countdowns;     // after each step
};

class SlowUpdateSequence : public ::testing::TestWithParam<TickCase> {};

TEST_P(SlowUpdateSequence, FiresAtTheExpectedSteps) {
    const TickCase& c = GetParam();
    int calls = 0;
    std::vector<int> fired;
    SlowUpdateProc tick([&] { ++calls; }, c.period);
    // The number of listed countdowns sets how many steps a case runs.
    for (int step = 1; step <= static_cast<int>(c.countdowns.size()); ++step) {
        const int before = calls;
        tick.ProceedOnFixedUpdate(c.delta);
        if (calls > before) fired.push_back(step);
        EXPECT_FLOAT_EQ(tick.CurrentTime(), c.countdowns[static_cast<std::size_t>(step - 1)]) << "step " << step;
    }
    EXPECT_EQ(fired, c.firingSteps);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SlowUpdateSequence,
    ::testing::Values(
        TickCase{"ThreeInFour", 1.0f, 0.75f, {1, 3, 4, 5, 7, 8, 9}, {0.25f, -0.5f, -0.25f, 0.0f, 0.25f, -0.5f, -0.25f, 0.0f, 0.25f}},
        // A delta larger than the period: once per step, sinking below zero.
        TickCase{"DeltaAbovePeriod", 1.0f, 2.5f, {1, 2, 3, 4}, {-1.5f, -3.0f, -4.5f, -6.0f}},
        TickCase{"ZeroDelta", 1.0f, 0.0f, {1}, {1.0f, 1.0f, 1.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SlowUpdateProc, CallbackChangesToPeriodAndCountdownAreHonoured) {
    // The callback needs the object it is handed to, so it goes through a pointer that is filled
    // in before the first step.
    SlowUpdateProc* self = nullptr;
    int calls = 0;
    SlowUpdateProc tick([&] {
        ++calls;
        self->SetUpdateTime(3.0f);
    }, 1.0f);
    self = &tick;
    tick.ProceedOnFixedUpdate(0.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(tick.CurrentTime(), 2.5f);  // the new period was added
    EXPECT_FLOAT_EQ(tick.DeltaTime(), 0.5f);
    tick.CallTick(true);
    EXPECT_EQ(calls, 2);
    // The countdown is set to the period of 3, not raised by it from 2.5 to 5.5.
    EXPECT_FLOAT_EQ(tick.CurrentTime(), 3.0f);
    tick.Reset();
    EXPECT_FLOAT_EQ(tick.CurrentTime(), 3.0f);
}

TEST(SlowUpdateProc, NegativeDeltaUsesTheScaledFrameDeltaAndStopsWhilePaused) {
    World world;
    world.SetFrameDelta(0.25f);
    int calls = 0;
    SlowUpdateProc tick([&] { ++calls; }, 1.0f);
    world.StepFrames(1);
    tick.ProceedOnFixedUpdate(-1.0f);
    EXPECT_FLOAT_EQ(tick.CurrentTime(), 0.75f);
    // A time scale of zero makes the frame delta zero, so 0.75 stays and nothing fires.
    world.time().timeScale = 0.0f;
    world.StepFrames(1);
    tick.ProceedOnFixedUpdate();
    EXPECT_FLOAT_EQ(tick.CurrentTime(), 0.75f);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace sky
