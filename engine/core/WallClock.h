#pragma once
// The date and time of day, for every value the game stores or sends that
// depends on it (the date of the last session, rules counted in days or
// hours, dates shown as text). Everything that reads the wall clock reads it
// here, so one setting fixes it for every subsystem: window builds read the
// system clock and time zone; headless runs a simulated clock that starts at
// a fixed instant and runs with the game clock, so their stored values
// repeat; tests stand it at an instant of their choice.
//
// Instants are milliseconds since 1970-01-01 00:00 UTC; the local date-time
// is that instant plus the local offset from UTC (daylight saving included),
// counted the same way from 1970-01-01 00:00 local time.
//
// Reads and settings are safe from any thread; a clock that follows the game
// clock reads the current world's, which only the main thread may do.
#include <cstdint>

namespace sky {

class WallClock {
public:
    WallClock() = delete;

    static std::int64_t UtcNowMillis();
    // Seconds east of UTC now.
    static std::int32_t UtcOffsetSeconds();
    static std::int64_t LocalNowMillis();

    // The system clock and time zone (the default).
    static void UseSystemClock();
    // Stands at this instant, with this offset, until set again.
    static void SetFixed(std::int64_t utcMillis, std::int32_t utcOffsetSeconds = 0);
    // Reads `startUtcMillis` plus the current world's unscaled clock
    // (`Time::realtimeAsDouble`, 0 without a world), with this offset.
    static void FollowGameClock(std::int64_t startUtcMillis, std::int32_t utcOffsetSeconds = 0);
    static bool usesSystemClock();
};

}  // namespace sky
