/*
 * Connects coroutines to the scheduler: what a routine waits for is written into its RoutineState,
 * and the Runtime decides when it goes on. A co_await passes through an await_transform overload,
 * which fills in the wait, then, unless the awaiter is ready, through WaitAwaiter::await_suspend,
 * which hands the state to ParkRoutine. At its end, FinalAwaiter marks the state done and wakes a
 * waiting routine. Until Release is called, the Routine object owns the coroutine frame and
 * destroys it.
 */
#include "engine/core/Routine.h"

#include <exception>
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineState.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {

bool RoutineHandle::isDone() const { return !state_ || state_->finished(); }

void RoutineHandle::Stop() const {
    if (!state_ || state_->finished()) return;
    state_->stopped = true;
    // A running routine is freed when it next suspends; a suspended one now.
    if (!state_->running && state_->handle) {
        // Only a suspended coroutine may be destroyed, which is why running is tested first;
        // clearing the handle keeps the freed frame from being used again.
        state_->handle.destroy();
        state_->handle = nullptr;
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    RoutineState* s = h.promise().state;
    if (s) {
        s->done = true;
        // A routine waiting for this one goes on at once, as if the call had returned.
        if (auto w = s->waiter.lock(); w && !w->finished() && w->wait == RoutineState::Wait::Routine &&
                                       w->awaited.get() == s) {
            // The new token makes the waiter's parked list entry stale, so a later pass does not
            // resume it a second time.
            ++w->token;
            w->awaited.reset();
            Runtime::current().ResumeRoutine(w);
        }
    }
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    std::string who = state && state->owner ? state->owner->DebugName() : std::string("?");
    try {
        // Rethrows the current exception so that the handlers can tell its type. After the logging
        // the coroutine goes on to its final suspend, so a waiter wakes as it would after a normal
        // return.
        throw;
    } catch (const std::exception& e) {
        Log::Error("routine of " + who + " failed: " + e.what());
    } catch (...) {
        Log::Error("routine of " + who + " failed with an unknown exception");
    }
}

namespace {
using Awaiter = Routine::promise_type::WaitAwaiter;
}

void Awaiter::await_suspend(Handle) const noexcept {
    Runtime::current().ParkRoutine(state->self.lock());
}

// Each wait records what it waits for; the awaiter's suspension parks the routine.
Awaiter Routine::promise_type::await_transform(NextFrame) {
    state->wait = RoutineState::Wait::Frame;
    return {state, false};
}
Awaiter Routine::promise_type::await_transform(Seconds s) {
    state->wait = RoutineState::Wait::Seconds;
    state->wakeTime = Time::time() + s.seconds;
    return {state, false};
}
Awaiter Routine::promise_type::await_transform(RealSeconds s) {
    state->wait = RoutineState::Wait::RealSeconds;
    state->wakeTime = Time::realtimeSinceStartup() + s.seconds;
    return {state, false};
}
Awaiter Routine::promise_type::await_transform(FixedStep) {
    state->wait = RoutineState::Wait::Fixed;
    return {state, false};
}
Awaiter Routine::promise_type::await_transform(EndOfFrame) {
    state->wait = RoutineState::Wait::EndOfFrame;
    return {state, false};
}
Awaiter Routine::promise_type::await_transform(Until u) {
    state->wait = RoutineState::Wait::Until;
    state->predicate = std::move(u.predicate);
    return {state, false};
}
Awaiter Routine::promise_type::await_transform(const RoutineHandle& other) {
    // An empty handle counts as done too, which also keeps other.state() below from being null.
    if (other.isDone()) return {state, true};
    state->wait = RoutineState::Wait::Routine;
    state->awaited = other.state();
    // The link back is weak while awaited is shared, so the two states do not keep each other
    // alive in a cycle.
    other.state()->waiter = state->self;
    return {state, false};
}
Awaiter Routine::promise_type::await_transform(Routine&& child) {
    Component* owner = state->owner.get();
    // Without a live owner nothing can start the child, so its body never runs and the parent goes
    // on at once.
    if (!owner) return {state, true};
    RoutineHandle h = owner->StartRoutine(std::move(child));
    return await_transform(h);
}

}  // namespace engine
