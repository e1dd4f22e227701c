#pragma once
// Routines: C++20 coroutines run by the world on a MonoBehaviour.
//   Routine Blink() { co_await WaitForSeconds(2); ...; co_await NextFrame(); }
//   StartRoutine(Blink());
// A routine runs at once up to its first wait; each resume runs one step up
// to the next wait. Awaiting another Routine runs it as a child and resumes
// when it ends.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace sky {

enum class WaitKind : std::uint8_t { None, NextFrame, Seconds, RealSeconds, FixedStep, EndOfFrame, Until, While };

struct RoutineRecord;

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;          // game or real time to resume at
    std::int64_t frame = 0;    // frame in which the wait began
    std::function<bool()> predicate;
};

class Routine {
public:
    struct promise_type {
        RoutineRecord* record = nullptr;
        std::coroutine_handle<promise_type> parent;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        // A child passes its error on to the routine awaiting it; the root
        // hands it to the scheduler, which ends the routine and logs it.
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    Handle Release() { auto h = handle_; handle_ = {}; return h; }

    // co_await another routine: runs it now as a child.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const;

private:
    Handle handle_;
};

// Handle of a started routine, for StopRoutine; empty when it has ended.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
// Common base of the waits: stores the wait state in the routine's record.
struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};
}  // namespace detail

detail::WaitAwaiter NextFrame();
detail::WaitAwaiter WaitForSeconds(float seconds);
detail::WaitAwaiter WaitForSecondsRealtime(float seconds);
detail::WaitAwaiter WaitForFixedUpdate();
detail::WaitAwaiter WaitForEndOfFrame();
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate);
detail::WaitAwaiter WaitWhile(std::function<bool()> predicate);

}  // namespace sky
