#include "app/FramePacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace sky {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

// A simulated clock: a sleep moves it to the wake-up time.
struct SimulatedTime {
    Clock::time_point now{};
    std::vector<Clock::time_point> wakeUps;
    FramePacer::Sleeper Sleeper() {
        return [this](Clock::time_point until) {
            wakeUps.push_back(until);
            if (until > now) now = until;
        };
    }
};

TEST(FramePacerTest, IntervalFollowsTheDisplayRefreshWith60HzWhenUnknown) {
    EXPECT_EQ(FramePacer(0, false, {}).interval(), std::chrono::duration_cast<Clock::duration>(1s) / 60);
    EXPECT_EQ(FramePacer(-5, false, {}).interval(), std::chrono::duration_cast<Clock::duration>(1s) / 60);
    EXPECT_NEAR(std::chrono::duration<double>(FramePacer(144, false, {}).interval()).count(), 1.0 / 144, 1e-9);
}

// Without vsync, frames that take 2 ms each are held to the refresh rate on a
// fixed grid: sleeps do not drift by the frame's own cost.
TEST(FramePacerTest, WithoutVsyncFramesSleepToAFixedGrid) {
    SimulatedTime t;
    FramePacer pacer(60, false, t.Sleeper());
    const Clock::time_point start = t.now;
    for (int frame = 0; frame < 120; ++frame) {
        t.now += 2ms;  // the frame's work
        pacer.FrameEnded(t.now);
    }
    ASSERT_EQ(t.wakeUps.size(), 119u);
    for (std::size_t i = 0; i < t.wakeUps.size(); ++i)
        EXPECT_EQ(t.wakeUps[i], start + 2ms + pacer.interval() * static_cast<int>(i + 1)) << i;
}

TEST(FramePacerTest, AnOverrunStartsAFreshGridInsteadOfCatchingUp) {
    SimulatedTime t;
    FramePacer pacer(60, false, t.Sleeper());
    pacer.FrameEnded(t.now);
    t.now += 100ms;  // a long frame: six intervals late
    const Clock::time_point overrunEnd = t.now;
    pacer.FrameEnded(t.now);
    EXPECT_TRUE(t.wakeUps.empty());
    t.now += 1ms;
    pacer.FrameEnded(t.now);
    ASSERT_EQ(t.wakeUps.size(), 1u);
    EXPECT_EQ(t.wakeUps[0], overrunEnd + pacer.interval());
}

// Working vsync: the swap waits, frames come one interval apart, and the
// pacer never adds a sleep. A driver that accepts vsync but does not wait is
// found out after a run of fast frames, and from then on the pacer sleeps.
TEST(FramePacerTest, VsyncIsTrustedUntilFramesKeepComingTooFast) {
    {
        SimulatedTime t;
        FramePacer pacer(60, true, t.Sleeper());
        for (int frame = 0; frame < 300; ++frame) {
            t.now += pacer.interval();
            pacer.FrameEnded(t.now);
        }
        EXPECT_TRUE(t.wakeUps.empty());
        EXPECT_FALSE(pacer.sleeping());
    }
    {
        SimulatedTime t;
        FramePacer pacer(60, true, t.Sleeper());
        int framesBeforeSleeping = 0;
        for (int frame = 0; frame < 200 && t.wakeUps.empty(); ++frame) {
            t.now += 1ms;
            pacer.FrameEnded(t.now);
            ++framesBeforeSleeping;
        }
        EXPECT_TRUE(pacer.sleeping());
        EXPECT_EQ(framesBeforeSleeping, FramePacer::kFastFramesBeforeSleeping + 2);
        // One slow frame in the fast run would have reset the count.
    }
    {
        SimulatedTime t;
        FramePacer pacer(60, true, t.Sleeper());
        for (int frame = 0; frame < 200; ++frame) {
            t.now += frame % 20 == 19 ? pacer.interval() : 1ms;
            pacer.FrameEnded(t.now);
        }
        EXPECT_FALSE(pacer.sleeping());
        EXPECT_TRUE(t.wakeUps.empty());
    }
}

}  // namespace
}  // namespace sky
