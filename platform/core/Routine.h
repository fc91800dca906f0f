// Routines: C++20 coroutines that run across frames, hosted by a component.
//
//     Routine Co_Blink() {
//         co_await WaitSeconds{0.5f};
//         co_await NextFrame{};
//         co_await WaitUntil{[this] { return ready; }};
//         co_await Co_Other();          // runs another routine to its end
//     }
//     StartRoutine(Co_Blink());
//
// A routine is created suspended and runs from StartRoutine up to its first wait. Frame-based tasks use the
// same type with `Delay{ms}` and `YieldTo{phase}`, started with StartTask.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>

namespace Platform {

class World;

using RoutineId = std::uint64_t;

/// The points of a frame at which waiting routines and tasks resume.
enum class FramePhase : std::uint8_t { Update, LateUpdate, EndOfFrame };

struct RoutineState;

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using CoHandle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(CoHandle self) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(CoHandle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        [[noreturn]] void unhandled_exception() const noexcept;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : mHandle(other.mHandle) { other.mHandle = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    bool Valid() const { return static_cast<bool>(mHandle); }
    CoHandle Release() {
        CoHandle h = mHandle;
        mHandle = nullptr;
        return h;
    }

    // Awaiting a routine runs it inside the caller's routine until it ends.
    bool await_ready() const noexcept { return !mHandle || mHandle.done(); }
    std::coroutine_handle<> await_suspend(CoHandle parent) noexcept;
    void await_resume() const noexcept {}

private:
    explicit Routine(CoHandle h) : mHandle(h) {}
    CoHandle mHandle;
};

/// Resume after `seconds` of scaled game time (never in the frame that started the wait).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Resume after `seconds` of real (unscaled) time.
struct WaitSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Resume in the next frame's update pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Resume at the end of the current frame (after late updates and drawing data is final).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Resume once `predicate` holds, checked once per frame in the update pass. With `checkNow` the first
/// check happens at the wait itself (continuing in the same frame when it already holds); otherwise the
/// first check is in the next frame.
struct WaitUntil {
    std::function<bool()> predicate;
    bool checkNow = false;
    bool await_ready() const { return checkNow && predicate(); }
    void await_suspend(Routine::CoHandle h) noexcept;
    void await_resume() const noexcept {}
};

/// Task wait: `milliseconds` of scaled game time, resuming in the update pass.
struct Delay {
    int milliseconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Task wait: resume at the next occurrence of `phase` (later in this frame when it has not passed yet).
struct YieldTo {
    FramePhase phase;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const noexcept;
    void await_resume() const noexcept {}
};

} // namespace Platform
