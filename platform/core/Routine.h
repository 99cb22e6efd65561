#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace platform {

/// What a suspended routine waits for.
enum class WaitKind { None, NextFrame, Seconds, SecondsRealtime, EndOfFrame, Child };

/// A timed sequence: a C++20 coroutine stepped by the engine once per frame.
/// Member functions return it; Component::startRoutine runs its first step at once.
class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;           // clock value for the seconds waits
        std::int64_t frame = 0;     // first frame (or end of frame) at which it may resume
        std::coroutine_handle<promise_type> child;  // a routine awaited in place
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        /// Coroutine frames come from free lists by size class, so starting a routine in steady play does not
        /// reach the heap once a frame of its size has been freed.
        static void* operator new(std::size_t size);
        /// Gives the frame back to its free list.
        static void operator delete(void* frame, std::size_t size) noexcept;
        ~promise_type() {
            if (child) child.destroy();
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    /// Gives up ownership of the coroutine frame (the engine's runner takes it).
    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

    /// `co_await childRoutine()`: runs the child in place; the parent resumes when it ends.
    bool await_ready() const noexcept { return !handle_; }
    bool await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

/// Awaitable of the timed waits; build them with the free functions below.
struct WaitFor {
    WaitKind kind;
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

/// Resume at the next frame's routine stage.
inline WaitFor nextFrame() { return {WaitKind::NextFrame, 0}; }
/// Resume once `seconds` of game (scaled) time have passed; at least one frame later.
inline WaitFor waitSeconds(float seconds) { return {WaitKind::Seconds, seconds}; }
/// Resume once `seconds` of unscaled time have passed; at least one frame later.
inline WaitFor waitSecondsRealtime(float seconds) { return {WaitKind::SecondsRealtime, seconds}; }
/// Resume at the end of the current frame (after the UI pass).
inline WaitFor endOfFrame() { return {WaitKind::EndOfFrame, 0}; }

class RoutineRunner;

/// Handle of a started routine. `isSet()` is the plain handle test; `running()` tells whether it still runs.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool isSet() const { return id_ != 0; }
    explicit operator bool() const { return isSet(); }
    /// True while the routine has neither ended nor been stopped.
    bool running() const;
    void reset() { id_ = 0; }
    std::uint64_t id() const { return id_; }
    bool operator==(const RoutineHandle& o) const { return id_ == o.id_; }

private:
    friend class RoutineRunner;
    explicit RoutineHandle(std::uint64_t id) : id_(id) {}
    std::uint64_t id_ = 0;
};

}  // namespace platform
