/*
 * Keeps one record per started routine and resumes it when its wait is over. Start runs a routine
 * to its first wait; while it suspends, the awaiter calls Suspend, which stores what to wait for
 * and which coroutine to continue. Each later pass asks Due about the records in start order and
 * calls Resume on those that are ready. Stopping only sets a flag, and Reap destroys the frames
 * once no pass is walking the list.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/log/Log.h"

namespace sky {

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineHandle RoutineScheduler::Start(MonoBehaviour& owner, Routine routine) {
    if (!routine.valid()) return {};
    auto rec = std::make_unique<RoutineRecord>();
    rec->id = nextId_++;
    rec->owner = Ref<MonoBehaviour>(&owner);
    rec->root = routine.Release();
    rec->current = rec->root;
    rec->root.promise().record = rec.get();
    RoutineRecord& r = *rec;
    records_.push_back(std::move(rec));
    // Copied because Reap may free the record when the routine ended without waiting; the caller
    // then gets an empty handle.
    const std::uint64_t id = r.id;
    Resume(r);  // runs up to the first wait
    Reap();
    return IsRunning(id) ? RoutineHandle{id} : RoutineHandle{};
}

void RoutineScheduler::Suspend(RoutineRecord& r, Routine::Handle h, WaitState state) {
    // This may be a nested child, so the next resume continues there and not at the root.
    r.current = h;
    state.frame = time_.frameCount;
    // Turns the duration into a point in time: 2 seconds asked for at time 10 gives 12.
    if (state.kind == WaitKind::Seconds) state.until = time_.time + state.until;
    if (state.kind == WaitKind::RealSeconds) state.until = time_.realtime + state.until;
    r.wait = std::move(state);
    r.waitSequence = waitSequence_++;
    r.waitFixedStep = fixedSteps_;
}

void RoutineScheduler::Resume(RoutineRecord& r) {
    r.running = true;
    // Cleared before resuming, because a new wait is written by Suspend inside h.resume().
    r.wait = WaitState{};
    Routine::Handle h = r.current;
    h.resume();
    r.running = false;
    if (r.error) {
        try {
            std::rethrow_exception(r.error);
        } catch (const std::exception& e) {
            Log::Error("routine stopped by an exception: {}", e.what());
        } catch (...) {
            Log::Error("routine stopped by an unknown exception");
        }
        r.error = nullptr;
        r.done = true;
    }
    // The root counts, not h: a child can end while its parent goes on to another wait.
    if (r.root.done()) r.done = true;
}

void RoutineScheduler::Stop(std::uint64_t id) {
    for (auto& r : records_)
        if (r->id == id) r->stopRequested = true;
    Reap();
}

void RoutineScheduler::StopAll(const MonoBehaviour& owner) {
    bool any = false;
    // Also stops routines whose owner no longer exists.
    for (auto& r : records_)
        if (r->owner.Get() == &owner || !r->owner) { r->stopRequested = true; any = true; }
    if (any) Reap();
}

void RoutineScheduler::StopEverything() {
    for (auto& r : records_) r->stopRequested = true;
    Reap();
}

bool RoutineScheduler::IsRunning(std::uint64_t id) const {
    for (auto& r : records_)
        if (r->id == id) return !r->done && !r->stopRequested;
    return false;
}

void RoutineScheduler::Reap() {
    // During a pass records stay in place (the pass walks them by index);
    // the pass reaps at its end. A routine that is executing right now is
    // destroyed once it suspends.
    if (inPass_) return;
    std::vector<std::unique_ptr<RoutineRecord>> dead;
    for (auto& r : records_)
        if (!r->running && (r->done || r->stopRequested)) dead.push_back(std::move(r));
    // The list is cleaned up before any frame is destroyed, so destructors that call the scheduler
    // see no moved-out entries.
    std::erase_if(records_, [](const auto& p) { return !p; });
    for (auto& r : dead) r->root.destroy();
}

bool RoutineScheduler::Due(const RoutineRecord& r, Pass pass, std::uint64_t seqLimit) const {
    if (r.done || r.stopRequested || r.running || r.waitSequence >= seqLimit) return false;
    const WaitState& w = r.wait;
    switch (pass) {
        // A wait begun at step count 7 is due once OnFixedStep has made it 8.
        case Pass::Fixed: return w.kind == WaitKind::FixedStep && fixedSteps_ > r.waitFixedStep;
        case Pass::EndOfFrame: return w.kind == WaitKind::EndOfFrame;
        case Pass::Frame: break;
    }
    // Even a wait of 0 seconds, or a predicate that already holds, takes until the next frame.
    if (time_.frameCount <= w.frame) return false;
    switch (w.kind) {
        case WaitKind::NextFrame: return true;
        case WaitKind::Seconds: return time_.time + kTimeTolerance >= w.until;
        case WaitKind::RealSeconds: return time_.realtime + kTimeTolerance >= w.until;
        case WaitKind::Until: return !w.predicate || w.predicate();
        case WaitKind::While: return !w.predicate || !w.predicate();
        default: return false;
    }
}

void RoutineScheduler::RunPass(Pass pass) {
    // Waits begun from here on get this number or a higher one, and Due leaves them for a later
    // pass.
    const std::uint64_t limit = waitSequence_;
    // Routines started during the pass are appended and wait for the next one.
    const std::size_t count = records_.size();
    // A pass started inside another leaves the reaping to the outer one, whose indices must stay
    // valid.
    const bool outer = !inPass_;
    inPass_ = true;
    for (std::size_t i = 0; i < count; ++i) {
        RoutineRecord& r = *records_[i];
        if (!r.owner) { r.stopRequested = true; continue; }
        if (!Due(r, pass, limit)) continue;
        Resume(r);
    }
    if (outer) {
        inPass_ = false;
        Reap();
    }
}

void RoutineScheduler::RunFrameWaits() { RunPass(Pass::Frame); }
void RoutineScheduler::RunFixedWaits() { RunPass(Pass::Fixed); }
void RoutineScheduler::RunEndOfFrame() { RunPass(Pass::EndOfFrame); }

}  // namespace sky
