#include "engine/input/InputSystem.h"

#include <cstdio>
#include <string>
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/sdl/SdlEventSource.h"

namespace engine {

InputSystem::InputSystem() = default;

InputSystem::~InputSystem() = default;

InputSystem& InputSystem::current() {
    return Runtime::current().GetOrAddSystem<InputSystem>();
}

InputSystem* InputSystem::find() {
    Runtime* runtime = Runtime::currentOrNull();
    return runtime ? runtime->GetSystem<InputSystem>() : nullptr;
}

void InputSystem::Push(const InputEvent& event) {
    // Every source comes in here, so a position no screen has never reaches the frame (or the
    // touch body physics makes of it). A lift with such a position still ends its touch,
    // where the touch last was; downs and moves are dropped.
    if (event.HasPosition() && !IsUsableInputPosition(event.position)) {
        if (!warnedBadPosition_) {
            char at[64];
            std::snprintf(at, sizeof at, "%g, %g", event.position.x, event.position.y);
            Log::Warning(std::string("input: a position no screen has (") + at +
                         " pixels): downs and moves there are dropped, lifts end where the "
                         "touch was; further ones without a warning");
        }
        warnedBadPosition_ = true;
        if (event.type != InputEvent::Type::TouchUp) return;
    }
    arrived_.push_back(event);
}

void InputSystem::OnInput() {
    lastArrived_ = arrived_;
    std::vector<InputEvent> events = std::move(waiting_);
    events.insert(events.end(), arrived_.begin(), arrived_.end());
    arrived_.clear();
    state_.BeginFrame(events);
    waiting_ = std::move(events);
}

void InputSystem::OnPause(bool paused) {
    if (!paused) return;
    std::vector<InputEvent> releases = state_.ReleaseAll();
    // Presses not yet taken into a frame must end as well. A release of something that is
    // not held is ignored, so doubles do no harm.
    using T = InputEvent::Type;
    for (const std::vector<InputEvent>* list : {&waiting_, &arrived_}) {
        for (const InputEvent& e : *list) {
            if (e.type == T::TouchDown) releases.push_back({T::TouchCancel, e.id, e.position});
            if (e.type == T::MouseDown) releases.push_back({T::MouseUp, e.id, e.position});
            if (e.type == T::KeyDown) releases.push_back({T::KeyUp, 0, {}, e.key});
        }
    }
    for (const InputEvent& e : releases) Push(e);
    if (sdl_) sdl_->Forget();
}

}  // namespace engine
