/*
 * Linear search over a cable's links that skips references gone null and compares squared
 * distances.
 */
#include "game/props/CableLinks.h"

#include "engine/core/Transform.h"
#include "game/props/Cable.h"
#include "game/props/CableItem.h"

namespace game {

CableItem* ClosestCableElement(const Cable& cable, engine::Vec3 point) {
    CableItem* closest = nullptr;
    // Not compared until a first link is held, so the 0 never wins as a distance.
    float best = 0;
    for (const engine::Ref<CableItem>& ref : cable.cableItems) {
        CableItem* item = ref.get();
        if (!item) continue;
        const float d = (item->transform()->position() - point).sqrMagnitude();
        // Strictly nearer only: on a tie the earlier link stays.
        if (!closest || d < best) {
            closest = item;
            best = d;
        }
    }
    return closest;
}

}  // namespace game
