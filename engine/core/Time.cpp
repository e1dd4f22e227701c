/*
 * Forwards each call to the TimeState of the current world, so a world has to be current even for
 * a plain read.
 */
#include "engine/core/Time.h"

#include <limits>

#include "engine/core/World.h"

namespace sky {
namespace {
TimeState& T() { return World::CurrentOrDie().time(); }
}  // namespace

float Time::deltaTime() { return T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
// Inside a fixed step this reports the fixed clock, as timeAsDouble does; the narrowing to float
// loses precision as the clock grows.
float Time::time() { auto& t = T(); return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time); }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(T().realtime); }
float Time::fixedTime() { return static_cast<float>(T().fixedTime); }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
// Zero, negative and NaN values are ignored and the old step stays, so the step can't be set to
// one that makes no progress.
void Time::SetFixedDeltaTime(float v) { if (v > 0) T().fixedDeltaTime = v; }
float Time::maximumDeltaTime() { return T().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float v) { if (v > 0) T().maximumDeltaTime = v; }
float Time::timeScale() { return T().timeScale; }
// A negative scale becomes 0, which IsPaused reports as paused; the clock can't be made to run
// backwards.
void Time::SetTimeScale(float v) { T().timeScale = v < 0 ? 0 : v; }
std::int64_t Time::frameCount() { return T().frameCount; }
bool Time::inFixedTimeStep() { return T().inFixedStep; }
bool Time::IsPaused() { return T().timeScale <= std::numeric_limits<float>::denorm_min(); }
double Time::timeAsDouble() { auto& t = T(); return t.inFixedStep ? t.fixedTime : t.time; }
double Time::realtimeAsDouble() { return T().realtime; }

}  // namespace sky
