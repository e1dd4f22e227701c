#pragma once
// FramePacer: keeps a windowed frame loop at the display's refresh rate.
//
// With working vsync the buffer swap already waits for the display and the
// pacer never sleeps. Some drivers accept a swap interval and then do not
// wait (software GL on a virtual display): once frames keep ending in well
// under half an interval, the pacer stops trusting vsync and sleeps to the
// refresh itself, on a fixed grid of deadlines so sleeps do not drift.
// The clock and the sleep are injected so tests run without real time.
#include <chrono>
#include <functional>

namespace sky {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    using Sleeper = std::function<void(Clock::time_point until)>;

    static constexpr int kDefaultRefreshHz = 60;
    // Frames in a row that must come too fast before vsync is distrusted.
    static constexpr int kFastFramesBeforeSleeping = 30;

    // refreshHz <= 0 means unknown: 60 Hz. vsyncOn: the driver accepted a
    // swap interval of 1.
    FramePacer(int refreshHz, bool vsyncOn, Sleeper sleeper);

    // Call once a frame has been presented; may sleep until the next deadline.
    void FrameEnded(Clock::time_point now);

    Clock::duration interval() const { return interval_; }
    // True while the pacer sleeps to the refresh (no vsync, or vsync distrusted).
    bool sleeping() const { return !trustVsync_; }

private:
    Clock::duration interval_;
    bool trustVsync_;
    int fastFrames_ = 0;
    bool started_ = false;
    Clock::time_point lastEnd_{};
    Clock::time_point deadline_{};
    Sleeper sleeper_;
};

}  // namespace sky
