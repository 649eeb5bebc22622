// A raw input happening, as a platform source or a script reports it. Events queue up between
// frames; the input phase of the next frame turns them into that frame's state. Recorded
// frame by frame, they replay a session exactly.
#pragma once
#include <cmath>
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

    // Whether the event says where it happens (for the others the position is not read).
    bool HasPosition() const {
        return type == Type::TouchDown || type == Type::TouchMove || type == Type::TouchUp ||
               type == Type::MouseMove;
    }
};

// How far from the screen's corner an input position may lie, in pixels. No screen is wider
// than a few times 10,000 pixels, and a pointer held outside the window stays within a
// screen or two of it; anything farther comes from a broken source or file, and would put
// the touch body where physics cannot move it.
inline constexpr float kMaxInputCoordinate = 1.0e5f;

// A position input may carry: finite and within kMaxInputCoordinate on both axes.
inline bool IsUsableInputPosition(double x, double y) {
    return std::isfinite(x) && std::isfinite(y) && std::fabs(x) <= kMaxInputCoordinate &&
           std::fabs(y) <= kMaxInputCoordinate;
}
inline bool IsUsableInputPosition(Vec2 p) {
    return IsUsableInputPosition(p.x, p.y);
}

}  // namespace engine
