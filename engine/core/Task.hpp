// Timed tasks: resumable routines written as C++20 coroutines that return `Task`.
//
//   engine::Task Blink(Light* light) {
//       for (;;) { light->Toggle(); co_await engine::WaitSeconds{0.5f}; }
//   }
//   component->StartTask(Blink(light));
//
// A task starts eagerly: its first step runs inside the call that creates it, up to its first wait.
// Started on a component, it is resumed once per frame in the task phase (after the per-frame
// updates) and stops when its handle is stopped, when all tasks of its component are stopped, or
// when the component is destroyed or its object deactivated. A task may `co_await` another Task,
// which then runs to its end before the outer one goes on.
//
// Waits are measured from the frame in which the task suspends; a wait never ends in that same
// frame (except WaitEndOfFrame), a predicate wait included. Time waits end in the first frame whose clock is within
// 1e-6 s of the target, so thirty steps of 1/60 s do finish a wait of 0.5 s.
//
// Pass what a routine needs as parameters: captures of a lambda coroutine dangle once the lambda dies.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

enum class WaitKind : std::uint8_t { None, NextFrame, ScaledSeconds, RealSeconds, Predicate, EndOfFrame, Child };

class Task {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        std::uint64_t suspendFrame = 0;
        double target = 0.0;
        std::function<bool()> predicate;
        std::coroutine_handle<promise_type> child;  // innermost task this one is waiting for
        std::coroutine_handle<> continuation;       // outer task waiting for this one
        std::exception_ptr error;
        bool done = false;

        Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                h.promise().done = true;
                if (auto c = h.promise().continuation) return c;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : _handle(h) {}
    Task(Task&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Reset();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool Done() const { return !_handle || _handle.promise().done; }
    Handle Release() { return std::exchange(_handle, {}); }

    // Awaiting a task waits until it has run to its end.
    bool await_ready() const noexcept { return Done(); }
    void await_suspend(Handle outer) noexcept {
        _handle.promise().continuation = outer;
        outer.promise().wait = WaitKind::Child;
        outer.promise().child = _handle;
    }
    void await_resume() {
        if (_handle) {
            if (auto e = _handle.promise().error) std::rethrow_exception(e);
        }
    }

private:
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

namespace detail {
std::uint64_t CurrentFrame();
double CurrentGameTime();
double CurrentRealTime();
}  // namespace detail

/// Resume in the next frame's task phase.
struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) noexcept {
        h.promise().wait = WaitKind::NextFrame;
        h.promise().suspendFrame = detail::CurrentFrame();
    }
    void await_resume() const noexcept {}
};

/// Resume once `seconds` of scaled game time have passed.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) noexcept {
        h.promise().wait = WaitKind::ScaledSeconds;
        h.promise().suspendFrame = detail::CurrentFrame();
        h.promise().target = detail::CurrentGameTime() + static_cast<double>(seconds);
    }
    void await_resume() const noexcept {}
};

/// Resume once `seconds` of real time have passed, whatever the time scale.
struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) noexcept {
        h.promise().wait = WaitKind::RealSeconds;
        h.promise().suspendFrame = detail::CurrentFrame();
        h.promise().target = detail::CurrentRealTime() + static_cast<double>(seconds);
    }
    void await_resume() const noexcept {}
};

/// Resumes in the first later frame in which `predicate` returns true, checked once per frame in the
/// task phase: like every other wait it suspends, even when the predicate already holds, so a loop
/// whose waits are all due at once still takes at most one step per frame.
struct WaitUntil {
    // A constructor, not an aggregate: g++ 12 destroys a brace-initialised awaiter temporary twice
    // when a member owns heap memory (a std::function with large captures).
    // It hides no move constructor: an awaiter is neither copied nor moved.
    template <class F>
    explicit WaitUntil(F&& f) : predicate(std::forward<F>(f)) {}  // NOLINT(bugprone-forwarding-reference-overload)
    WaitUntil(const WaitUntil&) = delete;
    WaitUntil& operator=(const WaitUntil&) = delete;

    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) {
        h.promise().wait = WaitKind::Predicate;
        h.promise().suspendFrame = detail::CurrentFrame();
        h.promise().predicate = std::move(predicate);
    }
    void await_resume() const noexcept {}
};

/// Resume at the end of the current frame, after the late updates.
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) noexcept {
        h.promise().wait = WaitKind::EndOfFrame;
        h.promise().suspendFrame = detail::CurrentFrame();
    }
    void await_resume() const noexcept {}
};

/// Names one started task; stale once the task has ended or was stopped.
struct TaskHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TaskHandle&) const = default;
};

}  // namespace engine
