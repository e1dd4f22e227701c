#include "sdk/platform/StandInThread.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "sdk/platform/StandInClock.h"

namespace sky {

using SteadyClock = std::chrono::steady_clock;

struct StandInThread::State {
    struct Job {
        bool onGameClock;
        double due;                  // game clock: seconds of the world's unscaled clock
        SteadyClock::time_point at;  // real time
        std::uint64_t sequence;
        std::uint64_t epoch;         // game clock: the first pump that may run it
        std::function<void()> fn;
    };

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::vector<Job> jobs;
    std::uint64_t nextSequence = 1;
    double clock = 0;  // game clock: the time new jobs count from
    double released = -std::numeric_limits<double>::infinity();  // game-clock jobs due by this may run
    // Pumps so far. A job posted outside a pump (from the main thread while a
    // frame runs) waits for the next one, even when it is due already; a job
    // posted during a pump (by a job) runs in it.
    std::uint64_t epoch = 0;
    bool pumping = false;
    bool busy = false;
    bool stop = false;

    // Index of the job to run now, if any (under the lock).
    std::optional<std::size_t> Runnable(SteadyClock::time_point now) const {
        std::optional<std::size_t> best;
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            const Job& j = jobs[i];
            if (j.onGameClock ? (j.epoch > epoch || j.due > released + kTimeTolerance) : j.at > now) continue;
            if (!best || Before(j, jobs[*best])) best = i;
        }
        return best;
    }
    static bool Before(const Job& a, const Job& b) {
        if (a.onGameClock != b.onGameClock) return a.onGameClock;
        if (a.onGameClock ? a.due != b.due : a.at != b.at) return a.onGameClock ? a.due < b.due : a.at < b.at;
        return a.sequence < b.sequence;
    }
    std::optional<SteadyClock::time_point> NextRealTime() const {
        std::optional<SteadyClock::time_point> next;
        for (const Job& j : jobs)
            if (!j.onGameClock && (!next || j.at < *next)) next = j.at;
        return next;
    }
    bool HasRealTimeJobs() const { return NextRealTime().has_value(); }

    void AdvanceTo(double now) {
        std::unique_lock lock(mutex);
        clock = std::max(clock, now);
        released = std::max(released, now);
        ++epoch;
        pumping = true;
        wake.notify_all();
        idle.wait(lock, [&] { return stop || (!busy && !Runnable(SteadyClock::now())); });
        pumping = false;
    }

    static void Run(const std::shared_ptr<State>& s) {
        std::unique_lock lock(s->mutex);
        for (;;) {
            if (s->stop) break;
            const std::optional<std::size_t> i = s->Runnable(SteadyClock::now());
            if (!i) {
                s->idle.notify_all();
                if (const auto next = s->NextRealTime()) {
                    s->wake.wait_until(lock, *next);
                } else {
                    s->wake.wait(lock);
                }
                continue;
            }
            std::function<void()> fn = std::move(s->jobs[*i].fn);
            s->jobs.erase(s->jobs.begin() + static_cast<std::ptrdiff_t>(*i));
            s->busy = true;
            lock.unlock();
            fn();
            fn = nullptr;  // what the job holds goes before the thread reports idle
            lock.lock();
            s->busy = false;
        }
        s->idle.notify_all();
    }
};

namespace {

// Hands each frame's time to the stand-in threads made while this world was
// current.
class StandInThreadPump : public WorldSystem {
public:
    explicit StandInThreadPump(World& world) : world_(world) {
        phaseId_ = world_.AddPhaseCallback(WorldPhase::FrameStart, [this] { Pump(); });
    }
    ~StandInThreadPump() override { world_.RemovePhaseCallback(phaseId_); }

    void Add(std::weak_ptr<StandInThread::State> s) { threads_.push_back(std::move(s)); }

private:
    void Pump() {
        std::erase_if(threads_, [](const auto& w) { return w.expired(); });
        const double now = world_.time().realtime;
        const auto threads = threads_;  // a job may make another thread
        for (const auto& w : threads)
            if (auto s = w.lock()) s->AdvanceTo(now);
    }

    World& world_;
    int phaseId_ = 0;
    std::vector<std::weak_ptr<StandInThread::State>> threads_;
};

}  // namespace

StandInThread::StandInThread() : state_(std::make_shared<State>()) {
    if (World* w = World::Current()) {
        state_->clock = w->time().realtime;
        w->System<StandInThreadPump>().Add(state_);
    }
    thread_ = std::thread([s = state_] { State::Run(s); });
}

StandInThread::~StandInThread() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stop = true;
        state_->jobs.clear();
    }
    state_->wake.notify_all();
    state_->idle.notify_all();
    if (thread_.get_id() == std::this_thread::get_id()) {
        thread_.detach();
    } else if (thread_.joinable()) {
        thread_.join();
    }
}

void StandInThread::Post(float delaySeconds, std::function<void()> job) {
    const float delay = std::max(0.0f, delaySeconds);
    {
        std::lock_guard lock(state_->mutex);
        if (state_->stop) return;
        State::Job j;
        j.onGameClock = StandInClock::onGameClock();
        j.due = state_->clock + delay;
        j.at = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(delay));
        j.sequence = state_->nextSequence++;
        j.epoch = state_->pumping ? state_->epoch : state_->epoch + 1;
        j.fn = std::move(job);
        state_->jobs.push_back(std::move(j));
    }
    state_->wake.notify_all();
}

void StandInThread::AdvanceTo(double now) {
    if (std::this_thread::get_id() == thread_.get_id()) return;
    state_->AdvanceTo(now);
}

void StandInThread::WaitIdle() {
    std::unique_lock lock(state_->mutex);
    state_->idle.wait(lock, [&] {
        return state_->stop || (!state_->busy && !state_->Runnable(SteadyClock::now()) && !state_->HasRealTimeJobs());
    });
}

std::size_t StandInThread::queuedJobs() const {
    std::lock_guard lock(state_->mutex);
    return state_->jobs.size();
}

}  // namespace sky
