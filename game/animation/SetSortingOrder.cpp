/*
 * Puts the renderer on its own object into the sorting layer named by layerName when the component
 * starts.
 */
#include "game/animation/SetSortingOrder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"
#include "engine/render/Renderer.h"

namespace game {

ENGINE_REGISTER(SetSortingOrder)

void SetSortingOrder::Reflect(engine::Reflector<SetSortingOrder>& r) {
    r.Field("layerName", &SetSortingOrder::layerName);
}

void SetSortingOrder::Start() {
    auto* renderer = GetComponent<engine::Renderer>();
    if (!renderer) {
        engine::Log::Error(DebugName() + ": no renderer on its object");
        return;
    }
    // Written once, so changing layerName after Start does not reach the renderer.
    renderer->sortingLayerName = layerName;
}

}  // namespace game
