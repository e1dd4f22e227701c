/*
 * Paces a loop that calls FrameEnded after each frame: the first call just sets the starting
 * times, later calls count fast frames while vsync is trusted, and otherwise sleep to the
 * deadline.
 */
#include "app/FramePacer.h"

#include <utility>

namespace sky {

FramePacer::FramePacer(int refreshHz, bool vsyncOn, Sleeper sleeper)
    : interval_(std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(1.0 / (refreshHz > 0 ? refreshHz : kDefaultRefreshHz)))),
      trustVsync_(vsyncOn),
      sleeper_(std::move(sleeper)) {}

void FramePacer::FrameEnded(Clock::time_point now) {
    if (!started_) {
        started_ = true;
        lastEnd_ = now;
        deadline_ = now + interval_;
        return;
    }
    if (trustVsync_) {
        // At 60 Hz the interval is about 16.7 ms: a 5 ms frame adds to the count, a 12 ms one
        // resets it.
        fastFrames_ = now - lastEnd_ < interval_ / 2 ? fastFrames_ + 1 : 0;
        lastEnd_ = now;
        if (fastFrames_ >= kFastFramesBeforeSleeping) {
            trustVsync_ = false;
            deadline_ = now + interval_;
        }
        return;
    }
    lastEnd_ = now;
    if (now < deadline_) {
        if (sleeper_) sleeper_(deadline_);
        deadline_ += interval_;
    } else {
        // An overrun starts a fresh grid rather than rushing to catch up.
        deadline_ = now + interval_;
    }
}

}  // namespace sky
