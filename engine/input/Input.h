// What the player is doing in this frame, for any component to ask: touches, the mouse and
// its buttons, keys. Positions are pixels from the bottom-left corner of the screen. The
// state changes only in the input phase at the start of each frame.
#pragma once
#include <string_view>
#include <vector>
#include "engine/core/Vector.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace engine::Input {

// In the order they began; a touch that ended in this frame is still here, phase Ended.
int touchCount();
// Throws engine::Error when `index` is not below touchCount().
Touch GetTouch(int index);
const std::vector<Touch>& touches();
bool touchSupported();

Vec2 mousePosition();
// 0 left, 1 right, 2 middle. On touch screens the first touch holds the left button.
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
bool mousePresent();

bool GetKey(Key key);
bool GetKeyDown(Key key);
bool GetKeyUp(Key key);
// By name ("escape", "right shift", "t"); throws engine::Error for a name no key has.
bool GetKey(std::string_view name);
bool GetKeyDown(std::string_view name);
bool GetKeyUp(std::string_view name);
// Any key or mouse button held / gone down in this frame.
bool anyKey();
bool anyKeyDown();

}  // namespace engine::Input
