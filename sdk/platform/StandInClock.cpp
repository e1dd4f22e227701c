/*
 * Keeps the timing mode in one atomic, as jobs may be posted from any thread.
 */
#include "sdk/platform/StandInClock.h"

#include <atomic>

namespace sky {
namespace {
std::atomic<StandInTiming> g_timing{StandInTiming::GameClock};
}

StandInTiming StandInClock::timing() { return g_timing.load(); }

// Jobs already queued keep the mode they were posted under.
void StandInClock::SetTiming(StandInTiming timing) { g_timing.store(timing); }

}  // namespace sky
