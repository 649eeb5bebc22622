/*
 * Builds and tears down the single running engine, measures each frame's time and drives its
 * phases in a fixed order. The constructor publishes the instance through gCurrent, which
 * current() reads, and StepFrame moves the virtual clock before calling RunFrame. RunFrame first
 * writes timeState, which the readiness tests of parked routines then read. Shutdown does its work
 * once, and later RunFrame calls return at once.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <chrono>
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineState.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Asset.h"

namespace engine {
namespace {
Runtime* gCurrent = nullptr;

// Accumulated time is compared with a little slack so that, say, five frames of 1/60 s
// make exactly the 0.0833 s that a 12-per-second clock waits for.
constexpr double kTimeSlack = 1e-7;

}  // namespace

double SystemClock::Now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

Runtime::Runtime() : Runtime(nullptr) {}

Runtime::Runtime(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {
    if (gCurrent) throw Error("a Runtime already exists; only one can run at a time");
    if (!clock_) {
        auto v = std::make_unique<VirtualClock>();
        virtualClock_ = v.get();
        clock_ = std::move(v);
    }
    startTime_ = lastFrameTime_ = clock_->Now();
    gCurrent = this;
    // An earlier Runtime's Shutdown leaves this flag true, so a new one has to clear it.
    Application::SetQuitting(false);
}

Runtime::~Runtime() {
    Shutdown();
    systems_.clear();
    systemsBySlot_.clear();
    // Cleared last, so that scene exits and system destructors above can still reach current().
    gCurrent = nullptr;
}

size_t Runtime::NewSystemSlot() {
    // The counter is shared by the whole process, so a system type keeps its number from one
    // Runtime to the next.
    static size_t next = 0;
    return next++;
}

Runtime& Runtime::current() {
    if (!gCurrent) throw Error("no Runtime is running");
    return *gCurrent;
}

Runtime* Runtime::currentOrNull() { return gCurrent; }

void Runtime::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    Application::SetQuitting(true);
    Application::OnQuitting().Raise();
    for (auto& s : systems_) s.system->OnShutdown();
    // Later scenes first: they may use what the home scene holds.
    while (!scenes_.empty()) UnloadSceneNow(*scenes_.back());
    ProcessDestroyQueue();
    endOfFrameActions_.clear();
    frameRoutines_.clear();
    fixedRoutines_.clear();
    endOfFrameRoutines_.clear();
}

void Runtime::ForEachSystem(const std::function<void(System&)>& fn) {
    for (auto& s : systems_) fn(*s.system);
}

void Runtime::CallSystems(void (System::*hook)()) {
    // The size is read anew on each round, so a hook may add a system: the vector can grow and
    // move, and the new system is called in the same pass.
    for (size_t i = 0; i < systems_.size(); ++i) {
        try {
            (systems_[i].system.get()->*hook)();
        } catch (const std::exception& e) {
            Log::Error(std::string("engine system failed: ") + e.what());
        }
    }
}

void Runtime::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    // Time spent in the background does not count as frame time.
    if (!paused) lastFrameTime_ = clock_->Now();
    for (auto& s : systems_) s.system->OnPause(paused);
}

void Runtime::StepFrame(float seconds) {
    if (!virtualClock_) throw Error("StepFrame needs the virtual clock");
    virtualClock_->Advance(seconds);
    RunFrame();
}

void Runtime::StepFrames(int frames, float seconds) {
    for (int i = 0; i < frames; ++i) StepFrame(seconds);
}

void Runtime::StepSeconds(float seconds, float frameSeconds) {
    // Subtracting the slack keeps rounding from adding a frame: one second in steps of 0.25 takes
    // four frames, even if the elapsed time reads 0.99999999 after the fourth.
    double end = clock_->Now() - startTime_ + seconds - kTimeSlack;
    while (clock_->Now() - startTime_ < end) StepFrame(frameSeconds);
}

void Runtime::RunFrame() {
    if (paused_ || shutDown_) return;
    auto& t = timeState;
    double now = clock_->Now();
    double real = now - lastFrameTime_;
    lastFrameTime_ = now;
    ++t.frameCount;
    // Measured from the start rather than summed, so realtime includes pauses and the part of a
    // long frame that the cap below cuts from unscaledTime.
    t.realtime = now - startTime_;
    t.unscaledDeltaTime = static_cast<float>(std::min(real, double(Time::kMaximumDeltaTime)));
    t.unscaledTime += t.unscaledDeltaTime;
    // Capped again after scaling, so a large timeScale cannot push a frame beyond
    // kMaximumDeltaTime of game time.
    t.deltaTime = std::min(t.unscaledDeltaTime * t.timeScale, Time::kMaximumDeltaTime);
    t.time += t.deltaTime;

    // 1. input
    CallSystems(&System::OnInput);

    // 2. fixed steps
    accumulator_ += t.deltaTime;
    // Whole steps are taken and the rest is carried over: with a step of 0.02, a delta of 0.05
    // runs two steps and leaves 0.01 for the next frame.
    while (accumulator_ + kTimeSlack >= Time::kFixedDeltaTime) {
        accumulator_ -= Time::kFixedDeltaTime;
        t.fixedTime += Time::kFixedDeltaTime;
        t.inFixedStep = true;
        RunPendingStarts();
        CallPhase(Phase::Fixed);
        for (size_t i = 0; i < systems_.size(); ++i) {
            try {
                systems_[i].system->OnFixedStep(Time::kFixedDeltaTime);
            } catch (const std::exception& e) {
                Log::Error(std::string("physics step failed: ") + e.what());
            }
        }
        // Counted before the routines run: one parked at count 7 is due once this reaches 8, while
        // one that parks again during the pass has to wait for the next step.
        ++fixedStepCount_;
        RunRoutines(fixedRoutines_, [](const RoutineState& s, Runtime& rt) {
            return s.parkedAt < rt.fixedStepCount_;
        });
        t.inFixedStep = false;
    }

    // 3. Start, Update
    RunPendingStarts();
    CallPhase(Phase::Update);

    // 4. routines, tweens
    RunRoutines(frameRoutines_, [](const RoutineState& s, Runtime& rt) {
        const auto& ts = rt.timeState;
        // A routine that parked in this frame is held back, so a loop on NextFrame advances once a
        // frame.
        if (s.parkedAt >= ts.frameCount) return false;
        switch (s.wait) {
            case RoutineState::Wait::Frame: return true;
            case RoutineState::Wait::Seconds: return ts.time + kTimeSlack >= s.wakeTime;
            case RoutineState::Wait::RealSeconds: return ts.realtime + kTimeSlack >= s.wakeTime;
            case RoutineState::Wait::Until: return s.predicate && s.predicate();
            // A routine stopped while suspended never reaches its final suspend, so its waiter is
            // released by this check instead.
            case RoutineState::Wait::Routine: return !s.awaited || s.awaited->finished();
            default: return true;
        }
    });
    CallSystems(&System::OnAfterUpdate);

    // 5. LateUpdate
    CallPhase(Phase::Late);
    CallSystems(&System::OnAfterLateUpdate);

    // 6. rendering
    CallSystems(&System::OnRender);

    // 7. end of frame, then destruction
    RunEndOfFrame();
    CallSystems(&System::OnEndOfFrame);
    // Comes last so that objects queued for destruction during the frame still exist for its
    // rendering and end-of-frame work.
    ProcessDestroyQueue();
}

}  // namespace engine
