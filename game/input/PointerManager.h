// What the mouse pointer would do now: point at something clickable, hold a body, or be
// about to grab one. A static service answering from the input manager's mouse-over flag,
// the user-interface widgets under the pointer, the grab layer and the registered
// mouse-over sources (clickable props, grab puppets). The cursor asks it every frame.
#pragma once
#include <vector>
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/ui/EventData.h"

namespace game {

class PointerManager {
public:
    // Something the pointer can be over. Components implementing it register before their
    // first frame and unregister when destroyed.
    class IMouseOverSource {
    public:
        virtual ~IMouseOverSource() = default;
        // The mouse pointer is over this source.
        virtual bool IsMouseOver() = 0;
        // This source is grabbed rather than clicked.
        virtual bool IsGrabPointer() = 0;
    };

    // The pointer record cast into the widgets, made once and reused, and the hits of the
    // latest cast.
    static inline engine::ui::PointerEventData pointer;
    static inline std::vector<engine::ui::RaycastResult> hits;
    // In order of registration. A source that is a component is also held by a checked
    // handle, so one destroyed without unregistering is skipped, never called.
    struct Registered {
        IMouseOverSource* source = nullptr;
        engine::Ref<engine::Object> owner;
        bool ownedByObject = false;
    };
    static inline std::vector<Registered> mouseOverSources;

    static void RegisterMouseOverSource(IMouseOverSource* src);
    // Removes it when present.
    static void UnregisterMouseOverSource(IMouseOverSource* src);

    // Something clickable is under the pointer: a rectangle test with feedback this frame,
    // an interactable widget, or a registered source that is clicked rather than grabbed.
    static bool IsPointing(engine::Vec2 screenPos);
    // A body is held, or the left button holds a registered grab source under the pointer.
    static bool IsGrabbing();
    // A grabbable body, or a registered grab source, is under the pointer.
    static bool IsPreparingGrab();

private:
    // The first live source that is under the pointer and grabbed (or clicked).
    static bool AnySourceOver(bool grabPointer);
};

}  // namespace game
