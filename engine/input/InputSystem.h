// The input of the running engine. Platform sources (the SDL source, a script, a replay)
// push events at any time; the input phase at the start of each frame turns them into that
// frame's state, which engine::Input reads.
#pragma once
#include <memory>
#include <vector>
#include "engine/core/System.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputState.h"

namespace engine {

class SdlEventSource;

class InputSystem final : public System {
public:
    InputSystem();
    ~InputSystem() override;

    // The running runtime's input system, added on first use.
    static InputSystem& current();
    // Null when there is no runtime or no input system yet.
    static InputSystem* find();

    // Queues an event for the next frame. A down or move whose position is not finite or lies
    // beyond kMaxInputCoordinate is dropped (the first with a warning); such a lift ends its
    // touch where the touch last was.
    void Push(const InputEvent& event);

    // The SDL source (engine/input/sdl/). UseSdl, after SDL's video is up, switches off
    // SDL's own touch-to-mouse and mouse-to-touch events (the state merges them itself),
    // reads whether the platform has a mouse and touch, and puts the cursor on SDL.
    void UseSdl();
    // Hand every SDL_Event of the main loop here (a `const SDL_Event*`). Events that are not
    // input are ignored.
    void HandleSdlEvent(const void* sdlEvent);

    const InputState& state() const { return state_; }
    InputState& state() { return state_; }
    // The events that arrived before this frame's input phase, in order: recorded frame by
    // frame and pushed back before the same frames, they replay the session.
    const std::vector<InputEvent>& arrivedEvents() const { return lastArrived_; }

    bool mousePresent() const { return mousePresent_; }
    void SetMousePresent(bool present) { mousePresent_ = present; }
    bool touchSupported() const { return touchSupported_; }
    void SetTouchSupported(bool supported) { touchSupported_ = supported; }

    Cursor& cursor() { return cursor_; }

    void OnInput() override;
    // Going to the background ends every touch and releases every key and button, so
    // nothing is held when the app comes back.
    void OnPause(bool paused) override;

private:
    InputState state_;
    std::vector<InputEvent> arrived_;
    std::vector<InputEvent> lastArrived_;
    std::vector<InputEvent> waiting_;  // what a touch could not take last frame
    // Desktop defaults; the SDL source asks the platform.
    bool mousePresent_ = true;
    bool touchSupported_ = false;
    bool warnedBadPosition_ = false;
    Cursor cursor_;
    std::unique_ptr<SdlEventSource> sdl_;
};

}  // namespace engine
