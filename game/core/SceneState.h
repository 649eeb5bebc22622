// A small script for designer events of a scene: switch the light (invert the picture), or
// leave a trace that the scene's end was reached.
#pragma once
#include "engine/core/Component.h"

namespace game {

class SceneState : public engine::Component {
    ENGINE_CLASS(SceneState, engine::Component)
public:
    // Logs "invert" and inverts the main camera's picture.
    void SwitchLight();
    // Only logs "end".
    void End();

    static void Reflect(engine::Reflector<SceneState>& r);
};

}  // namespace game
