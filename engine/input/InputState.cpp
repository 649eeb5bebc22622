/*
 * Builds the input of one frame from the state of the last one and a list of events. BeginFrame
 * clears what lasted one frame, sends touch events through ApplyTouch and handles mouse and keys
 * itself; events a touch cannot take yet go back to the caller. The left button is held when the
 * mouse's own button or the primary touch holds it, so code that changes either reads leftHeld
 * first and then calls NoteLeftChange. Down and up flags are only added to during a frame, so a
 * press and its release can both show.
 */
#include "engine/input/InputState.h"

#include <algorithm>

namespace engine {
namespace {

bool IsTouch(InputEvent::Type type) {
    using T = InputEvent::Type;
    return type == T::TouchDown || type == T::TouchMove || type == T::TouchUp ||
           type == T::TouchCancel;
}

// Such a touch stays in touches_ until the next BeginFrame, still occupying its finger id.
bool HasEnded(const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
}

}  // namespace

// A finger id occurs at most once, as TouchDown adds a touch only when this finds none. The
// pointer goes stale when touches_ grows or is erased from.
Touch* InputState::Find(int fingerId) {
    for (Touch& t : touches_) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

const Touch* InputState::FindTouch(int fingerId) const {
    return const_cast<InputState*>(this)->Find(fingerId);
}

// The range check comes first because operator[] of a bitset does not check its index.
bool InputState::GetMouseButton(int button) const {
    if (button < 0 || button >= kMouseButtons) return false;
    return button == 0 ? leftHeld() : realButtons_[button];
}

bool InputState::GetMouseButtonDown(int button) const {
    return button >= 0 && button < kMouseButtons && buttonsDown_[button];
}

bool InputState::GetMouseButtonUp(int button) const {
    return button >= 0 && button < kMouseButtons && buttonsUp_[button];
}

bool InputState::buttonsHeld() const {
    return leftHeld() || realButtons_.any();
}

bool InputState::buttonDownAny() const {
    return buttonsDown_.any();
}

// Compares the merged state: if the mouse already holds the left button when a touch begins,
// nothing changed and no second press is reported.
void InputState::NoteLeftChange(bool wasHeld) {
    bool held = leftHeld();
    if (!wasHeld && held) buttonsDown_[0] = true;
    if (wasHeld && !held) buttonsUp_[0] = true;
}

// The delta adds up over the frame: moves from x 320 to 340 and then 345 leave 25. A move to the
// same place changes nothing, so the touch can stay Stationary.
void InputState::MoveTouch(Touch& t, Vec2 position) {
    if (position == t.position) return;
    t.deltaPosition += position - t.position;
    t.position = position;
    // Moving in the frame it began, a touch still reads Began: every touch shows its start.
    if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
    if (t.fingerId == primaryFinger_) mousePosition_ = position;
}

bool InputState::ApplyTouch(const InputEvent& e) {
    using T = InputEvent::Type;
    Touch* t = Find(e.id);
    switch (e.type) {
        case T::TouchDown: {
            if (t) {
                // The ended touch still has this id; the next BeginFrame erases it, and the down
                // then begins a new touch.
                if (HasEnded(*t)) return false;
                // Down again without an up between: the platform lost the lift; a move.
                MoveTouch(*t, e.position);
                return true;
            }
            // Looked up before the push_back, or the new touch would count itself. A finger
            // already down never takes over the left button when the primary one lifts.
            bool othersDown = std::any_of(touches_.begin(), touches_.end(),
                                          [](const Touch& o) { return !HasEnded(o); });
            touches_.push_back(Touch{e.id, TouchPhase::Began, e.position, {}});
            if (simulateMouseWithTouches && !othersDown && primaryFinger_ < 0) {
                bool wasHeld = leftHeld();
                primaryFinger_ = e.id;
                touchHoldsLeft_ = true;
                mousePosition_ = e.position;
                NoteLeftChange(wasHeld);
            }
            return true;
        }
        case T::TouchMove:
            if (t && !HasEnded(*t)) MoveTouch(*t, e.position);
            return true;
        case T::TouchUp:
        case T::TouchCancel: {
            // A lift of an unknown or ended touch is used up without effect, so repeated releases
            // are harmless.
            if (!t || HasEnded(*t)) return true;
            // One phase per frame: a touch that began now lifts in the next frame.
            if (t->phase == TouchPhase::Began) return false;
            // A lift from a source that lost the place ends where the touch last was.
            if (e.type == T::TouchUp && IsUsableInputPosition(e.position))
                MoveTouch(*t, e.position);
            t->phase = e.type == T::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            // Comes after MoveTouch, which moves the mouse to the lift point only while this
            // finger is still the primary one.
            if (t->fingerId == primaryFinger_) {
                bool wasHeld = leftHeld();
                primaryFinger_ = -1;
                touchHoldsLeft_ = false;
                NoteLeftChange(wasHeld);
            }
            return true;
        }
        default:
            return true;
    }
}

// If down, up and down of one finger arrive together, the first frame shows Began, the second
// Ended and the third Began again; the rest waits in `events` meanwhile.
void InputState::BeginFrame(std::vector<InputEvent>& events) {
    // Must precede the loop below, which would turn ended touches into Stationary ones.
    std::erase_if(touches_, HasEnded);
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    buttonsDown_.reset();
    buttonsUp_.reset();
    keysDown_.reset();
    keysUp_.reset();

    std::vector<InputEvent> waiting;
    std::vector<int> waitingFingers;
    using T = InputEvent::Type;
    for (const InputEvent& e : events) {
        if (IsTouch(e.type)) {
            // Once one event of a finger waits, its later ones wait too, or they would overtake
            // it.
            bool blocked = std::find(waitingFingers.begin(), waitingFingers.end(), e.id) !=
                           waitingFingers.end();
            if (blocked || !ApplyTouch(e)) {
                waiting.push_back(e);
                if (!blocked) waitingFingers.push_back(e.id);
            }
            continue;
        }
        switch (e.type) {
            case T::MouseMove:
                mousePosition_ = e.position;
                break;
            case T::MouseDown:
            case T::MouseUp: {
                if (e.id < 0 || e.id >= kMouseButtons) break;
                bool down = e.type == T::MouseDown;
                // Letting go of the mouse's left button while a touch holds it reports no release,
                // hence the merged check.
                if (e.id == 0) {
                    bool wasHeld = leftHeld();
                    realButtons_[0] = down;
                    NoteLeftChange(wasHeld);
                } else if (realButtons_[e.id] != down) {
                    realButtons_[e.id] = down;
                    (down ? buttonsDown_ : buttonsUp_)[e.id] = true;
                }
                break;
            }
            case T::KeyDown:
            case T::KeyUp: {
                std::size_t k = Index(e.key);
                if (e.key == Key::None || k >= keysHeld_.size()) break;
                bool down = e.type == T::KeyDown;
                // Key repeat sends downs while held: only the first counts.
                if (keysHeld_[k] == down) break;
                keysHeld_[k] = down;
                (down ? keysDown_ : keysUp_)[k] = true;
                break;
            }
            default:
                break;
        }
    }
    events = std::move(waiting);
}

// Changes nothing here; the caller has to feed the events to a later frame.
std::vector<InputEvent> InputState::ReleaseAll() const {
    using T = InputEvent::Type;
    std::vector<InputEvent> out;
    for (const Touch& t : touches_) {
        if (!HasEnded(t)) out.push_back({T::TouchCancel, t.fingerId, t.position, Key::None});
    }
    for (int b = 0; b < kMouseButtons; ++b) {
        // Reads the mouse's own buttons only: a left button held by a touch goes up with that
        // touch's cancel.
        if (realButtons_[b]) out.push_back({T::MouseUp, b, mousePosition_, Key::None});
    }
    for (int k = 1; k < kKeyCount; ++k) {
        if (keysHeld_[k]) out.push_back({T::KeyUp, 0, {}, static_cast<Key>(k)});
    }
    return out;
}

}  // namespace engine
