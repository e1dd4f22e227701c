#pragma once
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace sky {

class MonoBehaviour;

struct RoutineRecord {
    std::uint64_t id = 0;
    Ref<MonoBehaviour> owner;
    Routine::Handle root;
    Routine::Handle current;
    WaitState wait;
    std::uint64_t waitSequence = 0;
    std::int64_t waitFixedStep = 0;
    std::exception_ptr error;
    bool done = false;
    bool running = false;
    bool stopRequested = false;
};

// Runs the routines of one world. Routines are resumed in start order.
class RoutineScheduler {
public:
    explicit RoutineScheduler(TimeState& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(MonoBehaviour& owner, Routine routine);
    void Stop(std::uint64_t id);
    void StopAll(const MonoBehaviour& owner);
    void StopEverything();
    bool IsRunning(std::uint64_t id) const;
    std::size_t count() const { return records_.size(); }

    // Resume the routines whose waits of these kinds are over.
    void RunFrameWaits();    // next frame, seconds, real seconds, until, while
    void RunFixedWaits();    // after a physics step
    void RunEndOfFrame();
    void OnFixedStep() { ++fixedSteps_; }

    // Called by the awaiters while a routine suspends.
    void Suspend(RoutineRecord& r, Routine::Handle h, WaitState state);

private:
    enum class Pass { Frame, Fixed, EndOfFrame };
    void RunPass(Pass pass);
    bool Due(const RoutineRecord& r, Pass pass, std::uint64_t seqLimit) const;
    void Resume(RoutineRecord& r);
    void Reap();

    TimeState& time_;
    std::vector<std::unique_ptr<RoutineRecord>> records_;
    std::uint64_t nextId_ = 1;
    std::uint64_t waitSequence_ = 1;
    std::int64_t fixedSteps_ = 0;
    bool inPass_ = false;
};

}  // namespace sky
