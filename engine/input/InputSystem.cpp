#include "engine/input/InputSystem.h"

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
