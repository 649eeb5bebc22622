#include "game/core/SceneState.h"

#include "engine/core/Log.h"
#include "game/camera/MainCamera.h"
#include "game/core/GameScene.h"

namespace game {

ENGINE_REGISTER(SceneState)

void SceneState::Reflect(engine::Reflector<SceneState>& r) {
    r.Method("SwitchLight", &SceneState::SwitchLight).Method("End", &SceneState::End);
}

// Traces, not faults: at error level every headless run passing here would count as failed.
void SceneState::SwitchLight() {
    engine::Log::Info("invert");
    if (MainCamera* camera = GameScene::mainCamera())
        camera->Invert();
    else
        engine::Log::Warning("SceneState on '" + gameObject()->path() +
                             "': SwitchLight found no main camera to invert");
}

void SceneState::End() {
    engine::Log::Info("end");
}

}  // namespace game
