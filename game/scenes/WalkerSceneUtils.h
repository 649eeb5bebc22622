// What the walker and couple scripts share: moving a figure back by the travel still queued
// on it, so that it ends its queue where the designer placed it, and ending the enclosing
// sub-scene by its first ending.
#pragma once
#include "engine/core/Vector.h"

namespace engine {
class Component;
}

namespace game {

class InteractiveObject;

// Subtracts the figure's GetQueuedAnimWorldOffset() from its world position.
void MoveBackByQueue(InteractiveObject* figure);
// Subtracts `offset` from the figure's world position.
void MoveBack(InteractiveObject* figure, engine::Vec3 offset);
// The first ending of the sub-scene at or above the script; outside any sub-scene an error
// naming the script.
void EndFirst(engine::Component* script);

}  // namespace game
