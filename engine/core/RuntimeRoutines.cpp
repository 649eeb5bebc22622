// The runtime's scheduling of routines: parking them by what they wait for and resuming
// them in their phase of the frame.
#include "engine/core/Runtime.h"

#include <algorithm>
#include "engine/core/Component.h"
#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineState.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

// Runs the routine until it next suspends or ends. Null, finished and handle-less states are
// ignored, and so is one already running, because resuming a coroutine that is not suspended is
// undefined.
void Runtime::ResumeRoutine(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->finished() || !state->handle || state->running) return;
    // Kept and put back afterwards, so a routine that resumes another is again the running one
    // when the inner call returns.
    RoutineState* previous = runningRoutine_;
    runningRoutine_ = state.get();
    state->running = true;
    state->handle.resume();
    state->running = false;
    runningRoutine_ = previous;
    // The coroutine frame is destroyed after control has come back from it, so a routine that is
    // stopped while it runs is not destroyed under its own feet.
    if ((state->done || state->stopped) && state->handle) {
        state->handle.destroy();
        state->handle = nullptr;
    }
}

void Runtime::ParkRoutine(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->stopped) return;
    // A new token makes older entries for this state stale. Parked with token 4 and then again
    // with 5, the entry holding 4 no longer matches and RunRoutines drops it.
    ++state->token;
    Parked entry{state, state->token};
    switch (state->wait) {
        case RoutineState::Wait::Fixed:
            state->parkedAt = fixedStepCount_;
            fixedRoutines_.push_back(entry);
            break;
        case RoutineState::Wait::EndOfFrame:
            state->parkedAt = timeState.frameCount;
            endOfFrameRoutines_.push_back(entry);
            break;
        default:
            state->parkedAt = timeState.frameCount;
            frameRoutines_.push_back(entry);
            break;
    }
}

void Runtime::RunRoutines(std::vector<Parked>& list,
                          bool (*ready)(const RoutineState&, Runtime&)) {
    if (list.empty()) return;
    // The list is emptied before anything is resumed. A routine that parks itself again then lands
    // in the fresh list, not in the vector being walked, and is not resumed twice in one pass.
    std::vector<Parked> pass = std::move(list);
    list.clear();
    std::vector<Parked> waiting;
    for (auto& p : pass) {
        RoutineState& s = *p.state;
        if (p.token != s.token || s.finished() || !s.handle) continue;  // stale or gone
        if (ready(s, *this))
            ResumeRoutine(p.state);
        else
            waiting.push_back(std::move(p));
    }
    // Those still waiting keep their place ahead of the ones parked during this pass.
    waiting.insert(waiting.end(), std::make_move_iterator(list.begin()),
                   std::make_move_iterator(list.end()));
    list = std::move(waiting);
}

void Runtime::RunEndOfFrame() {
    // Actions and routines queued while this runs wait for the next frame's end.
    auto actions = std::move(endOfFrameActions_);
    endOfFrameActions_.clear();
    for (auto& a : actions) {
        // A std::exception from one action is logged, and the actions after it and the routines
        // still run.
        try {
            a();
        } catch (const std::exception& e) {
            Log::Error(std::string("end-of-frame action failed: ") + e.what());
        }
    }
    RunRoutines(endOfFrameRoutines_, [](const RoutineState& s, Runtime& rt) {
        return s.parkedAt <= rt.timeState.frameCount;
    });
}

void Runtime::DoAtEndOfFrame(std::function<void()> action) {
    endOfFrameActions_.push_back(std::move(action));
}

}  // namespace engine
