// The one wall clock: the system's date and zone, an instant a test fixes,
// and the simulated clock of headless runs that runs with the world's
// unscaled clock.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "engine/core/WallClock.h"
#include "engine/core/World.h"

namespace sky {
namespace {

constexpr std::int64_t kNewYear2024 = 1704067200000;  // 2024-01-01 00:00 UTC

class WallClockTest : public ::testing::Test {
protected:
    void TearDown() override { WallClock::UseSystemClock(); }
};

TEST_F(WallClockTest, FixedInstantReadsTheSameInUtcAndLocalTime) {
    WallClock::SetFixed(kNewYear2024, -5 * 3600);
    EXPECT_FALSE(WallClock::usesSystemClock());
    EXPECT_EQ(WallClock::UtcNowMillis(), kNewYear2024);
    EXPECT_EQ(WallClock::UtcOffsetSeconds(), -5 * 3600);
    EXPECT_EQ(WallClock::LocalNowMillis(), kNewYear2024 - 5LL * 3600 * 1000);
}

TEST_F(WallClockTest, FollowingTheGameClockAddsTheWorldsUnscaledTime) {
    WallClock::FollowGameClock(kNewYear2024, 3600);
    {
        World world;
        world.SetFrameDelta(0.25f);
        EXPECT_EQ(WallClock::UtcNowMillis(), kNewYear2024);
        world.StepFrames(6);
        world.time().timeScale = 0;  // paused: the date still runs
        world.StepFrames(2);
        EXPECT_EQ(WallClock::UtcNowMillis(), kNewYear2024 + 2000);
        EXPECT_EQ(WallClock::LocalNowMillis(), kNewYear2024 + 2000 + 3600 * 1000);
    }
    EXPECT_EQ(WallClock::UtcNowMillis(), kNewYear2024);  // no world: the start
}

TEST_F(WallClockTest, SystemClockReadsTheSystemDateAndZone) {
    WallClock::SetFixed(0);
    WallClock::UseSystemClock();
    EXPECT_TRUE(WallClock::usesSystemClock());
    using namespace std::chrono;
    const std::int64_t before = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const std::int64_t utc = WallClock::UtcNowMillis();
    const std::int64_t after = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    EXPECT_GE(utc, before);
    EXPECT_LE(utc, after);

    const std::time_t t = static_cast<std::time_t>(utc / 1000);
    std::tm local{};
    ASSERT_NE(localtime_r(&t, &local), nullptr);
    EXPECT_EQ(WallClock::UtcOffsetSeconds(), local.tm_gmtoff);
    // Local time is the instant moved by the zone's offset, to the millisecond.
    const std::int64_t localNow = WallClock::LocalNowMillis();
    EXPECT_LE(std::llabs(localNow - local.tm_gmtoff * 1000LL - utc), after - before + 1000);
}

}  // namespace
}  // namespace sky
