// A raw input happening, as a platform source or a script reports it. Events queue up between
// frames; the input phase of the next frame turns them into that frame's state. Recorded
// frame by frame, they replay a session exactly.
#pragma once
#include "engine/core/Vector.h"
#include "engine/input/Key.h"

namespace engine {

struct InputEvent {
    enum class Type {
        TouchDown,    // id = finger, position
        TouchMove,    // id = finger, position
        TouchUp,      // id = finger, position (where it lifted)
        TouchCancel,  // id = finger
        MouseMove,    // position
        MouseDown,    // id = button: 0 left, 1 right, 2 middle
        MouseUp,      // id = button
        KeyDown,      // key
        KeyUp,        // key
    };
    Type type = Type::MouseMove;
    int id = 0;
    Vec2 position;
    Key key = Key::None;
    bool operator==(const InputEvent&) const = default;
};

}  // namespace engine
