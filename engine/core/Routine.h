// Routines: C++20 coroutines that wait across frames, seconds, physics steps or the end of
// the frame. A routine belongs to the component that started it and ends when that
// component's object is deactivated or destroyed.
//
//   Routine Blink(SpriteRenderer* r) {           // a member of a component
//       while (true) { r->SetEnabled(!r->enabled()); co_await Seconds(0.5f); }
//   }
//   StartRoutine(Blink(renderer));
#pragma once
#include <coroutine>
#include <functional>
#include <memory>

namespace engine {

class Component;
struct RoutineState;

// Waits until the next frame's routine pass (after Update).
struct NextFrame {};
// Waits this many seconds of scaled game time.
struct Seconds {
    float seconds;
};
// Waits this many seconds of real time (runs on while the game is paused).
struct RealSeconds {
    float seconds;
};
// Waits until after the next physics step.
struct FixedStep {};
// Waits until the end of the current frame, after rendering.
struct EndOfFrame {};
// Waits, frame by frame, until the predicate holds (checked from the next frame on).
struct Until {
    std::function<bool()> predicate;
};

class Routine;

// A started routine: can be stopped, asked whether it is done, and awaited by another.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}
    bool isDone() const;
    void Stop() const;
    bool valid() const { return state_ != nullptr; }
    const std::shared_ptr<RoutineState>& state() const { return state_; }
    bool operator==(const RoutineHandle& o) const { return state_ == o.state_; }

private:
    std::shared_ptr<RoutineState> state_;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct WaitAwaiter {
            RoutineState* state;
            bool ready;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(Handle) const noexcept;
            void await_resume() const noexcept {}
        };
        WaitAwaiter await_transform(NextFrame);
        WaitAwaiter await_transform(Seconds);
        WaitAwaiter await_transform(RealSeconds);
        WaitAwaiter await_transform(FixedStep);
        WaitAwaiter await_transform(EndOfFrame);
        WaitAwaiter await_transform(Until);
        WaitAwaiter await_transform(const RoutineHandle& other);
        // Awaiting a routine starts it on the same owner and waits for it to finish.
        WaitAwaiter await_transform(Routine&& child);
    };

    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // Gives up the coroutine frame to the scheduler.
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

}  // namespace engine
