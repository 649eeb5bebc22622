// Turns this frame's input into pointer events for widgets: the mouse (when no finger is
// down) or each finger is cast into the user interface; enter and exit follow the topmost
// widget under it, down goes to what was pressed, up to the same, and click to the click
// handler under both the press and the release. Runs in the input phase, right after the
// input system has made the frame's state, so every Update already sees the clicks'
// effects. A handler that throws is logged and the others still run.
#pragma once
#include <map>
#include <vector>
#include "engine/ui/EventData.h"

namespace engine::ui {

class EventSystem {
public:
    // False: no pointer events are sent (pointers in progress are left as they are).
    bool enabled = true;

    // One frame of input (UISystem calls it in the input phase).
    void Process();

    // The pointer's record, or null when it is not tracked (a finger not down).
    const PointerEventData* pointer(int pointerId) const;
    // True when the pointer is over a widget that takes hits.
    bool IsPointerOverGameObject(int pointerId = PointerEventData::kMousePointerId) const;

    // The nearest object from `object` up its parents with an enabled T, or null.
    template <class T>
    static GameObject* GetEventHandler(GameObject* object);
    // Calls `fn` on every enabled T of the object; true when there was one.
    template <class T>
    static bool Execute(GameObject* object, PointerEventData& data,
                        void (T::*fn)(PointerEventData&));
    // Execute on the object, else its parent, and so on; the object that answered, or null.
    template <class T>
    static GameObject* ExecuteHierarchy(GameObject* object, PointerEventData& data,
                                        void (T::*fn)(PointerEventData&));

private:
    void Update(PointerEventData& p, Vec2 position);
    void Press(PointerEventData& p, GameObject* current);
    void Release(PointerEventData& p, GameObject* current, bool mayClick);
    void HandleEnterExit(PointerEventData& p, GameObject* newEnter);
    void ProcessMouse();

    std::map<int, PointerEventData> pointers_;
    std::vector<RaycastResult> hits_;
};

}  // namespace engine::ui

#include "engine/ui/EventSystemImpl.h"
