// The user-interface ray cast: every widget under a screen point that takes pointer hits,
// topmost first. Only enabled graphics on active objects with raycastTarget set are hit;
// whether a hit widget reacts (a button that is not interactable) is its own business:
// it still covers what lies under it. Positions are those of the last canvas pass, that
// is, of what the player saw; a widget made since is found after the next pass.
#pragma once
#include <vector>
#include "engine/core/Vector.h"
#include "engine/ui/EventData.h"

namespace engine::ui {

class Selectable;

// Pixels from the bottom-left corner of the screen.
std::vector<RaycastResult> RaycastAll(Vec2 screenPoint);
// Fills `results` (cleared first), reusing its storage.
void RaycastAll(const PointerEventData& pointer, std::vector<RaycastResult>& results);
void RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& results);

// The nearest selectable widget (button, toggle) on `object` or its parents, or null.
Selectable* FindSelectableInParents(GameObject* object);
// The first interactable selectable over the topmost hit at a screen point, or null: "is the
// pointer on something that can be pressed?".
Selectable* TopmostInteractable(Vec2 screenPoint);

}  // namespace engine::ui
