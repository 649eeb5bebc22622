// The input of one frame: touches with their phases, the mouse and its buttons, the keys.
// Each frame it is rebuilt from the previous one and the events that came in since. On touch
// screens the first touch also acts as the left mouse button and moves the mouse position,
// merged here so that a press is never reported twice.
#pragma once
#include <bitset>
#include <vector>
#include "engine/core/Vector.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace engine {

class InputState {
public:
    static constexpr int kMouseButtons = 5;

    // Makes this frame out of the last one: touches that ended are dropped, the others
    // stand still, the down/up flags clear; then `events` apply in order. What a touch
    // cannot take in this frame — lifting in the frame it began, coming down again in the
    // frame it ended — stays in `events` for the next frame, with every later event of the
    // same finger. Everything else is removed from `events`.
    void BeginFrame(std::vector<InputEvent>& events);

    // Every touch ends (Canceled), every button and key goes up: in the next frame when
    // this frame is built, as if the events had come (the app lost the focus or went away).
    std::vector<InputEvent> ReleaseAll() const;

    const std::vector<Touch>& touches() const { return touches_; }
    const Touch* FindTouch(int fingerId) const;

    Vec2 mousePosition() const { return mousePosition_; }
    // Held now / went down in this frame / went up in this frame. A press and release within
    // one frame reads down and up, not held.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;

    bool GetKey(Key key) const { return keysHeld_[Index(key)]; }
    bool GetKeyDown(Key key) const { return keysDown_[Index(key)]; }
    bool GetKeyUp(Key key) const { return keysUp_[Index(key)]; }
    bool anyKey() const { return keysHeld_.any() || buttonsHeld(); }
    bool anyKeyDown() const { return keysDown_.any() || buttonDownAny(); }

    // The first touch moves the mouse and holds the left button (on by default).
    bool simulateMouseWithTouches = true;

private:
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
    Touch* Find(int fingerId);
    bool leftHeld() const { return realButtons_[0] || touchHoldsLeft_; }
    bool buttonsHeld() const;
    bool buttonDownAny() const;
    // False when the event must wait for the next frame.
    bool ApplyTouch(const InputEvent& e);
    void MoveTouch(Touch& t, Vec2 position);
    // Sets the left button's down/up flags from how it was held before a change.
    void NoteLeftChange(bool wasHeld);

    std::vector<Touch> touches_;  // in the order they began
    Vec2 mousePosition_;
    std::bitset<kMouseButtons> realButtons_;  // the mouse's own buttons
    std::bitset<kMouseButtons> buttonsDown_, buttonsUp_;
    int primaryFinger_ = -1;  // the touch that stands in for the left button
    bool touchHoldsLeft_ = false;
    std::bitset<kKeyCount> keysHeld_, keysDown_, keysUp_;
};

}  // namespace engine
