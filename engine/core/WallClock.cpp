/*
 * Serves the date and time from one of three sources held in a mutex-guarded state. The setters
 * replace source, instant and offset together, and each getter goes through Read, which copies
 * them under the lock and then computes the result outside it.
 */
#include "engine/core/WallClock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>

#include "engine/core/World.h"

namespace sky {
namespace {

enum class Source { System, Fixed, GameClock };

struct State {
    std::mutex mutex;
    Source source = Source::System;
    std::int64_t utcMillis = 0;  // the instant (Fixed) or the start (GameClock)
    std::int32_t offsetSeconds = 0;
};

State& S() {
    static State s;
    return s;
}

// The offset is looked up for the given instant, so it follows daylight saving at that moment. A
// failed conversion counts as UTC.
std::int32_t SystemOffsetSecondsAt(std::int64_t utcMillis) {
    const std::time_t t = static_cast<std::time_t>(utcMillis / 1000);
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return static_cast<std::int32_t>(local.tm_gmtoff);
}

struct Reading {
    std::int64_t utcMillis;
    std::int32_t offsetSeconds;
};

// One read of the source, so the instant and the offset agree.
Reading Read() {
    State& s = S();
    Source source;
    Reading r{};
    {
        std::lock_guard lock(s.mutex);
        source = s.source;
        // Copied so the lock is not held while the system clock or the world is read.
        r = {s.utcMillis, s.offsetSeconds};
    }
    switch (source) {
        case Source::System: {
            using namespace std::chrono;
            const std::int64_t now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
            return {now, SystemOffsetSecondsAt(now)};
        }
        case Source::Fixed: return r;
        case Source::GameClock: {
            const World* w = World::Current();
            // With a start of 1000 ms and realtime at 2.5 s this gives 3500 ms. Without a world
            // the clock stays at its start.
            if (w) r.utcMillis += static_cast<std::int64_t>(std::llround(w->time().realtime * 1000.0));
            return r;
        }
    }
    return r;
}

void Set(Source source, std::int64_t utcMillis, std::int32_t offsetSeconds) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.source = source;
    s.utcMillis = utcMillis;
    s.offsetSeconds = offsetSeconds;
}

}  // namespace

std::int64_t WallClock::UtcNowMillis() { return Read().utcMillis; }

std::int32_t WallClock::UtcOffsetSeconds() { return Read().offsetSeconds; }

std::int64_t WallClock::LocalNowMillis() {
    const Reading r = Read();
    // Widened to 64 bits before multiplying. An offset of 7200 s adds 7,200,000 ms.
    return r.utcMillis + std::int64_t{r.offsetSeconds} * 1000;
}

// The zeros are placeholders: Read ignores both values for this source.
void WallClock::UseSystemClock() { Set(Source::System, 0, 0); }

void WallClock::SetFixed(std::int64_t utcMillis, std::int32_t utcOffsetSeconds) {
    Set(Source::Fixed, utcMillis, utcOffsetSeconds);
}

void WallClock::FollowGameClock(std::int64_t startUtcMillis, std::int32_t utcOffsetSeconds) {
    Set(Source::GameClock, startUtcMillis, utcOffsetSeconds);
}

bool WallClock::usesSystemClock() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.source == Source::System;
}

}  // namespace sky
