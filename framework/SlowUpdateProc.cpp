#include "framework/SlowUpdateProc.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace sky {

SlowUpdateProc::SlowUpdateProc(SlowUpdateDelegate slowUpdate, float updateTime)
    : slowUpdate_(std::move(slowUpdate)), updateTime_(updateTime) {}

void SlowUpdateProc::ProceedOnFixedUpdate(float deltaTime) {
    if (deltaTime < 0.0f) deltaTime = World::Current() ? Time::deltaTime() : 0.0f;
    if (updateCurrentTime_ <= 0.0f) {
        if (slowUpdate_) slowUpdate_();
        // Read after the callback: a callback that changed the period or the
        // countdown is honoured.
        updateCurrentTime_ += updateTime_;
    }
    updateCurrentTime_ -= deltaTime;
}

void SlowUpdateProc::CallTick(bool resetTimer) {
    if (slowUpdate_) slowUpdate_();
    if (resetTimer) Reset();
}

void SlowUpdateProc::Reset() { updateCurrentTime_ = updateTime_; }

}  // namespace sky
