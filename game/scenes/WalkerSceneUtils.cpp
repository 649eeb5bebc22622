/*
 * Shifts figures back ahead of their queued walk and ends a sub-scene for a script; the figure
 * helpers ignore null, while EndFirst needs a script.
 */
#include "game/scenes/WalkerSceneUtils.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/characters/InteractiveObject.h"
#include "game/core/SubSceneState.h"

namespace game {

void MoveBackByQueue(InteractiveObject* figure) {
    if (figure) MoveBack(figure, figure->GetQueuedAnimWorldOffset());
}

void MoveBack(InteractiveObject* figure, engine::Vec3 offset) {
    // A figure at x 10 with an offset of 4 starts at 6.
    if (figure) figure->transform()->SetPosition(figure->transform()->position() - offset);
}

void EndFirst(engine::Component* script) {
    SubSceneState* subScene = SubSceneState::Of(script);
    if (!subScene) {
        engine::Log::Error(script->DebugName() + " is in no sub-scene: cannot end it");
        return;
    }
    subScene->End();
}

}  // namespace game
