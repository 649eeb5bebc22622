/*
 * Makes input from code by pushing events into the input system's queue, where they wait for the
 * next input phase in the order of the calls. The last place given for a finger is remembered in
 * fingers_, so a lift or cancel needs no position.
 */
#include "engine/input/ScriptedInput.h"

#include <string>

#include "engine/core/Error.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {

using T = InputEvent::Type;

// Throws because the input state ignores Key::None, so a misspelled name would otherwise do
// nothing without a word.
Key Named(std::string_view name) {
    Key key = KeyFromName(name);
    if (key == Key::None) throw Error("ScriptedInput: no key is named '" + std::string(name) + "'");
    return key;
}

}  // namespace

ScriptedInput::ScriptedInput() : ScriptedInput(InputSystem::current()) {}

// The input system is held by reference and must outlive this object.
ScriptedInput::ScriptedInput(InputSystem& input) : input_(input) {}

void ScriptedInput::TouchDown(int fingerId, Vec2 position) {
    fingers_[fingerId] = position;
    input_.Push({T::TouchDown, fingerId, position});
}

void ScriptedInput::MoveTo(int fingerId, Vec2 position) {
    fingers_[fingerId] = position;
    input_.Push({T::TouchMove, fingerId, position});
}

void ScriptedInput::TouchUp(int fingerId) {
    input_.Push({T::TouchUp, fingerId, fingers_[fingerId]});
}

void ScriptedInput::TouchCancel(int fingerId) {
    input_.Push({T::TouchCancel, fingerId, fingers_[fingerId]});
}

void ScriptedInput::MouseMove(Vec2 position) {
    input_.Push({T::MouseMove, 0, position});
}

void ScriptedInput::MouseDown(int button) {
    input_.Push({T::MouseDown, button});
}

void ScriptedInput::MouseUp(int button) {
    input_.Push({T::MouseUp, button});
}

// The move comes first because button events do not move the mouse. All three land in one frame: a
// button that was up reads down and up there, but not held.
void ScriptedInput::Click(Vec2 position, int button) {
    MouseMove(position);
    MouseDown(button);
    MouseUp(button);
}

void ScriptedInput::KeyDown(Key key) {
    input_.Push({T::KeyDown, 0, {}, key});
}

void ScriptedInput::KeyUp(Key key) {
    input_.Push({T::KeyUp, 0, {}, key});
}

void ScriptedInput::KeyDown(std::string_view name) {
    KeyDown(Named(name));
}

void ScriptedInput::KeyUp(std::string_view name) {
    KeyUp(Named(name));
}

// Takes effect at once, not with the next input phase as pushed events do.
void ScriptedInput::SetMousePresent(bool present) {
    input_.SetMousePresent(present);
}

void ScriptedInput::SetTouchSupported(bool supported) {
    input_.SetTouchSupported(supported);
}

}  // namespace engine
