/*
 * Lets a scene script end the sub-scene that SubSceneState::Of finds for it, turning a failed
 * lookup into a logged error and an early return.
 */
#include "game/scenes/SceneScriptUtils.h"

#include "engine/core/Log.h"
#include "game/core/SubSceneState.h"

namespace game {

void EndSubScene(engine::Component* script, const std::string& endingName) {
    SubSceneState* subScene = SubSceneState::Of(script);
    if (!subScene) {
        engine::Log::Error(script->DebugName() + " is in no sub-scene: cannot end by '" +
                           endingName + "'");
        return;
    }
    subScene->End(endingName);
}

}  // namespace game
