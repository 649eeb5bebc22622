// The templates of EventSystem.h.
#pragma once
#include <exception>
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace engine::ui {

namespace detail {
void ReportHandlerError(Component* handler, const std::exception& e);
}

// A disabled component is passed over, so a handler on a parent can answer in its place.
template <class T>
GameObject* EventSystem::GetEventHandler(GameObject* object) {
    for (GameObject* o = object; o; o = o->parent())
        for (auto& c : o->components())
            if (dynamic_cast<T*>(c.get()) && c->isActiveAndEnabled()) return o;
    return nullptr;
}

template <class T>
bool EventSystem::Execute(GameObject* object, PointerEventData& data,
                          void (T::*fn)(PointerEventData&)) {
    if (!object) return false;
    // Handlers may add or destroy components: collect first, call the ones still there.
    std::vector<Ref<Component>> handlers;
    for (auto& c : object->components())
        if (dynamic_cast<T*>(c.get()) && c->isActiveAndEnabled()) handlers.emplace_back(c.get());
    for (auto& h : handlers) {
        Component* c = h.get();
        // An earlier handler may have switched this one off since it was collected.
        if (!c || !c->isActiveAndEnabled()) continue;
        try {
            (dynamic_cast<T*>(c)->*fn)(data);
        } catch (const std::exception& e) {
            // Only exceptions derived from std::exception stop here; others end the loop and reach
            // the caller.
            detail::ReportHandlerError(c, e);
        }
    }
    // True even if every handler threw or vanished before its turn, so ExecuteHierarchy does not
    // go on to a parent then.
    return !handlers.empty();
}

// Stops at the first object with an enabled T, so a parent's handler does not hear an event its
// child took.
template <class T>
GameObject* EventSystem::ExecuteHierarchy(GameObject* object, PointerEventData& data,
                                          void (T::*fn)(PointerEventData&)) {
    for (GameObject* o = object; o; o = o->parent())
        if (Execute<T>(o, data, fn)) return o;
    return nullptr;
}

}  // namespace engine::ui
