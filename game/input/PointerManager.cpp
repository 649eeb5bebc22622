/*
 * Answers what the pointer is doing by asking several sources in turn and stopping at the first
 * yes. Clicking and grabbing share one list of registered sources, which AnySourceOver splits by
 * IsGrabPointer. Sources must unregister themselves unless they are engine objects, whose dead
 * entries are dropped on the next walk.
 */
#include "game/input/PointerManager.h"

#include <algorithm>
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Raycast.h"
#include "engine/ui/Selectable.h"
#include "game/core/Game.h"
#include "game/input/InputManager.h"
#include "game/input/PhysicsTouchInput.h"

namespace game {

void PointerManager::RegisterMouseOverSource(IMouseOverSource* src) {
    if (!src) return;
    Registered r{src};
    // The flag tells a destroyed component, whose handle has become empty, from a plain source
    // that never had a handle and must stay listed.
    if (auto* owner = dynamic_cast<engine::Object*>(src)) {
        r.owner = owner;
        r.ownedByObject = true;
    }
    mouseOverSources.push_back(r);
}

void PointerManager::UnregisterMouseOverSource(IMouseOverSource* src) {
    auto it = std::find_if(mouseOverSources.begin(), mouseOverSources.end(),
                           [src](const Registered& r) { return r.source == src; });
    // Drops the earliest match only, so a source registered twice needs two calls.
    if (it != mouseOverSources.end()) mouseOverSources.erase(it);
}

bool PointerManager::AnySourceOver(bool grabPointer) {
    // Sources that went without unregistering drop out here; the walk copies nothing.
    std::erase_if(mouseOverSources,
                  [](const Registered& r) { return r.ownedByObject && !r.owner.get(); });
    for (const Registered& r : mouseOverSources)
        if (r.source->IsMouseOver() && r.source->IsGrabPointer() == grabPointer) return true;
    return false;
}

bool PointerManager::IsPointing(engine::Vec2 screenPos) {
    if (InputManager* input = Game::input(); input && input->mouseOver) return true;
    pointer.position = screenPos;
    engine::ui::RaycastAll(pointer, hits);
    // Only the front hit counts, so a widget in front hides those behind it. Climbing the parents
    // lets a hit on a button's label count as the button.
    if (!hits.empty()) {
        for (engine::GameObject* o = hits.front().gameObject.get(); o; o = o->parent())
            for (engine::ui::Selectable* s : o->GetComponents<engine::ui::Selectable>())
                if (s->IsInteractable()) return true;
    }
    return AnySourceOver(false);
}

bool PointerManager::IsGrabbing() {
    if (PhysicsTouchInput::IsGrabbing()) return true;
    if (!engine::Input::GetMouseButton(0)) return false;
    return AnySourceOver(true);
}

bool PointerManager::IsPreparingGrab() {
    if (PhysicsTouchInput::IsMouseOverGrabbable()) return true;
    return AnySourceOver(true);
}

}  // namespace game
