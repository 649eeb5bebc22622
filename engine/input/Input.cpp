/*
 * Free functions through which game code polls touches, mouse and keys. Each call forwards to the
 * current InputSystem or its state and keeps nothing of its own, so an InputSystem must be current
 * before any of them is used.
 */
#include "engine/input/Input.h"

#include <string>

#include "engine/core/Error.h"
#include "engine/input/InputSystem.h"

namespace engine::Input {
namespace {

// Looked up on every call, so a change of the current system takes effect at once.
const InputState& State() {
    return InputSystem::current().state();
}

// Throws on an unknown name, since a misspelt key would otherwise just look like one that is not
// pressed.
Key Named(std::string_view name) {
    Key key = KeyFromName(name);
    if (key == Key::None) {
        throw Error("Input: no key is named '" + std::string(name) +
                    "' (names are like \"t\", \"escape\", \"right shift\", \"f1\")");
    }
    return key;
}

}  // namespace

int touchCount() {
    return static_cast<int>(State().touches().size());
}

Touch GetTouch(int index) {
    const auto& list = State().touches();
    // With 2 touches, 0 and 1 are valid and 2 throws. Negative values must be caught before the
    // cast below, which would turn -1 into a huge index.
    if (index < 0 || index >= static_cast<int>(list.size())) {
        throw Error("Input.GetTouch(" + std::to_string(index) + "): there are " +
                    std::to_string(list.size()) + " touches");
    }
    return list[static_cast<std::size_t>(index)];
}

// Hands on a reference, not a copy; copy the list to keep touches for later, or use GetTouch,
// which returns by value.
const std::vector<Touch>& touches() {
    return State().touches();
}
bool touchSupported() {
    return InputSystem::current().touchSupported();
}

Vec2 mousePosition() {
    return State().mousePosition();
}
bool GetMouseButton(int button) {
    return State().GetMouseButton(button);
}
bool GetMouseButtonDown(int button) {
    return State().GetMouseButtonDown(button);
}
bool GetMouseButtonUp(int button) {
    return State().GetMouseButtonUp(button);
}
bool mousePresent() {
    return InputSystem::current().mousePresent();
}

bool GetKey(Key key) {
    return State().GetKey(key);
}
bool GetKeyDown(Key key) {
    return State().GetKeyDown(key);
}
bool GetKeyUp(Key key) {
    return State().GetKeyUp(key);
}
// The name is resolved again on each call; the Key overload skips that lookup and cannot throw for
// a bad name.
bool GetKey(std::string_view name) {
    return State().GetKey(Named(name));
}
bool GetKeyDown(std::string_view name) {
    return State().GetKeyDown(Named(name));
}
bool GetKeyUp(std::string_view name) {
    return State().GetKeyUp(Named(name));
}
bool anyKey() {
    return State().anyKey();
}
bool anyKeyDown() {
    return State().anyKeyDown();
}

}  // namespace engine::Input
