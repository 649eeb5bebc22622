/*
 * Switches a component on and off and runs its routines. A change of the enabled flag reaches the
 * lifecycle only for an awoken component on an active object; routines are tracked by handle so
 * they can be stopped together, at the latest in the destructor.
 */
#include "engine/core/Component.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineState.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {

const ClassInfo& Component::classInfo() const { return TypeOf<Component>(); }

Component::Component() = default;

Component::~Component() {
    if (listIndex_ != -1 && Runtime::currentOrNull()) Runtime::current().LeaveWorld(this);
    StopAllRoutines();
}

Transform* Component::transform() const { return gameObject_->transform(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!awoken_ || !gameObject_->activeInHierarchy() || destroying_) return;
    if (enabled && !inWorld_)
        Lifecycle::Enable(this);
    else if (!enabled && inWorld_)
        Lifecycle::Disable(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    std::erase_if(routines_, [](const RoutineHandle& h) { return h.isDone(); });
    auto state = std::make_shared<RoutineState>();
    state->self = state;
    state->owner = this;
    RoutineHandle handle(state);
    if (!gameObject_->activeInHierarchy() || destroying_) {
        Log::Warning("routine not started: " + DebugName() + " is inactive");
        state->done = true;
        return handle;  // the Routine's destructor frees the coroutine
    }
    // Release takes the coroutine from the Routine, whose destructor would otherwise free it on
    // return.
    state->handle = routine.Release();
    state->handle.promise().state = state.get();
    // Listed before it first runs, so a StopAllRoutines() made from inside that first stretch
    // reaches it too.
    routines_.push_back(handle);
    Runtime::current().ResumeRoutine(state);
    return handle;
}

void Component::StopRoutine(const RoutineHandle& handle) { handle.Stop(); }

void Component::StopAllRoutines() {
    // Stopping may run destructors that start or stop routines: walk a copy.
    auto routines = std::move(routines_);
    // A moved-from vector has no promised contents; routines started during the stops land in this
    // emptied list and are not stopped by this call.
    routines_.clear();
    for (auto& h : routines) h.Stop();
}

std::string Component::DebugName() const {
    return "'" + (gameObject_ ? gameObject_->path() : std::string("?")) + "' (" +
           classInfo().name + ")";
}

}  // namespace engine
