#pragma once
// A throttled tick: its owner steps it from a per-frame or per-physics-step
// hook and it runs its callback once every `updateTime` seconds. The first
// step runs at once; lateness carries over, and one step runs the callback
// at most once.
#include <functional>

namespace sky {

using SlowUpdateDelegate = std::function<void()>;

class SlowUpdateProc {
public:
    SlowUpdateProc(SlowUpdateDelegate slowUpdate, float updateTime);

    // One step. A negative deltaTime means the engine's frame delta (scaled
    // game time; the physics step inside a physics-step hook).
    void ProceedOnFixedUpdate(float deltaTime = -1.0f);
    // Runs the callback now; with resetTimer the countdown restarts at the period.
    void CallTick(bool resetTimer);
    // Countdown = period.
    void Reset();
    // Time accumulated since the last run: period - countdown.
    float DeltaTime() const { return updateTime_ - updateCurrentTime_; }
    float UpdateTime() const { return updateTime_; }
    void SetUpdateTime(float value) { updateTime_ = value; }
    // Seconds to the next run; 0 or less means the next step runs.
    float CurrentTime() const { return updateCurrentTime_; }

private:
    SlowUpdateDelegate slowUpdate_;
    float updateTime_;
    float updateCurrentTime_ = 0.0f;
};

}  // namespace sky
