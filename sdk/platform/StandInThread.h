#pragma once
// The own thread of an SDK stand-in that answers through callbacks, as the
// real SDK does. Jobs are posted with a delay and run on the thread one at a
// time, in due order, then post order.
//
// On the game clock (StandInClock) a job is due at the world's unscaled time
// of posting plus its delay. At the start of every frame (the FrameStart
// phase of the world current at creation) the world hands the thread the
// frame's time and waits until every job due by then has run, jobs those
// jobs post included: an answer always arrives before the same frame, and
// never while a frame runs (a job posted during a frame waits for the next
// frame's start, even with no delay). In real time a job runs once its delay has
// passed on the wall clock, whenever that is.
//
// Made on the main thread. A job must never wait for the main thread.
// Destruction stops the thread: queued jobs are dropped and a running job
// is waited for (when the last owner lets go on the thread itself, the
// thread is detached and ends after its job).
#include <cstddef>
#include <functional>
#include <memory>
#include <thread>

namespace sky {

class StandInThread {
public:
    StandInThread();
    ~StandInThread();
    StandInThread(const StandInThread&) = delete;
    StandInThread& operator=(const StandInThread&) = delete;

    // Any thread.
    void Post(float delaySeconds, std::function<void()> job);
    // Game clock: runs every job due by `now` and returns once they have run
    // (what the world does each frame; tests may call it between frames).
    // Never call it from a job.
    void AdvanceTo(double now);
    // Blocks until no job is running or could run now; in real time, until
    // every queued job has run.
    void WaitIdle();
    std::size_t queuedJobs() const;
    std::thread::id id() const { return thread_.get_id(); }

    struct State;

private:
    std::shared_ptr<State> state_;
    std::thread thread_;
};

}  // namespace sky
