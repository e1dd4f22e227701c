/*
 * Passes control between a routine, its children and the scheduler. Awaiting a Routine starts the
 * child in its parent's place, and the child's final awaiter hands control back, or marks the
 * record done if there is no parent. The wait functions at the end build awaiters that give their
 * state and the coroutine handle to the current world's scheduler.
 */
#include "engine/core/Routine.h"

#include "engine/core/RoutineScheduler.h"
#include "engine/core/World.h"

namespace sky {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        // Frees the frame held so far; o is then emptied so that only one Routine destroys the new
        // frame.
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    auto& p = handle_.promise();
    // The child shares the root's record, so a wait at any depth suspends the whole routine.
    p.record = parent.promise().record;
    p.parent = parent;
    return handle_;  // run the child now
}

void Routine::promise_type::unhandled_exception() {
    error = std::current_exception();
    // With a parent, the error stays in the promise until await_resume rethrows it there.
    if (!parent && record) record->error = error;
}

void Routine::await_resume() const {
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (p.parent) return p.parent;
    if (p.record) p.record->done = true;
    return std::noop_coroutine();
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    RoutineRecord* r = h.promise().record;
    if (!r) return;
    World& w = World::CurrentOrDie();
    w.routines().Suspend(*r, h, std::move(state));
}

namespace {
detail::WaitAwaiter Make(WaitKind k, double amount = 0, std::function<bool()> pred = {}) {
    detail::WaitAwaiter a;
    a.state.kind = k;
    // Still a duration here: Suspend adds the current time for the two timed kinds.
    a.state.until = amount;
    a.state.predicate = std::move(pred);
    return a;
}
}  // namespace

detail::WaitAwaiter NextFrame() { return Make(WaitKind::NextFrame); }
detail::WaitAwaiter WaitForSeconds(float s) { return Make(WaitKind::Seconds, s); }
detail::WaitAwaiter WaitForSecondsRealtime(float s) { return Make(WaitKind::RealSeconds, s); }
detail::WaitAwaiter WaitForFixedUpdate() { return Make(WaitKind::FixedStep); }
detail::WaitAwaiter WaitForEndOfFrame() { return Make(WaitKind::EndOfFrame); }
detail::WaitAwaiter WaitUntil(std::function<bool()> p) { return Make(WaitKind::Until, 0, std::move(p)); }
detail::WaitAwaiter WaitWhile(std::function<bool()> p) { return Make(WaitKind::While, 0, std::move(p)); }

}  // namespace sky
