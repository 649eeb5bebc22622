// Input from code, for tests, the headless runner and replays: each call queues an event
// for the next frame, so a script reads as "this frame the finger comes down, the next it
// moves". Several calls before one frame all land in that frame, in call order.
#pragma once
#include <string_view>
#include <unordered_map>
#include "engine/core/Vector.h"
#include "engine/input/Key.h"

namespace engine {

class InputSystem;

class ScriptedInput {
public:
    // Drives the running runtime's input system.
    ScriptedInput();
    explicit ScriptedInput(InputSystem& input);

    void TouchDown(int fingerId, Vec2 position);
    void MoveTo(int fingerId, Vec2 position);
    // Lifts the finger where it last was.
    void TouchUp(int fingerId);
    void TouchCancel(int fingerId);

    void MouseMove(Vec2 position);
    void MouseDown(int button = 0);
    void MouseUp(int button = 0);
    // Moves there, presses and releases, all in the next frame.
    void Click(Vec2 position, int button = 0);

    void KeyDown(Key key);
    void KeyUp(Key key);
    // Throws engine::Error for a name no key has.
    void KeyDown(std::string_view name);
    void KeyUp(std::string_view name);

    // What the platform reports.
    void SetMousePresent(bool present);
    void SetTouchSupported(bool supported);

private:
    InputSystem& input_;
    std::unordered_map<int, Vec2> fingers_;  // last position of each finger
};

}  // namespace engine
